#pragma once

#include "picture_window.h"
#include "screens/actions/action_set.h"

#include <QPixmap>
#include <functional>

class QLabel;

namespace lumieno {

class GraphicButton;

// The question whether to go on from where the reader stopped, on the
// settings dialog's art: 「前回の続き（第2章の23ページ目）から読みますか？」 with
// はい and いいえ. Enter and Space press the button with the focus (はい when
// the dialog comes up), Escape answers いいえ, Tab and the arrow keys move
// the focus between the two. The answer is given once, and the dialog
// unloads. It comes up as the game window opens, while the reader may still
// be pressing: it takes no press meant for what opened the window
// (PressGuard).
class ResumeDialog : public PictureWindow
{
    Q_OBJECT
public:
    ResumeDialog(Host& host, qint16 chapter, int page);

    static QString question(qint16 chapter, int page);
    void setAnswerHandler(std::function<void(bool goOn)> handler)
    {
        m_onAnswer = std::move(handler);
    }

    QLabel& questionLabel() const { return *m_question; }
    GraphicButton& yesButton() const { return *m_yes; }
    GraphicButton& noButton() const { return *m_no; }
    ActionSet& actions() { return m_actions; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // The art's top and bottom, its middle left out, so that the window is
    // lower than the art without squeezing it.
    void paintEvent(QPaintEvent* event) override;

private:
    void answer(bool goOn);

    QLabel* m_question = nullptr;
    GraphicButton* m_yes = nullptr;
    GraphicButton* m_no = nullptr;
    QPixmap m_art;
    ActionSet m_actions{ActionScope::ResumeQuestion, this};
    std::function<void(bool)> m_onAnswer;
};

} // namespace lumieno
