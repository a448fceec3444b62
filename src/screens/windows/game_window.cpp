#include "game_window.h"

#include "name_entry_dialog.h"
#include "platform/display/fonts.h"
#include "platform/host/host.h"
#include "platform/host/message_box.h"
#include "screen_context.h"
#include "screens/actions/press_guard.h"
#include "screens/reader/bookmark_controls.h"
#include "screens/reader/page_feed.h"
#include "screens/reader/reader_controls.h"
#include "screens/reader/resume_offer.h"
#include "screens/reader/sound_volume.h"
#include "screens/reader/view_control.h"
#include "screens/reader/view_frame.h"
#include "screens/reader/view_geometry.h"
#include "screens/widgets/fitted_text.h"
#include "screens/widgets/inert_label.h"
#include "screens/widgets/message_text_view.h"
#include "screens/widgets/screen_assets.h"
#include "screens/widgets/twips.h"
#include "settings_dialog.h"
#include "state/speech_settings.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <utility>

namespace lumieno {

namespace {

constexpr int kSceneBorder = 2;

// The voice's speed or loudness as the menu shows it: "+20", "0", "−20".
QString voiceSettingText(int value)
{
    if (value > 0)
        return QStringLiteral("+%1").arg(value);
    if (value < 0)
        return QStringLiteral("−%1").arg(-value);
    return QStringLiteral("0");
}

} // namespace

GameWindow::GameWindow(ScreenContext& context)
    : Window(context.host), m_context(context), m_runner(makeRunner())
{
    initScreenAssets();
    setWindowTitle(QStringLiteral("ルミエノ"));
    setStandsAlone(true);
    setProgramIcon(*this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The controls stand in the frame's content, which full screen centres.
    m_frame = new ViewFrame(*this, kGameWindowSize);
    buildLayout(m_frame->content());
    m_runner->messages().setChangeHandler([this] { updateMessagePanel(); });
    if (m_context.bookmarks)
        m_bookmarks = std::make_unique<BookmarkControls>(*this, m_context);
    makeReader();
    connect(m_frame, &ViewFrame::laidOut, this, &GameWindow::placeOpenDialog);
    if (m_context.view)
        connect(m_context.view, &ViewControl::scaleChanged, this, &GameWindow::viewScaleChanged);
}

// The reader's controls go first, then the runner, then the views with the
// window's children: the runner's surfaces and message window tell a view
// that is gone nothing, and a view never touches them as it goes.
GameWindow::~GameWindow() = default;

void GameWindow::deleteControls()
{
    const QList<QWidget*> controls =
        m_frame->content().findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls)
        delete control;
}

std::unique_ptr<ChapterRunner> GameWindow::makeRunner()
{
    Stage& stage = *this;
    return std::make_unique<ChapterRunner>(
        ChapterRunner::Parts{m_context.host, m_context.store, m_context.state,
                             m_context.textPixelRatio, m_context.record, &m_history},
        stage);
}

void GameWindow::restart()
{
    // A window opened afresh has read no page to go back to.
    m_history = PageHistory();
    startAfresh();
}

void GameWindow::startAfresh()
{
    // Reading stops, and the dialog it opened goes, as when the window closes.
    m_runner->Unload();
    if (m_dialog)
        m_dialog->unload();
    m_resume.reset();
    m_volume.reset();
    m_pages.reset();
    m_reader.reset();
    deleteControls();
    // What the old runner still has posted does nothing once it is gone. One
    // that waits in an error box (closed just now) is still running: it goes
    // once it has left the box.
    if (m_errorBoxes > 0)
        m_leavingRunners.push_back(std::move(m_runner));
    m_runner = makeRunner();
    setKeyPreview(false);
    buildLayout(m_frame->content());
    m_runner->messages().setChangeHandler([this] { updateMessagePanel(); });
    makeReader();
    // Controls made after the window was shown show only when told to; those
    // the layout hid stay hidden.
    const QList<QWidget*> controls =
        m_frame->content().findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        if (!control->testAttribute(Qt::WA_WState_ExplicitShowHide))
            control->show();
    }
    m_runner->Load();
}

qsizetype GameWindow::pageBefore() const
{
    const ChapterRunner::PageState state = m_runner->pageState();
    return m_history.pageBefore(state == ChapterRunner::PageState::Waiting ||
                                state == ChapterRunner::PageState::Held);
}

bool GameWindow::canGoBackTo(qsizetype index) const
{
    if (index < 0 || index >= m_history.size() || isUnloaded() || m_dialog || m_errorBoxes > 0 ||
        m_runner->isStopped() || m_runner->isReadingToLine())
        return false;
    // The page on screen is no page to go back to.
    return index <= pageBefore();
}

void GameWindow::goBackTo(qsizetype index)
{
    if (!canGoBackTo(index))
        return;
    // On the next turn: what asked (a key, a click on the backlog) goes with
    // the controls the window makes anew.
    host().post(guarded(this, [this, serial = m_history.at(index).logSerial] {
        const qsizetype at = m_history.indexOfLogSerial(serial);
        if (canGoBackTo(at))
            goBackNow(at);
    }));
}

void GameWindow::goBackNow(qsizetype index)
{
    if (m_runner->fileChanged(m_history.at(index))) {
        m_history.forgetChapter(m_history.at(index).chapter());
        auto box =
            std::make_unique<MessageBox>(m_context.host, kChangedText, QStringLiteral("ルミエノ"));
        box->adjustSize();
        box->centreOnScreen();
        openDialog(std::move(box), nullptr);
        return;
    }
    // The backlog keeps the pages up to the one gone back to; the tag of
    // the automatic advance and the text's resolution stay as they were.
    PageLog log = m_runner->messages().pageLog();
    const bool autoTag = m_reader->autoKeyUsed();
    const qreal textRatio = m_runner->messages().textBox().devicePixelRatio();
    const PageSnapshot page = m_history.takeFrom(index);
    log.dropAfter(page.logSerial);
    m_context.state = page.state;
    startAfresh();
    m_reader->setAutoKeyUsed(autoTag);
    m_runner->messages().setPixelRatio(textRatio);
    m_runner->messages().takeLog(log);
    if (!page.isWhole()) {
        readBackTo(page, log);
        return;
    }
    // A failure is told as reading tells it, and the window closes.
    (void)m_runner->returnTo(page);
}

void GameWindow::readBackTo(const PageSnapshot& page, const PageLog& log)
{
    m_runner->readToLine(page.line(), [this, log](const ChapterRunner::LineReached& reached) {
        if (!reached.arrived) {
            showError(reached.report + QStringLiteral("\n\nゲーム画面を閉じます。"));
            closeWindow();
            return;
        }
        // The pages read on the way are those the backlog had.
        m_runner->messages().takeLog(log);
    });
}

void GameWindow::makeReader()
{
    m_reader = std::make_unique<ReaderControls>(*this, m_frame->content(), *m_runner);
    // The settings the reader asks for with a click on the scene (those the
    // story opens after the prologue are guarded against presses meant for
    // the page).
    m_reader->actions().offer(ReaderAction::Settings, [this](const ActionInput&) {
        m_readerAsksSettings = true;
        m_runner->sceneClicked();
        m_readerAsksSettings = false;
    });
    // Back to the title, as the close box: from the reader's menu.
    m_reader->actions().offer(ReaderAction::BackToTitle, [this](const ActionInput&) { unload(); });
    m_volume = std::make_unique<SoundVolume>(host(), m_context.store, m_reader->indicator());
    m_volume->offerActions(m_reader->actions());
    m_reader->menu().showValue(MenuRow::Volume, [this] { return m_volume->shown(); });
    m_reader->actions().offer(
        ReaderAction::BackPage, [this](const ActionInput&) { goBackTo(pageBefore()); },
        [this] { return canGoBackTo(pageBefore()); });
    m_reader->setPagesToGoBackTo(
        [this](qint64 serial) { return canGoBackTo(m_history.indexOfLogSerial(serial)); },
        [this](qint64 serial) { goBackTo(m_history.indexOfLogSerial(serial)); });
    m_pages = std::make_unique<PageFeed>(*this, *m_runner, m_context.store);
    m_reader->setReadAloudKey([this] { m_pages->toggleReadAloud(); },
                              [this] { return m_pages->readAloud().isOn(); });
    if (m_bookmarks)
        m_bookmarks->offerOn(m_reader->actions());
    offerMenuSettings();
}

void GameWindow::offerMenuSettings()
{
    ReaderMenu& menu = m_reader->menu();
    ReadAloud& voice = m_pages->readAloud();
    const auto step = [&voice](bool rate, int by) {
        return [&voice, rate, by] {
            if (rate)
                voice.setRate(voice.rate() + by);
            else
                voice.setVolume(voice.volume() + by);
        };
    };
    const auto below = [&voice](bool rate, int limit) {
        return [&voice, rate, limit] { return (rate ? voice.rate() : voice.volume()) < limit; };
    };
    const auto above = [&voice](bool rate, int limit) {
        return [&voice, rate, limit] { return (rate ? voice.rate() : voice.volume()) > limit; };
    };
    constexpr int kStep = kVoiceSettingStep;
    constexpr int kLimit = kVoiceSettingLimit;
    menu.offerSetting(MenuSetting::VoiceSlower, {step(true, -kStep), above(true, -kLimit)});
    menu.offerSetting(MenuSetting::VoiceFaster, {step(true, kStep), below(true, kLimit)});
    menu.offerSetting(MenuSetting::VoiceQuieter, {step(false, -kStep), above(false, -kLimit)});
    menu.offerSetting(MenuSetting::VoiceLouder, {step(false, kStep), below(false, kLimit)});
    menu.showValue(MenuRow::VoiceRate, [&voice] { return voiceSettingText(voice.rate()); });
    menu.showValue(MenuRow::VoiceVolume, [&voice] { return voiceSettingText(voice.volume()); });
    PageClipboard& clipboard = m_pages->clipboard();
    menu.offerSetting(MenuSetting::CopyPages, {[&clipboard] { clipboard.setOn(!clipboard.isOn()); },
                                               {},
                                               [&clipboard] { return clipboard.isOn(); }});
}

void GameWindow::buildLayout(QWidget& content)
{
    // The scene: a sunken frame whose interior shows the 600 x 400 picture from
    // its top left, cut at the interior's edges.
    auto* sceneFrame = new QFrame(&content);
    sceneFrame->setGeometry(twipsRect(0, 0, 9060, 6000));
    sceneFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    sceneFrame->setLineWidth(kSceneBorder);
    m_main = new SurfaceView(m_runner->scene().main(), sceneFrame);
    m_main->setGeometry(
        sceneFrame->rect().adjusted(kSceneBorder, kSceneBorder, -kSceneBorder, -kSceneBorder));
    connect(m_main, &SurfaceView::clicked, this, [this] { click(ClickRegion::Scene); });
    // A right click anywhere on the window's scene or message panel: the
    // reader's menu.
    const auto rightClick = [this](ClickRegion region) {
        return [this, region] { click(region, Qt::RightButton); };
    };
    connect(m_main, &SurfaceView::rightClicked, this, rightClick(ClickRegion::Scene));

    m_lblChapter = new InertLabel(m_main);
    m_lblChapter->setGeometry(twipsRect(2880, 2520, 3135, 495));
    m_lblChapter->setAlignment(Qt::AlignCenter);
    m_lblChapter->setFont(proportionalGothic(pointsToPixels(18), true));
    setTextColour(*m_lblChapter, Qt::white);
    m_lblChapter->hide();
    connect(m_lblChapter, &InertLabel::rightClicked, this, rightClick(ClickRegion::Scene));

    m_huki = new InertLabel(m_main);
    m_huki->setGeometry(twipsRect(720, 5460, 480, 480));
    m_huki->setPixmap(artPixmap(QStringLiteral("balloon.png")));
    m_huki->hide();
    connect(m_huki, &InertLabel::rightClicked, this, rightClick(ClickRegion::Scene));

    // The message panel.
    auto* label2 = new InertLabel(&content);
    label2->setGeometry(twipsRect(0, 6000, 9060, 1815));
    label2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label2->setLineWidth(2);
    setBackgroundColour(*label2, Qt::white);
    connect(label2, &InertLabel::rightClicked, this, rightClick(ClickRegion::Text));

    auto* msg0 = new InertLabel(&content);
    m_msg0 = msg0;
    m_msg0->setGeometry(twipsRect(120, 6120, 2535, 375));
    m_msg0->setFont(proportionalGothic(pointsToPixels(14.25), true));
    m_msg0->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundColour(*m_msg0, Qt::white);
    setTextColour(*m_msg0, Qt::black);

    m_msg1 = new MessageTextView(m_runner->messages(), &content);
    m_msg1->setGeometry(twipsRect(120, 6480, 8535, 1215));
    // A click on the text or the name moves on, or ends the typing.
    connect(msg0, &InertLabel::clicked, this, [this] { click(ClickRegion::Text); });
    connect(m_msg1, &SurfaceView::clicked, this, [this] { click(ClickRegion::Text); });
    connect(msg0, &InertLabel::rightClicked, this, rightClick(ClickRegion::Text));
    connect(m_msg1, &SurfaceView::rightClicked, this, rightClick(ClickRegion::Text));

    m_lblNext = new InertLabel(QStringLiteral("▼"), &content);
    m_lblNext->setFont(proportionalGothic(pointsToPixels(12), true));
    setTextColour(*m_lblNext, QColor(kMarkerColour));
    m_lblNext->setGeometry(twipsRect(8700, 7500, 255, 240));
    m_lblNext->setCursor(Qt::PointingHandCursor);
    m_lblNext->hide();
    connect(m_lblNext, &InertLabel::clicked, this, [this] { click(ClickRegion::NextMarker); });
    connect(m_lblNext, &InertLabel::rightClicked, this, rightClick(ClickRegion::NextMarker));

    // The ending panel over the text box.
    m_picEnd = new QWidget(&content);
    m_picEnd->setGeometry(twipsRect(3240, 6480, 2775, 855));
    setBackgroundColour(*m_picEnd, Qt::white);
    m_label3 = new QLabel(QStringLiteral("Fin."), m_picEnd);
    m_label3->setGeometry(twipsRect(1080, 0, 525, 315));
    m_label3->setFont(proportionalGothic(pointsToPixels(15.75), true));
    setTextColour(*m_label3, Qt::black);
    m_label1 = new QLabel(QStringLiteral("Thank you for your playing."), m_picEnd);
    m_label1->setGeometry(twipsRect(0, 480, 2715, 240));
    m_label1->setFont(proportionalGothic(pointsToPixels(12)));
    setTextColour(*m_label1, Qt::black);
    // Both were laid out for a narrower face than ours.
    fitToBox(*m_label3);
    fitToBox(*m_label1);
    m_picEnd->hide();

    m_command1 = new QPushButton(QStringLiteral("Command1"), &content);
    m_command1->setGeometry(twipsRect(1680, 4560, 1095, 375));
    m_command1->hide();
    connect(m_command1, &QPushButton::clicked, this, [this] { m_runner->Advance(); });
}

void GameWindow::onLoad()
{
    centreOnScreen();
    if (const std::optional<int> line = std::exchange(m_context.startAtLine, std::nullopt)) {
        // A page chosen before the window opened (a bookmark).
        readToPage(*line);
    } else {
        // On the chapter of the place kept, the reader is asked first.
        m_resume = ResumeOffer::make(*this, m_context);
        if (!m_resume)
            m_runner->Load();
    }
    if (m_context.view)
        m_context.view->attachGameWindow(*m_frame);
}

void GameWindow::readToPage(int line)
{
    m_runner->readToLine(line, [this](const ChapterRunner::LineReached& outcome) {
        if (outcome.arrived)
            return;
        // The scenario matched, but something it needs did not: told as
        // reading tells it, and the window closes.
        showError(outcome.report + QStringLiteral("\n\nゲーム画面を閉じます。"));
        closeWindow();
    });
}

void GameWindow::onUnload()
{
    // Closing the game window stops reading for good, and takes the dialog a
    // command opened with it.
    m_runner->Unload();
    if (m_dialog)
        m_dialog->unload();
    if (m_context.view)
        m_context.view->detachGameWindow();
}

void GameWindow::viewScaleChanged()
{
    m_runner->messages().setPixelRatio(devicePixelRatioF());
    placeOpenDialog();
    // A window manager moves the window a moment later.
    m_frame->expectMove();
}

void GameWindow::onKeyDown(int& keyCode, Qt::KeyboardModifiers)
{
    // Enter and Space at a waiting page are the reader's next page, which
    // hands them on to the story's KeyDown; so does every other key.
    if (!m_reader->actions().takePreviewKey(keyCode))
        m_runner->KeyDown(keyCode);
}

void GameWindow::click(ClickRegion region, Qt::MouseButton button)
{
    m_reader->actions().takeClick(region, button);
}

void GameWindow::updateMessagePanel()
{
    const MessageWindow& messages = m_runner->messages();
    m_msg0->setText(messages.name());
    m_huki->move(messages.balloonLeft(), m_huki->y());
    m_huki->setVisible(messages.balloonVisible());
}

void GameWindow::setNextMarkerVisible(bool visible)
{
    m_lblNext->setVisible(visible);
}

void GameWindow::setKeyPreview(bool on)
{
    Window::setKeyPreview(on);
}

void GameWindow::showChapterTitle(const QString& caption)
{
    m_lblChapter->setText(caption);
    fitToBox(*m_lblChapter);
    m_lblChapter->show();
}

void GameWindow::hideChapterTitle()
{
    m_lblChapter->hide();
}

void GameWindow::openDialog(std::unique_ptr<Window> dialog, std::function<void()> closed,
                            bool guardPresses)
{
    m_closedDialog.reset();
    m_ownDialog = std::move(dialog);
    Window& shown = *m_ownDialog;
    m_dialog = &shown;
    if (guardPresses)
        new PressGuard(shown);
    shown.load();
    host().openModal(shown, [this, closed = std::move(closed)] {
        // The dialog is still in its own handler: it is kept until later.
        m_dialog = nullptr;
        m_closedDialog = std::move(m_ownDialog);
        if (closed)
            closed();
        // The settings dialog may have changed the automatic advance.
        m_reader->readingChanged();
    });
}

void GameWindow::askCharacterName(const QString& prompt, const QString& defaultName,
                                  std::function<void()> closed)
{
    auto dialog = std::make_unique<NameEntryDialog>(m_context);
    dialog->Label4().setText(prompt);
    dialog->Text1().setText(defaultName);
    placeNameDialog(*dialog);
    // The dialog guards itself.
    openDialog(std::move(dialog), std::move(closed), false);
}

void GameWindow::placeNameDialog(NameEntryDialog& dialog) const
{
    if (m_frame->isFullScreen()) {
        // Full screen, it stands centred over the window's content.
        const QWidget& content = m_frame->content();
        const QPoint centre = content.mapToGlobal(content.rect().center());
        const QSize size = dialog.frameGeometry().size();
        dialog.move(centre - QPoint(size.width() / 2, size.height() / 2));
        return;
    }
    // Over the lower part of the game window: its row 6500 twips down (the
    // board of kana above it), 1600 across.
    const QPoint origin = frameGeometry().topLeft();
    const float top = static_cast<float>(origin.y() - dialog.rowTop()) + 6500.0f / kTwipsPerPixel;
    const float left = static_cast<float>(origin.x()) + 1600.0f / kTwipsPerPixel;
    dialog.move(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)));
}

void GameWindow::placeOpenDialog()
{
    // The name dialog keeps its place over the window when the view changes;
    // the others stand centred on the screen, as they came up.
    if (!m_dialog)
        return;
    if (auto* name = qobject_cast<NameEntryDialog*>(m_dialog))
        placeNameDialog(*name);
    else
        m_dialog->centreOnScreen();
}

void GameWindow::showSettingsDialog(std::function<void()> closed)
{
    openDialog(std::make_unique<SettingsDialog>(m_context), std::move(closed),
               !m_readerAsksSettings);
}

void GameWindow::showEndingPanel()
{
    m_picEnd->show();
    m_picEnd->raise();
}

bool GameWindow::showError(const QString& message)
{
    MessageBox box(host(), message, QStringLiteral("ルミエノ"));
    new PressGuard(box);
    box.adjustSize();
    box.centreOnScreen();
    m_dialog = &box;
    const ChapterRunner* const teller = m_runner.get();
    ++m_errorBoxes;
    box.showModal();
    --m_errorBoxes;
    if (m_dialog == &box)
        m_dialog = nullptr;
    // The runners that left their boxes go on the next turn, once they have
    // returned from here.
    if (m_errorBoxes == 0 && !m_leavingRunners.empty()) {
        host().post(guarded(this, [this] {
            if (m_errorBoxes == 0)
                m_leavingRunners.clear();
        }));
    }
    return m_runner.get() == teller;
}

void GameWindow::closeWindow()
{
    unload();
}

} // namespace lumieno
