/*
 * Lays a question and two buttons over the settings art and turns clicks, keys and controller
 * moves into one yes or no. Keys come to the same action set through eventFilter, keyPressEvent or
 * focusNextPrevChild, depending on where Qt delivers them. Answers end in answer(), which unloads
 * the window and then calls the handler, so the handler has to be set before the reader answers.
 */
#include "question_dialog.h"

#include "platform/display/fonts.h"
#include "screens/actions/press_guard.h"
#include "screens/widgets/graphic_button.h"
#include "screens/widgets/screen_assets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace lumieno {

namespace {

const QString kArt = QStringLiteral("settings_bg.png");
constexpr QSize kSize(300, 150);

GraphicButton* makeButton(const QString& caption, const QRect& geometry, QWidget* parent)
{
    auto* button = new GraphicButton(caption, artPixmap(QStringLiteral("button.png")), parent);
    button->setGeometry(geometry);
    button->setFont(proportionalGothic(pointsToPixels(12), true));
    return button;
}

} // namespace

QuestionDialog::QuestionDialog(Host& host, const Texts& texts) : PictureWindow(host, kArt, kSize)
{
    setAccessibleName(texts.name);
    m_question = new QLabel(texts.question, this);
    // Below the art's lighthouse, in two lines.
    m_question->setGeometry(16, 42, kSize.width() - 32, 46);
    m_question->setFont(proportionalGothic(pointsToPixels(12), true));
    m_question->setAlignment(Qt::AlignCenter);
    m_question->setWordWrap(true);
    m_question->setAutoFillBackground(false);
    setTextColour(*m_question, QColor(kHeadingColour));

    // The pair sits evenly in the 300-pixel width: 36 to 136 and 164 to 264, with 36 left at
    // either side and 28 between.
    m_yes = makeButton(QStringLiteral("はい"), QRect(36, 94, 100, 26), this);
    m_yes->setAccessibleDescription(texts.yes);
    m_no = makeButton(QStringLiteral("いいえ"), QRect(164, 94, 100, 26), this);
    m_no->setAccessibleDescription(texts.no);
    m_question->setBuddy(m_yes);
    for (GraphicButton* button : {m_yes, m_no})
        button->installEventFilter(this);
    connect(m_yes, &QAbstractButton::clicked, this, [this] { answer(true); });
    connect(m_no, &QAbstractButton::clicked, this, [this] { answer(false); });
    setTabOrder(m_yes, m_no);
    m_yes->setFocus();

    using A = ReaderAction;
    m_actions.offer(A::PressFocused, [this](const ActionInput&) {
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()))
            button->click();
    });
    m_actions.offer(A::Close, [this](const ActionInput&) { answer(false); });
    // Round the two, as Tab goes.
    m_actions.offer(A::FocusNext,
                    [this](const ActionInput&) { PictureWindow::focusNextPrevChild(true); });
    m_actions.offer(A::FocusPrevious,
                    [this](const ActionInput&) { PictureWindow::focusNextPrevChild(false); });
    // Bound to no key: a controller's d-pad, up and left to the button
    // before, down and right to the next, round the two as the arrows go.
    for (const ReaderAction back : {A::FocusUp, A::FocusLeft})
        m_actions.offer(back,
                        [this](const ActionInput&) { PictureWindow::focusNextPrevChild(false); });
    for (const ReaderAction on : {A::FocusDown, A::FocusRight})
        m_actions.offer(on,
                        [this](const ActionInput&) { PictureWindow::focusNextPrevChild(true); });
    new PressGuard(*this);
}

// Returning true ends the key press here; false lets the button handle it itself.
bool QuestionDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Before the buttons' own keys: Enter and Space press the one with the
    // focus, the arrows move it.
    if (event->type() == QEvent::KeyPress && (watched == m_yes || watched == m_no))
        return m_actions.takeKey(static_cast<const QKeyEvent&>(*event));
    return PictureWindow::eventFilter(watched, event);
}

void QuestionDialog::keyPressEvent(QKeyEvent* event)
{
    if (m_actions.takeKey(*event)) {
        event->accept();
        return;
    }
    PictureWindow::keyPressEvent(event);
}

// Qt calls this for Tab and Shift+Tab. The focus actions name PictureWindow's version outright,
// since a plain call would come back here and into the action set again.
bool QuestionDialog::focusNextPrevChild(bool next)
{
    return m_actions.takeFocusKey(next);
}

void QuestionDialog::answer(bool goOn)
{
    // A second answer, such as a click that follows Escape, ends here, so the handler is not run
    // twice.
    if (isUnloaded())
        return;
    // Moved into a local first, so that the call at the end relies on no member of the dialog
    // after unload().
    const std::function<void(bool)> handler = std::move(m_onAnswer);
    unload();
    if (handler)
        handler(goOn);
}

void QuestionDialog::paintEvent(QPaintEvent*)
{
    if (m_art.isNull())
        m_art = artPixmap(kArt);
    QPainter painter(this);
    const qreal ratio = m_art.devicePixelRatio();
    // At a height of 150 each strip is 75: from art 300 high, rows 0 to 75 and 225 to 300 are
    // drawn. An odd height gives its extra row to the lower strip.
    const int half = height() / 2;
    const QSizeF art = QSizeF(m_art.size()) / ratio;
    // drawPixmap takes the source in the pixmap's own pixels: at ratio 2, a strip of 300 by 75 is
    // read as 600 by 150.
    const auto source = [ratio](QRectF logical) {
        return QRectF(logical.topLeft() * ratio, logical.size() * ratio);
    };
    painter.drawPixmap(QRectF(0, 0, width(), half), m_art, source(QRectF(0, 0, art.width(), half)));
    painter.drawPixmap(
        QRectF(0, half, width(), height() - half), m_art,
        source(QRectF(0, art.height() - (height() - half), art.width(), height() - half)));
}

} // namespace lumieno
