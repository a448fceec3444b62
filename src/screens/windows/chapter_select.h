#pragma once

#include "picture_window.h"
#include "screens/actions/action_set.h"
#include "screens/widgets/control_at.h"

#include <array>

namespace lumieno {

struct ScreenContext;
class GraphicButton;

// The chapter select: one button per reached chapter (1 to 4 and the
// epilogue) that replays it in the game window, and "BACK".
class ChapterSelect : public PictureWindow
{
    Q_OBJECT
public:
    explicit ChapterSelect(ScreenContext& context);

    // 0 to 3 "Chapter 1" to "Chapter 4", 4 "Epilogue", 5 "BACK".
    GraphicButton& Command1(int index) const { return controlAt(m_command1, index); }
    static constexpr int kBackIndex = 5;

    // Shows the button of every chapter the stored progress has reached.
    // Buttons are only ever shown, never hidden.
    void ShowUnlockedChapters();

    // The index of the last chapter button the stored progress text unlocks:
    // -1 for none, at most 4 (the epilogue).
    static int lastUnlockedIndex(const QString& storedProgress);

    ActionSet& actions() { return m_actions; }

protected:
    void onLoad() override;
    // Escape means "BACK".
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Command1_Click(int index);

    ScreenContext& m_context;
    std::array<GraphicButton*, 6> m_command1{};
    ActionSet m_actions{ActionScope::ChapterSelect, this};
};

} // namespace lumieno
