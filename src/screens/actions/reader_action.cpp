/*
 * Holds the fixed table that ties each reader action to its text id and its menu label. The table
 * can be walked as a whole, indexed by the enum's value or searched by id. Nothing changes it
 * after it is built, so the views and references handed out stay good while the program runs.
 */
#include "reader_action.h"

#include <array>

namespace lumieno {

namespace {

using A = ReaderAction;

// The entries must stand in the order of the enum, since infoOf uses the action's value as the
// index: SkipRead is 4 and finds the fifth entry, "skip-read". An action added in the middle of
// the enum needs its entry at the same place here, or every later action gets its neighbour's id
// and label. The array takes its size from the list, so a forgotten entry is no compile error by
// itself.
const std::array kActions = {
    ReaderActionInfo{A::NextPage, QLatin1String("next-page"), QStringLiteral("次のページへ")},
    ReaderActionInfo{A::FinishPage, QLatin1String("finish-page"),
                     QStringLiteral("ページを全部表示")},
    ReaderActionInfo{A::SkipReadHeld, QLatin1String("skip-read-held"),
                     QStringLiteral("押している間スキップ")},
    ReaderActionInfo{A::SkipAllHeld, QLatin1String("skip-all-held"),
                     QStringLiteral("押している間未読もスキップ")},
    ReaderActionInfo{A::SkipRead, QLatin1String("skip-read"), QStringLiteral("既読スキップ")},
    ReaderActionInfo{A::SkipAll, QLatin1String("skip-all"), QStringLiteral("未読もスキップ")},
    ReaderActionInfo{A::AutoAdvance, QLatin1String("auto-advance"), QStringLiteral("オート")},
    ReaderActionInfo{A::Backlog, QLatin1String("backlog"), QStringLiteral("バックログ")},
    ReaderActionInfo{A::Copy, QLatin1String("copy"), QStringLiteral("ページをコピー")},
    ReaderActionInfo{A::Settings, QLatin1String("settings"), QStringLiteral("設定")},
    ReaderActionInfo{A::FullScreen, QLatin1String("full-screen"), QStringLiteral("フルスクリーン")},
    ReaderActionInfo{A::LeaveFullScreen, QLatin1String("leave-full-screen"),
                     QStringLiteral("フルスクリーンを終了")},
    ReaderActionInfo{A::ScaleUp, QLatin1String("scale-up"), QStringLiteral("拡大")},
    ReaderActionInfo{A::ScaleDown, QLatin1String("scale-down"), QStringLiteral("縮小")},
    ReaderActionInfo{A::ScaleReset, QLatin1String("scale-reset"), QStringLiteral("等倍に戻す")},
    ReaderActionInfo{A::PressFocused, QLatin1String("press-focused"), QStringLiteral("決定")},
    ReaderActionInfo{A::Close, QLatin1String("close"), QStringLiteral("閉じる")},
    ReaderActionInfo{A::FocusNext, QLatin1String("focus-next"), QStringLiteral("次の項目へ")},
    ReaderActionInfo{A::FocusPrevious, QLatin1String("focus-previous"),
                     QStringLiteral("前の項目へ")},
    ReaderActionInfo{A::FocusUp, QLatin1String("focus-up"), QStringLiteral("上の項目へ")},
    ReaderActionInfo{A::FocusDown, QLatin1String("focus-down"), QStringLiteral("下の項目へ")},
    ReaderActionInfo{A::FocusLeft, QLatin1String("focus-left"), QStringLiteral("左の項目へ")},
    ReaderActionInfo{A::FocusRight, QLatin1String("focus-right"), QStringLiteral("右の項目へ")},
    ReaderActionInfo{A::ScrollLineUp, QLatin1String("scroll-line-up"), QStringLiteral("1行上へ")},
    ReaderActionInfo{A::ScrollLineDown, QLatin1String("scroll-line-down"),
                     QStringLiteral("1行下へ")},
    ReaderActionInfo{A::ScrollPageUp, QLatin1String("scroll-page-up"), QStringLiteral("1画面上へ")},
    ReaderActionInfo{A::ScrollPageDown, QLatin1String("scroll-page-down"),
                     QStringLiteral("1画面下へ")},
    ReaderActionInfo{A::Menu, QLatin1String("menu"), QStringLiteral("メニュー")},
    ReaderActionInfo{A::BackPage, QLatin1String("back-page"), QStringLiteral("前のページに戻る")},
    ReaderActionInfo{A::Bookmarks, QLatin1String("bookmarks"), QStringLiteral("しおり")},
    ReaderActionInfo{A::QuickBookmark, QLatin1String("quick-bookmark"),
                     QStringLiteral("クイックしおり")},
    ReaderActionInfo{A::QuickReturn, QLatin1String("quick-return"),
                     QStringLiteral("クイックしおりに戻る")},
    ReaderActionInfo{A::VolumeUp, QLatin1String("volume-up"), QStringLiteral("音量を上げる")},
    ReaderActionInfo{A::VolumeDown, QLatin1String("volume-down"), QStringLiteral("音量を下げる")},
    ReaderActionInfo{A::Mute, QLatin1String("mute"), QStringLiteral("消音")},
    ReaderActionInfo{A::ReadAloud, QLatin1String("read-aloud"), QStringLiteral("読み上げ")},
    ReaderActionInfo{A::BackToTitle, QLatin1String("back-to-title"),
                     QStringLiteral("タイトルに戻る")},
};

} // namespace

std::span<const ReaderActionInfo> readerActions()
{
    // A view of the table, not a copy; callers may keep it.
    return kActions;
}

const ReaderActionInfo& infoOf(ReaderAction action)
{
    // at() checks the range, so a value past the table's end throws std::out_of_range rather than
    // reading beyond it.
    return kActions.at(static_cast<std::size_t>(action));
}

std::optional<ReaderAction> readerActionNamed(QStringView id)
{
    // A plain search from the front, comparing whole ids with case: "next-page" gives NextPage,
    // while "Next-Page" or an unknown name gives nullopt. Ids have to be unique, because with two
    // alike the later action could not be reached by name.
    for (const ReaderActionInfo& info : kActions) {
        if (id == info.id)
            return info.action;
    }
    return std::nullopt;
}

} // namespace lumieno
