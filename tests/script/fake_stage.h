#pragma once

#include "script/stage.h"

#include <QStringList>

namespace lumieno::testing {

// A stage that records what reading asked of the game window.
class FakeStage : public Stage
{
public:
    bool nextMarker = false;
    bool keyPreview = false;
    QString chapterTitle;
    bool chapterTitleVisible = false;
    QStringList nameRequests; // "prompt|default"
    int settingsDialogs = 0;
    bool endingPanel = false;
    QStringList errors;
    int closes = 0;

    void setNextMarkerVisible(bool visible) override { nextMarker = visible; }
    void setKeyPreview(bool on) override { keyPreview = on; }
    void showChapterTitle(const QString& caption) override
    {
        chapterTitle = caption;
        chapterTitleVisible = true;
    }
    void hideChapterTitle() override { chapterTitleVisible = false; }
    // The dialogs close at once, as a player who answers them right away.
    void askCharacterName(const QString& prompt, const QString& defaultName,
                          std::function<void()> closed) override
    {
        nameRequests << prompt + QLatin1Char('|') + defaultName;
        closed();
    }
    void showSettingsDialog(std::function<void()> closed) override
    {
        ++settingsDialogs;
        closed();
    }
    void showEndingPanel() override { endingPanel = true; }
    bool showError(const QString& message) override
    {
        errors << message;
        return true;
    }
    void closeWindow() override { ++closes; }
};

} // namespace lumieno::testing
