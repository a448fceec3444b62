#include "page_pictures.h"

#include "present/message_page.h"
#include "screens/widgets/graphic_button.h"
#include "screens/windows/game_window.h"
#include "screens/windows/settings_dialog.h"
#include "script/page_event.h"

#include <QCoreApplication>
#include <QWidget>

namespace lumieno {

namespace {

constexpr qint16 kEpilogue = 5;

} // namespace

QString pagePictureName(const QString& file, int line)
{
    return QStringLiteral("%1-%2.png")
        .arg(file.section(QLatin1Char('/'), -1))
        .arg(line, 4, 10, QLatin1Char('0'));
}

QString PagePicture::pictureName() const
{
    return pagePictureName(file, line);
}

UnstoredGame::UnstoredGame(const QString& folder) : host(folder)
{
    ResetGameState(state);
    state.TransparentColor = kColourKey;
}

QStringList paintPages(const QString& gameFolder,
                       const std::function<bool(const PagePicture&)>& take)
{
    UnstoredGame game(gameFolder);
    SimHost& host = game.host;
    GameState& state = game.state;
    GameWindow window(game.context);

    // The settings dialog after the prologue is closed with OK as it stands.
    host.setIdleHandler([&host] {
        auto* settings = qobject_cast<SettingsDialog*>(host.topModal());
        if (!settings || settings->isUnloaded())
            return false;
        settings->Command1().click();
        return true;
    });

    QStringList errors;
    bool failed = false;
    bool stopped = false;
    Listening pages;
    const auto follow = [&] {
        ChapterRunner& runner = window.runner();
        pages = runner.listenToPages([&](const PageEvent& event) {
            if (event.moment != PageEvent::Moment::TypedOut || stopped)
                return;
            const MessagePage page = MessagePage::parse(event.text, state.CharaName);
            PagePicture picture{event.file,  event.line,
                                event.waits, page.speaker,
                                page.lines,  QImage(window.size(), QImage::Format_RGB32)};
            window.render(&picture.image);
            if (!take(picture)) {
                // Nothing more is read: the window goes at once.
                stopped = true;
                window.unload();
            }
            // Reading at once never lets the simulated clock move, so the
            // host would not hand the window system's own events over (the
            // updates asked for as controls show and hide) before the end of
            // the game: they are handed over here, page by page, and the
            // memory taken stays the same however many pages there are.
            QCoreApplication::processEvents();
        });
        runner.setFailureHandler([&](const QString& report) {
            errors << report;
            failed = true;
        });
        runner.setPace(ReadingPace::AtOnce);
    };

    window.load();
    window.show();
    follow();
    for (;;) {
        host.runUntil([&] { return failed || stopped || !window.pic_end().isHidden(); });
        if (stopped || !failed || state.CurrentChapter >= kEpilogue)
            break;
        failed = false;
        state.CurrentChapter = static_cast<qint16>(state.CurrentChapter + 1);
        window.restart();
        follow();
    }
    window.unload();
    return errors;
}

} // namespace lumieno
