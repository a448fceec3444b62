// The reader's menu, entry by entry: what the menu shows is this table, of
// which the window in front offers what it can. An action offered in the
// game window appears in its row without more.

#include "menu_entries.h"

#include <array>

namespace lumieno {

namespace {

using A = ReaderAction;
using R = MenuRow;
using S = MenuSetting;
// Names for the closes field, the last value of each entry below, where a bare true or false would
// say little.
constexpr bool kCloses = true;
constexpr bool kStays = false;

// The array's size is deduced, so a row is added by writing its line. The order here is the order
// menuRows() hands out. Leave has an empty heading and sets trailing; the other rows keep the
// default, false.
const std::array kRows = {
    MenuRowInfo{R::Reading, QStringLiteral("読む")},
    MenuRowInfo{R::GoingBack, QStringLiteral("戻る")},
    MenuRowInfo{R::View, QStringLiteral("画面")},
    MenuRowInfo{R::Volume, QStringLiteral("音量")},
    MenuRowInfo{R::ReadAloud, QStringLiteral("読み上げ")},
    MenuRowInfo{R::VoiceRate, QStringLiteral("声の速さ")},
    MenuRowInfo{R::VoiceVolume, QStringLiteral("声の大きさ")},
    MenuRowInfo{R::Dictionary, QStringLiteral("辞書")},
    MenuRowInfo{R::Leave, QString(), true},
};

// Each entry names its own row, and the order within a row is the order shown, so a new entry
// belongs beside the others of its row. The enum decides what the variant holds: A gives an
// action, S a setting. R::ReadAloud and A::ReadAloud are thus two things, the row and the action
// in it. A setting has no action label to be read out, so it needs the fourth value: VoiceSlower
// shows 遅く and is named 読み上げを遅く.
const std::array kEntries = {
    MenuEntry{R::Reading, A::Backlog, QStringLiteral("バックログ"), {}, kCloses},
    MenuEntry{R::Reading, A::SkipRead, QStringLiteral("既読スキップ"), {}, kCloses},
    MenuEntry{R::Reading, A::AutoAdvance, QStringLiteral("オート"), {}, kCloses},
    MenuEntry{R::Reading, A::Copy, QStringLiteral("ページをコピー"), {}, kCloses},
    // Going back a page and the bookmarks, once the window offers them.
    MenuEntry{R::GoingBack, A::BackPage, QStringLiteral("前のページ"), {}, kCloses},
    MenuEntry{R::GoingBack, A::Bookmarks, QStringLiteral("しおり"), {}, kCloses},
    MenuEntry{R::GoingBack, A::QuickBookmark, QStringLiteral("クイックしおり"), {}, kCloses},
    MenuEntry{R::GoingBack, A::QuickReturn, QStringLiteral("クイック戻る"), {}, kCloses},
    MenuEntry{R::View, A::Settings, QStringLiteral("設定"), {}, kCloses},
    MenuEntry{R::View, A::FullScreen, QStringLiteral("フルスクリーン"), {}, kStays},
    MenuEntry{R::View, A::ScaleDown, QStringLiteral("縮小"), {}, kStays},
    MenuEntry{R::View, A::ScaleUp, QStringLiteral("拡大"), {}, kStays},
    MenuEntry{R::View, A::ScaleReset, QStringLiteral("等倍"), {}, kStays},
    MenuEntry{R::Volume, A::VolumeDown, QStringLiteral("下げる"), {}, kStays},
    MenuEntry{R::Volume, A::VolumeUp, QStringLiteral("上げる"), {}, kStays},
    MenuEntry{R::Volume, A::Mute, QStringLiteral("消音"), {}, kStays},
    MenuEntry{R::ReadAloud, A::ReadAloud, QStringLiteral("読み上げる"), {}, kStays},
    MenuEntry{R::VoiceRate, S::VoiceSlower, QStringLiteral("遅く"),
              QStringLiteral("読み上げを遅く"), kStays},
    MenuEntry{R::VoiceRate, S::VoiceFaster, QStringLiteral("速く"),
              QStringLiteral("読み上げを速く"), kStays},
    MenuEntry{R::VoiceVolume, S::VoiceQuieter, QStringLiteral("小さく"),
              QStringLiteral("読み上げの声を小さく"), kStays},
    MenuEntry{R::VoiceVolume, S::VoiceLouder, QStringLiteral("大きく"),
              QStringLiteral("読み上げの声を大きく"), kStays},
    MenuEntry{R::Dictionary, S::CopyPages, QStringLiteral("クリップボード"),
              QStringLiteral("ページを次々クリップボードへ"), kStays},
    MenuEntry{R::Leave, A::BackToTitle, QStringLiteral("タイトルに戻る"), {}, kCloses},
    MenuEntry{R::Leave, A::Close, QStringLiteral("閉じる"), QStringLiteral("メニューを閉じる"),
              kCloses},
};

} // namespace

// A view of the static table, not a copy: it stays valid while the program runs, but another
// file's static initializers may come before the table is built.
std::span<const MenuRowInfo> menuRows()
{
    return kRows;
}

std::span<const MenuEntry> menuEntries()
{
    return kEntries;
}

} // namespace lumieno
