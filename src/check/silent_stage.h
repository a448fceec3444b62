#pragma once

#include "script/stage.h"

namespace lumieno::check {

// The game window's stage as the checker plays it: nothing is shown, and a
// dialog is answered as soon as it is asked for.
class SilentStage : public Stage
{
public:
    void setNextMarkerVisible(bool) override {}
    void setKeyPreview(bool) override {}
    void showChapterTitle(const QString&) override {}
    void hideChapterTitle() override {}
    void askCharacterName(const QString&, const QString&, std::function<void()> closed) override
    {
        closed();
    }
    void showSettingsDialog(std::function<void()> closed) override { closed(); }
    void showEndingPanel() override {}
    bool showError(const QString&) override { return true; }
    void closeWindow() override {}
};

} // namespace lumieno::check
