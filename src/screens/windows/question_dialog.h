#pragma once

#include "picture_window.h"
#include "screens/actions/action_set.h"

#include <QPixmap>
#include <functional>

class QLabel;

namespace lumieno {

class GraphicButton;

// A question the reader answers with はい or いいえ, on the settings
// dialog's art: the question in two lines over the two buttons. Enter and
// Space press the button with the focus (はい when the dialog comes up),
// Escape answers いいえ, Tab and the arrow keys move the focus between the
// two (a controller's d-pad too: focus-up, -down, -left and -right, bound to
// no key). The answer is given once, and the dialog unloads. It takes no press
// meant for what opened it (PressGuard): a reader pressing on never answers
// it unseen.
class QuestionDialog : public PictureWindow
{
    Q_OBJECT
public:
    // The question, the window's name, and what はい and いいえ do, for
    // assistive technology.
    struct Texts
    {
        QString question;
        QString name;
        QString yes;
        QString no;
    };
    QuestionDialog(Host& host, const Texts& texts);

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
    ActionSet m_actions{ActionScope::Question, this};
    std::function<void(bool)> m_onAnswer;
};

} // namespace lumieno
