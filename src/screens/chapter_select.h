#pragma once

#include "platform/window.h"

#include <QPixmap>
#include <array>

namespace lumieno {

struct Game;
class GraphicButton;

// The chapter select: one button per reached chapter (1 to 4 and the
// epilogue) that replays it in the game window, and "BACK".
class ChapterSelect : public Window
{
    Q_OBJECT
public:
    explicit ChapterSelect(Game& game);
    ~ChapterSelect() override;

    static constexpr int kBackIndex = 5;

    // 0 to 3 "Chapter 1" to "Chapter 4", 4 "Epilogue", 5 "BACK".
    GraphicButton& Command1(int index) const { return *m_command1.at(index); }

    // Shows the button of every chapter the stored progress has reached.
    // Buttons are only ever shown, never hidden.
    void ShowUnlockedChapters();

    // The index of the last chapter button the stored progress text unlocks:
    // -1 for none, at most 4 (the epilogue).
    static int lastUnlockedIndex(const QString& storedProgress);

protected:
    void onLoad() override;
    void paintEvent(QPaintEvent* event) override;
    // "BACK" is the only way out.
    void closeEvent(QCloseEvent* event) override;

private:
    void Command1_Click(int index);

    Game& m_game;
    QPixmap m_background;
    std::array<GraphicButton*, 6> m_command1{};
};

} // namespace lumieno
