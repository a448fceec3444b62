#include "platform/host/message_box.h"
#include "screens/widgets/graphic_button.h"
#include "screens/widgets/inert_label.h"
#include "screens/widgets/picture_button.h"
#include "screens/windows/game_window.h"
#include "screens/windows/name_entry_dialog.h"
#include "screens/windows/screen_context.h"
#include "screens/windows/settings_dialog.h"
#include "screens/windows/title_screen.h"
#include "support/game_fixture.h"
#include "support/player.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace lumieno;
using namespace lumieno::testing;

// The whole demo game, from the title screen to the ending panel, played by a
// scripted player on simulated time.
TEST(Playthrough, DemoGameFromTitleToEndingPanel)
{
    QElapsedTimer realTime;
    realTime.start();

    GameFixture fixture;
    fixture.host().setProgramFolder(QStringLiteral(LUMIENO_SOURCE_DIR "/game"));
    ScreenContext context{fixture.host(), fixture.store(), fixture.state()};

    GameWindow* window = nullptr;
    int windowsOpened = 0;
    context.openGameWindow = [&] {
        GameWindow form(context);
        window = &form;
        ++windowsOpened;
        form.showModal();
        window = nullptr;
    };

    // What the store says as each chapter file opens, and at the end.
    std::vector<QString> chapterFiles;
    std::vector<QString> progressAtOpen;
    int pages = 0;
    int nameDialogs = 0;
    int settingsDialogs = 0;
    bool ended = false;
    fixture.host().setIdleHandler([&] {
        Window* top = fixture.host().topModal();
        if (auto* name = qobject_cast<NameEntryDialog*>(top)) {
            ++nameDialogs;
            name->Text1().setText(QStringLiteral("ハル"));
            click(name->Command2());
            return true;
        }
        if (auto* settings = qobject_cast<SettingsDialog*>(top)) {
            ++settingsDialogs;
            click(settings->Command1());
            return true;
        }
        if (!window || top != window)
            return false;
        const QString file = window->runner().currentFile();
        if (!file.isEmpty() && (chapterFiles.empty() || chapterFiles.back() != file)) {
            chapterFiles.push_back(file);
            progressAtOpen.push_back(fixture.stored(kKeyChapter));
        }
        if (!window->pic_end().isHidden()) {
            ended = true;
            window->close();
            return true;
        }
        if (!window->lbl_Next().isHidden()) {
            ++pages;
            pressKey(*window, Qt::Key_Return);
            return true;
        }
        return false; // a timed wait or the pause between chapters
    });

    TitleScreen title(context);
    int quitStatus = -1;
    title.setQuitHandler([&](int status) { quitStatus = status; });
    title.load();
    title.show();
    EXPECT_TRUE(title.pic_load(0).isHidden());
    EXPECT_TRUE(title.pic_aboutnn(0).isHidden());

    click(title.pic_new(0));

    EXPECT_TRUE(fixture.host().messageBoxes().isEmpty())
        << fixture.host().messageBoxes().join(u'\n').toStdString();
    EXPECT_TRUE(fixture.host().failures().isEmpty())
        << fixture.host().failures().join(u'\n').toStdString();
    EXPECT_TRUE(ended);
    EXPECT_EQ(windowsOpened, 1);
    EXPECT_EQ(nameDialogs, 1);
    EXPECT_EQ(settingsDialogs, 1);
    EXPECT_GT(pages, 60);
    EXPECT_EQ(chapterFiles, (std::vector<QString>{"dat/p00", "dat/p01", "dat/p02", "dat/p03",
                                                  "dat/p04", "dat/p05"}));
    // The progress stored when each chapter opens: the chapter itself, from
    // nothing at the start of a new game.
    EXPECT_EQ(progressAtOpen, (std::vector<QString>{"<absent>", "1", "2", "3", "4", "5"}));

    EXPECT_EQ(fixture.stored(kKeyChapter), QStringLiteral("5"));
    EXPECT_EQ(fixture.stored(kKeyName), QStringLiteral("ハル"));
    EXPECT_EQ(fixture.stored(kKeySpeed), QStringLiteral("1"));
    EXPECT_EQ(fixture.stored(kKeyType), QStringLiteral("0"));
    EXPECT_EQ(fixture.stored(kKeyTimer), QStringLiteral("3"));
    EXPECT_EQ(fixture.stored(kKeySound), QStringLiteral("1"));

    // Back on the title, continue and profile are open now.
    EXPECT_FALSE(title.pic_load(0).isHidden());
    EXPECT_FALSE(title.pic_aboutnn(0).isHidden());
    // The demo game uses both kinds of sound.
    bool waited = false;
    bool started = false;
    for (const SimHost::Sound& sound : fixture.host().sounds()) {
        waited = waited || sound.mode == SoundMode::Wait;
        started = started || sound.mode == SoundMode::Async;
    }
    EXPECT_TRUE(waited && started);

    click(title.pic_end(0));
    EXPECT_EQ(quitStatus, 0);
    // Simulated time: the story takes many minutes, the test a few seconds.
    EXPECT_GT(fixture.host().now(), 15 * 60 * 1000);
    RecordProperty("real_ms", static_cast<int>(realTime.elapsed()));
}
