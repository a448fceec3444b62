#pragma once

#include "script/stage.h"

namespace lumieno::check {

// The game window's stage as the checker plays it: nothing is shown, no
// dialog opens, and what the scenario asked is remembered only as far as
// reading needs it.
class SilentStage : public Stage
{
public:
    void setNextMarkerVisible(bool visible) override { m_nextMarker = visible; }
    bool isNextMarkerVisible() const override { return m_nextMarker; }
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

private:
    bool m_nextMarker = false;
};

} // namespace lumieno::check
