#include "name_entry_dialog.h"

#include "platform/display/fonts.h"
#include "platform/host/host.h"
#include "platform/input/controller_source.h"
#include "platform/store/settings_store.h"
#include "screen_context.h"
#include "screens/widgets/kana_board_view.h"
#include "screens/widgets/screen_assets.h"
#include "screens/widgets/twips.h"
#include "state/chara_name.h"
#include "state/controller_mapping.h"
#include "state/game_state.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <algorithm>
#include <utility>

namespace lumieno {

namespace {

// Keeps what is typed, pasted or composed to the longest name the game keeps.
class NameLengthValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        fitTypedName(input, pos);
        return Acceptable;
    }
};

} // namespace

NameEntryDialog::NameEntryDialog(ScreenContext& context) : Window(context.host), m_context(context)
{
    // No border, no title bar and no taskbar entry; the opener places it.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(QString());
    setAccessibleName(QStringLiteral("名前の入力"));
    setFixedSize(419, 49);
    setBackgroundColour(*this, Qt::white);

    const QFont font = proportionalGothic(pointsToPixels(12));
    m_label4 = new QLabel(QStringLiteral("彼の名前を入力してください"), this);
    m_label4->setGeometry(twipsRect(0, 0, 3255, 255));
    m_label4->setFont(font);
    setTextColour(*m_label4, Qt::black);
    setBackgroundColour(*m_label4, Qt::white);

    // A plain line edit: the input method stays enabled, so Japanese can be typed.
    m_text1 = new QLineEdit(this);
    m_text1->setGeometry(twipsRect(3120, 240, 2175, 375));
    m_text1->setFont(font);
    // The box counts UTF-16 units, two for a character outside the BMP: it
    // bounds what reaches the validator, which counts characters.
    m_text1->setMaxLength(2 * kMaxNameLength);
    m_text1->setValidator(new NameLengthValidator(m_text1));
    {
        QPalette palette = m_text1->palette();
        palette.setColor(QPalette::Text, Qt::black);
        palette.setColor(QPalette::Base, Qt::white);
        m_text1->setPalette(palette);
    }

    m_command2 = new QPushButton(QStringLiteral("OK"), this);
    m_command2->setGeometry(twipsRect(5520, 240, 615, 375));
    m_command2->setDefault(true);
    m_command2->setAccessibleDescription(QStringLiteral("この名前に決めます"));
    // The prompt names the text box for assistive technology.
    m_label4->setBuddy(m_text1);
    connect(m_command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // Enter in the text box or on OK presses OK (an input method's own Enter,
    // which commits a conversion, never reaches here).
    m_actions.offer(ReaderAction::Close, [this](const ActionInput&) { m_command2->click(); });
    for (QWidget* control : {static_cast<QWidget*>(m_text1), static_cast<QWidget*>(m_command2)})
        control->installEventFilter(this);
    m_text1->setFocus();
    new PressGuard(*this);
    offerBoardActions();
    if (!context.host.controllers().connected().isEmpty())
        showKanaBoard();
}

void NameEntryDialog::onLoad()
{
    m_text1->selectAll();
    m_offeredName = m_text1->text();
    if (m_board)
        m_board->offer(m_offeredName);
}

int NameEntryDialog::rowTop() const
{
    return m_board ? m_board->height() : 0;
}

void NameEntryDialog::offerBoardActions()
{
    namespace ca = controller_action;
    using A = ReaderAction;
    const std::pair<ReaderAction, QString> moves[] = {
        {A::PressFocused, ca::kPressFocused},
        {A::Close, ca::kClose},
        {A::FocusUp, ca::kFocusUp},
        {A::FocusDown, ca::kFocusDown},
        {A::FocusLeft, ca::kFocusLeft},
        {A::FocusRight, ca::kFocusRight},
        {A::Menu, ca::kMenu},
    };
    for (const auto& move : moves) {
        m_boardActions.offer(
            move.first,
            [this, id = move.second](const ActionInput&) {
                // The press that brings the board does nothing more.
                if (!m_board)
                    showKanaBoard();
                else
                    m_board->act(id);
            },
            [this] { return m_board || !host().controllers().connected().isEmpty(); });
    }
}

void NameEntryDialog::showKanaBoard()
{
    if (m_board)
        return;
    m_board = new KanaBoardView(this);
    // Driven by the controller and clicked; the keyboard stays with the
    // text box and OK.
    m_board->setFocusPolicy(Qt::NoFocus);
    const int boardHeight = m_board->height();
    for (QWidget* control : {static_cast<QWidget*>(m_label4), static_cast<QWidget*>(m_text1),
                             static_cast<QWidget*>(m_command2)})
        control->move(control->x(), control->y() + boardHeight);
    m_board->move(0, 0);
    setFixedSize(std::max(width(), m_board->width()), height() + boardHeight);
    if (isVisible()) {
        // The row stays where the reader saw it.
        move(pos() - QPoint(0, boardHeight));
        m_offeredName = m_text1->text();
    }
    m_board->offer(m_text1->text());
    m_board->show();
    connect(m_board, &KanaBoardView::chosen, this, [this](const QString& name) { accept(name); });
    connect(m_board, &KanaBoardView::edited, this,
            [this](const QString& text) { m_text1->setText(text); });
    connect(m_board, &KanaBoardView::closed, this, [this] {
        m_board->offer(m_offeredName);
        m_text1->setText(m_offeredName);
        m_text1->selectAll();
    });
    // What is typed in the box stands on the board.
    connect(m_text1, &QLineEdit::textEdited, m_board,
            [this](const QString& text) { m_board->setText(text); });
}

bool NameEntryDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_text1 || watched == m_command2))
        return m_actions.takeKey(static_cast<const QKeyEvent&>(*event));
    return Window::eventFilter(watched, event);
}

void NameEntryDialog::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void NameEntryDialog::Command2_Click()
{
    accept(chosenName(m_text1->text()));
}

void NameEntryDialog::accept(const QString& name)
{
    if (isUnloaded())
        return;
    m_context.state.CharaName = name;
    m_context.store.writeSetting(kApplication, kSection, kKeyName, name);
    unload();
}

} // namespace lumieno
