/*
 * Shows the text speed, the page-turning mode with its interval, and the sound switch, and writes
 * them back on OK. The constructor builds the controls with starting values, onLoad() replaces
 * those with the game state's, and Command1_Click() reads the controls into the state, saves it
 * and unloads; until then the state is untouched. The close action takes the same path as OK, so
 * it saves too. One label serves both the hover help and the speed sample, which a timed preview
 * types a character at a time.
 */
#include "settings_dialog.h"

#include "platform/display/fonts.h"
#include "platform/host/host.h"
#include "screen_context.h"
#include "screens/widgets/fitted_text.h"
#include "screens/widgets/graphic_button.h"
#include "screens/widgets/option_button.h"
#include "screens/widgets/screen_assets.h"
#include "screens/widgets/twips.h"
#include "state/game_state.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>

namespace lumieno {

namespace {

const QColor kBandColour(234, 210, 128);
// The scroll bar takes its limits from the same range that onLoad() checks the stored interval
// against, so the two agree on what is valid.
constexpr int kIntervalMin = kTimerRange.low;
constexpr int kIntervalMax = kTimerRange.high;

QLabel* makeHeading(const QString& caption, QWidget* parent, int left, int top)
{
    auto* label = new QLabel(caption, parent);
    label->setFont(proportionalGothic(pointsToPixels(12), true));
    setTextColour(*label, QColor(kHeadingColour));
    label->setAutoFillBackground(false); // transparent over the background picture
    label->move(twipsToPixels(left), twipsToPixels(top));
    // Sized last, because the size depends on the caption in the bold font set above.
    label->adjustSize();
    return label;
}

QWidget* makeBand(QWidget* parent, const QRect& geometry)
{
    auto* frame = new QWidget(parent);
    frame->setGeometry(geometry);
    setBackgroundColour(*frame, kBandColour);
    return frame;
}

} // namespace

SettingsDialog::SettingsDialog(ScreenContext& context)
    : PictureWindow(context.host, QStringLiteral("settings_bg.png"), QSize(300, 300)),
      m_context(context), m_preview(context.host)
{
    setAccessibleName(QStringLiteral("設定"));
    // Has to come before the actions: controlRows() hands out the control pointers as they are at
    // the time of the call.
    buildLayout();
    m_actions.offer(ReaderAction::Close, [this](const ActionInput&) { Command1_Click(); });
    // For a controller: along the rows and from row to row, an option or OK
    // pressed as a click would, and the interval's scroll bar, once it has
    // the focus, moved a step up or down as its arrows move it.
    offerFocusActions(m_actions, *this,
                      [this](bool next) { PictureWindow::focusNextPrevChild(next); });
    offerFocusMovesInRows(m_actions, *this, controlRows());
    const auto onScrollBar = [this] { return m_vScroll1->hasFocus(); };
    m_actions.offer(
        ReaderAction::ScrollLineUp,
        [this](const ActionInput&) {
            // Lowers the interval by one, 3 to 2 for example, and stops at the minimum. The change
            // reaches the number box through valueChanged.
            m_vScroll1->triggerAction(QAbstractSlider::SliderSingleStepSub);
        },
        onScrollBar);
    m_actions.offer(
        ReaderAction::ScrollLineDown,
        [this](const ActionInput&) {
            m_vScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        },
        onScrollBar);
}

// Each option fills its own background, so the speed options, which have no band behind them,
// still stand on the band colour.
OptionButton* SettingsDialog::makeOption(const QString& caption, QWidget* parent,
                                         const QRect& geometry)
{
    auto* option = new OptionButton(caption, parent);
    option->setFont(proportionalGothic(pointsToPixels(12), true));
    setTextColour(*option, QColor(kHeadingColour));
    setBackgroundColour(*option, kBandColour);
    option->setGeometry(geometry);
    return option;
}

// The index serves three purposes: the slot in the array, the id in the group and the argument of
// the hover handler. The rectangles are relative to the band, not the window.
void SettingsDialog::addOptionPair(std::array<OptionButton*, 2>& options, QWidget* band,
                                   const std::array<OptionPlace, 2>& places,
                                   void (SettingsDialog::*onPointed)(int index))
{
    // A button group is exclusive by default, so checking one option clears the other.
    auto* group = new QButtonGroup(this);
    for (int index = 0; index < 2; ++index) {
        const OptionPlace& place = places.at(static_cast<std::size_t>(index));
        OptionButton* option = makeOption(QString::fromUtf16(place.caption), band, place.geometry);
        controlSlot(options, index) = option;
        group->addButton(option, index);
        connect(option, &OptionButton::mouseMoved, this,
                [this, onPointed, index] { (this->*onPointed)(index); });
    }
    // Gives the group a checked option from the start; onLoad() then sets the stored one.
    options[0]->setChecked(true);
    fitToBoxAlike({options[0], options[1]});
}

void SettingsDialog::buildLayout()
{
    // Speed row, straight on the window; the fastest option stands first.
    m_label1 = makeHeading(QStringLiteral("表示スピード"), this, 120, 120);
    auto* speedGroup = new QButtonGroup(this);
    const struct
    {
        // The value kept in MessageSpeed and the slot in m_option1, whatever the order on screen;
        // left alone decides the place. Steps of 960 twips with options 855 wide leave gaps of
        // 105.
        int index;
        const char16_t* caption;
        int left;
    } speeds[] = {{3, u"最速", 360}, {0, u"速い", 1320}, {1, u"普通", 2280}, {2, u"遅い", 3240}};
    for (const auto& speed : speeds) {
        OptionButton* option = makeOption(QString::fromUtf16(speed.caption), this,
                                          twipsRect(speed.left, 480, 855, 255));
        controlSlot(m_option1, speed.index) = option;
        option->setAccessibleDescription(QStringLiteral("表示スピード"));
        speedGroup->addButton(option, speed.index);
        // The handler outlives the local table, so it captures a copy of the number and not the
        // loop's reference.
        const int index = speed.index;
        // clicked is not emitted by setChecked(), so setting the option from code starts no
        // sample.
        connect(option, &QAbstractButton::clicked, this, [this, index] { Option1_Click(index); });
    }
    m_option1[1]->setChecked(true);
    fitToBoxAlike({m_option1[3], m_option1[0], m_option1[1], m_option1[2]});

    // Mode row: manual or automatic, with the interval in seconds.
    m_label2 = makeHeading(QStringLiteral("表示モード"), this, 120, 840);
    // Places inside the band add to its own left edge: the second option at 1920 stands at 360 +
    // 1920 = 2280 in the window, in line with the third speed option.
    m_frame2 = makeBand(this, twipsRect(360, 1200, 3855, 255));
    addOptionPair(
        m_option2, m_frame2,
        {{{u"マニュアル", twipsRect(0, 0, 1575, 255)}, {u"オート", twipsRect(1920, 0, 975, 255)}}},
        &SettingsDialog::Option2_MouseMove);
    m_frame2->setAccessibleName(QStringLiteral("表示モード"));
    for (OptionButton* option : m_option2)
        option->setAccessibleDescription(QStringLiteral("表示モード"));

    m_lblInterval = new QLabel(QStringLiteral("3"), m_frame2);
    m_lblInterval->setGeometry(twipsRect(3000, 0, 495, 255));
    m_lblInterval->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_lblInterval->setLineWidth(1);
    m_lblInterval->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblInterval->setFont(QFont());
    m_lblInterval->setAccessibleDescription(QStringLiteral("オートの秒数"));
    {
        // A label fills itself with the Window colour, so giving that role the Base colour makes
        // the number look like a text field.
        QPalette palette = m_lblInterval->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Base));
        m_lblInterval->setPalette(palette);
        m_lblInterval->setAutoFillBackground(true);
    }

    m_vScroll1 = new QScrollBar(Qt::Vertical, m_frame2);
    // The number box ends at 3000 + 495 = 3495 and the bar starts at 3480, so they overlap by 15
    // twips. The bar is created later and therefore lies on top.
    m_vScroll1->setGeometry(twipsRect(3480, 0, 255, 255));
    // A vertical bar's lower arrow raises the value, its upper arrow lowers it.
    m_vScroll1->setRange(kIntervalMin, kIntervalMax);
    m_vScroll1->setSingleStep(1);
    m_vScroll1->setPageStep(1);
    // Matches the "3" already in the number box, since valueChanged is not connected yet and would
    // not update it.
    m_vScroll1->setValue(3);
    m_vScroll1->setAccessibleName(QStringLiteral("オートの秒数"));
    connect(m_vScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    // Reached with Tab and moved with the arrow keys (Down raises the value,
    // as the lower arrow does); the number beside it shows the focus.
    m_vScroll1->setFocusPolicy(Qt::StrongFocus);
    // Focus events go to the bar itself, so the dialog sees them only through a filter.
    m_vScroll1->installEventFilter(this);

    // Sound row.
    m_label3 = makeHeading(QStringLiteral("サウンド"), this, 120, 1560);
    m_frame1 = makeBand(this, twipsRect(480, 1920, 3615, 255));
    addOptionPair(m_option3, m_frame1,
                  {{{u"ON", twipsRect(0, 0, 855, 255)}, {u"OFF", twipsRect(1920, 0, 855, 255)}}},
                  &SettingsDialog::Option3_MouseMove);
    m_frame1->setAccessibleName(QStringLiteral("サウンド"));
    for (OptionButton* option : m_option3)
        option->setAccessibleDescription(QStringLiteral("効果音"));

    // Help and sample area.
    m_label4 = new QLabel(this);
    m_label4->setGeometry(twipsRect(120, 2280, 4215, 1575));
    m_label4->setFont(proportionalGothic(pointsToPixels(9.75)));
    m_label4->setTextFormat(Qt::PlainText);
    m_label4->setWordWrap(true);
    m_label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label4->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_label4->setLineWidth(1);
    setTextColour(*m_label4, Qt::black);
    setBackgroundColour(*m_label4, Qt::white);

    m_command1 =
        new GraphicButton(QStringLiteral("OK"), artPixmap(QStringLiteral("button.png")), this);
    m_command1->setGeometry(twipsRect(120, 3960, 4215, 375));
    m_command1->setFont(proportionalGothic(pointsToPixels(12), true));
    m_command1->setAccessibleDescription(QStringLiteral("設定を保存して閉じます"));
    connect(m_command1, &QAbstractButton::clicked, this, [this] { Command1_Click(); });

    // Tab goes through the rows as they stand: speed, mode, interval, sound, OK.
    QList<QWidget*> order;
    // Needs the controls above to exist already, as it reads their pointers.
    for (const std::vector<QWidget*>& row : controlRows())
        order.append(QList<QWidget*>(row.begin(), row.end()));
    // Each call links a control to the one before it, so the calls must run in order: ten controls
    // make nine links.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Feeds both the Tab order and the controller's moves between rows, so the two stay in step. Each
// row runs from left to right as laid out, which is why speed 3 comes first.
ControlRows SettingsDialog::controlRows() const
{
    return {{m_option1[3], m_option1[0], m_option1[1], m_option1[2]},
            {m_option2[0], m_option2[1], m_vScroll1},
            {m_option3[0], m_option3[1]},
            {m_command1}};
}

void SettingsDialog::onLoad()
{
    GameState& state = m_context.state;
    // The game state normally holds valid values (reading the store corrects
    // them); anything else is shown as the new-game default, so OK never
    // saves a value the dialog cannot show.
    const int speed = kSpeedRange.orDefault(state.MessageSpeed);
    const int type = kTypeRange.orDefault(state.MessageType);
    const int interval = kTimerRange.orDefault(state.MessageTimer);
    // Selecting the stored speed does not type the sample: that is for a click.
    Option1(speed).setChecked(true);
    Option2(type).setChecked(true);
    // Set directly, because setValue() emits valueChanged only when the value really changes.
    m_lblInterval->setText(QString::number(interval));
    m_vScroll1->setValue(interval);
    // Any value but 0 shows as ON, and OK stores ON as 1, so a 5 would come back as 1.
    m_option3[state.SoundUse != 0 ? 0 : 1]->setChecked(true);
}

void SettingsDialog::setLabel4(const QString& text)
{
    // Works on a copy, turning each CR LF pair into the single newline that breaks a line in the
    // label.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_label4->setText(shown);
}

void SettingsDialog::Option1_Click(int index)
{
    // A click while a sample is being typed still selects its option, as the button is checked
    // before clicked is sent; the help area just keeps the running sample.
    if (m_previewBusy == 1)
        return;
    if (index >= 0 && index <= 2) {
        // The sample is typed at the clicked speed, on the typing clock; the
        // player may meanwhile choose other options or press OK, which ends
        // the preview with the dialog.
        m_label4->clear();
        // Set before start(), so that the finishing callback, whenever it comes, has the last word
        // on the flag.
        m_previewBusy = 1;
        // Gives 50, 100 and 150 for options 0, 1 and 2.
        const int pause = (index + 1) * 50;
        m_previewShown = 0;
        m_preview.start(
            [this] {
                // Ends the typing once the whole sample stands; an empty sample would end at the
                // first call.
                if (m_previewShown >= kSample.size())
                    return false;
                // The count goes up before it is used, so the first call shows one character. The
                // label is rewritten from the sample's start each time, so hover help that appears
                // midway is replaced at the next character.
                m_label4->setText(kSample.left(++m_previewShown));
                return true;
            },
            [pause] { return pause; }, [this] { m_previewBusy = 0; });
    } else if (index == 3) {
        setLabel4(kFastestText);
    }
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches: the event is passed on afterwards, so the bar still handles its own focus.
    if (watched == m_vScroll1 &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focused = event->type() == QEvent::FocusIn;
        QPalette palette = m_lblInterval->palette();
        // A plain frame is drawn in the WindowText colour, so this recolours both number and
        // border. The normal colour comes from a fresh palette, because the label's own holds the
        // highlight by then.
        palette.setColor(QPalette::WindowText, focused ? palette.color(QPalette::Highlight)
                                                       : QPalette().color(QPalette::WindowText));
        m_lblInterval->setPalette(palette);
        m_lblInterval->setLineWidth(focused ? 2 : 1);
    }
    return PictureWindow::eventFilter(watched, event);
}

void SettingsDialog::keyPressEvent(QKeyEvent* event)
{
    if (m_actions.takeKey(*event)) {
        event->accept();
        return;
    }
    PictureWindow::keyPressEvent(event);
}

// The preview's callbacks hold this dialog and write to its label, so they must not run on after
// it unloads.
void SettingsDialog::onUnload()
{
    // A preview still typing ends with the dialog.
    m_preview.stop();
}

void SettingsDialog::Option2_MouseMove(int index)
{
    if (index == 0)
        setLabel4(QStringLiteral(
            "エンターまたはスペースキーの押下\r\n"
            "もしくはメッセージ右下に表示される▼をクリックして次のメッセージを表示します"));
    else
        setLabel4(QStringLiteral("指定秒数が経過すると次のメッセージを表示します"));
}

void SettingsDialog::Option3_MouseMove(int index)
{
    setLabel4(index == 0 ? QStringLiteral("効果音を再生します")
                         : QStringLiteral("効果音を再生しません"));
}

void SettingsDialog::VScroll1_Change()
{
    // Command1_Click() reads the interval from this caption and not from the bar, so the caption
    // has to follow every change.
    m_lblInterval->setText(QString::number(m_vScroll1->value()));
}

void SettingsDialog::Command1_Click()
{
    GameState& state = m_context.state;
    // Speed 3 is the fallback when none of the first three is checked, just as the mode below is 1
    // unless the first option is checked.
    state.MessageSpeed = m_option1[0]->isChecked()   ? 0
                         : m_option1[1]->isChecked() ? 1
                         : m_option1[2]->isChecked() ? 2
                                                     : 3;
    state.MessageType = m_option2[0]->isChecked() ? 0 : 1;
    // The caption only ever holds a number from 1 to 10 put there by the dialog.
    state.MessageTimer = static_cast<qint16>(m_lblInterval->text().toShort());
    state.SoundUse = m_option3[0]->isChecked() ? 1 : 0;
    // SaveSettings is given the game state and not the controls, so the assignments above must
    // come first.
    SaveSettings(state, m_context.store);
    unload();
}

} // namespace lumieno
