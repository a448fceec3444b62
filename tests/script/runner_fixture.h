#pragma once

#include "screens/widgets/graphic_button.h"
#include "screens/widgets/inert_label.h"
#include "screens/windows/game_window.h"
#include "screens/windows/name_entry_dialog.h"
#include "screens/windows/screen_context.h"
#include "screens/windows/settings_dialog.h"
#include "support/game_fixture.h"
#include "support/player.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace lumieno::testing {

// A game window over a small game of its own, played by a scripted player on
// simulated time. The player answers the dialogs as they open: the settings
// dialog with whatever onSettings does (OK by default), the name dialog with
// the name in nameToType.
class RunnerTest : public ::testing::Test
{
protected:
    RunnerTest()
    {
        ResetGameState(fixture.state());
        fixture.state().MessageSpeed = 3;
        fixture.host().setIdleHandler([this] { return answerDialogs(); });
    }

    ~RunnerTest() override
    {
        if (window && !window->isUnloaded())
            window->unload();
        EXPECT_TRUE(fixture.host().failures().isEmpty())
            << fixture.host().failures().join(u'\n').toStdString();
    }

    bool answerDialogs()
    {
        Window* top = fixture.host().topModal();
        if (auto* settings = qobject_cast<SettingsDialog*>(top)) {
            if (settings == answering)
                return false; // the player is still reading it
            answering = settings;
            ++settingsOpened;
            settingsOpenedAt.push_back(fixture.host().now());
            if (onSettings)
                onSettings(*settings);
            if (settings->isUnloaded())
                return true;
            if (settingsReadingMs == 0) {
                click(settings->Command1());
            } else {
                fixture.host().at(now() + settingsReadingMs, [this, settings] {
                    settingsClosedAt = now();
                    click(settings->Command1());
                });
            }
            return true;
        }
        if (auto* name = qobject_cast<NameEntryDialog*>(top)) {
            if (onName) {
                if (name == answeringName)
                    return false; // the player is still at it
                answeringName = name;
                onName(*name);
                return true;
            }
            name->Text1().setText(nameToType);
            click(name->Command2());
            return true;
        }
        if (pressEnterOnPages && (!top || top == window.get()) && waiting()) {
            pressKey(*window, Qt::Key_Return);
            return true;
        }
        return false;
    }

    // Opens the game window as the title screen does, but without waiting for
    // it to close: the test drives it.
    void open()
    {
        window = std::make_unique<GameWindow>(context);
        window->load();
        window->show();
    }

    bool waiting() const { return window && !window->lbl_Next().isHidden(); }
    // Lets whatever the player's last action set going run, at this very time.
    void settle() { fixture.host().runFor(0); }
    bool runUntilWaiting(qint64 limitMs = 600'000)
    {
        return fixture.host().runUntil([this] { return waiting(); }, limitMs);
    }
    qint64 now() { return fixture.host().now(); }

    GameFixture fixture;
    ScreenContext context{fixture.host(), fixture.store(), fixture.state()};
    std::unique_ptr<GameWindow> window;
    int settingsOpened = 0;
    std::vector<qint64> settingsOpenedAt;
    std::function<void(SettingsDialog&)> onSettings;
    // How long the player reads the settings dialog before pressing OK.
    int settingsReadingMs = 0;
    qint64 settingsClosedAt = -1;
    SettingsDialog* answering = nullptr;
    std::function<void(NameEntryDialog&)> onName;
    NameEntryDialog* answeringName = nullptr;
    QString nameToType = QStringLiteral("ユウ");
    // Reads on through every waiting page, as a player does.
    bool pressEnterOnPages = false;
};

} // namespace lumieno::testing
