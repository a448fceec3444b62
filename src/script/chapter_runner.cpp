#include "chapter_runner.h"

#include "lines_check.h"
#include "page_history.h"
#include "platform/host/host.h"
#include "platform/host/timer.h"
#include "platform/text/elide.h"
#include "scenario_path.h"
#include "stage.h"
#include "state/game_state.h"
#include "state/reading_record.h"
#include "state/reading_settings.h"

#include <algorithm>
#include <utility>

namespace lumieno {

namespace {

std::unique_ptr<PausableTimer> pausableTimer(Host& host)
{
    return std::make_unique<PausableTimer>(host, host.createTimer());
}

} // namespace

ChapterRunner::ChapterRunner(Parts parts, Stage& stage)
    : m_parts(parts), m_stage(stage), m_messages(parts.host, parts.state, parts.textPixelRatio),
      m_scene(parts.state, m_messages, parts.host.programFolder()),
      m_tmStart(pausableTimer(parts.host)), m_tmNext(pausableTimer(parts.host)),
      m_autoPause(pausableTimer(parts.host).release()),
      m_tmAuto(std::make_unique<HeldTimer>(std::unique_ptr<Timer>(m_autoPause))),
      m_tmWait(pausableTimer(parts.host)), m_tmSkip(parts.host.createTimer()),
      m_tmProgress(parts.host.createTimer()),
      m_interpreter({parts.host, parts.state, m_scene, m_messages, stage, *m_tmWait, *m_tmAuto})
{
    if (parts.record) {
        m_digest.emplace();
        m_skipsUnreadSetting = readSkipUnread(parts.store);
    }
    m_interpreter.setPageHandler([this](PageEvent::Moment moment, const QString& text, bool waits) {
        const bool waitsNow = moment == PageEvent::Moment::TypedOut && waits;
        if (waitsNow) {
            m_pageWaits = true;
            m_waitingText = text;
        }
        if (m_seek && moment == PageEvent::Moment::TypedOut)
            arrive();
        recordPage(moment, waits);
        if (waitsNow)
            keepPage();
        m_pageListeners.tell(PageEvent{moment, m_fileName, m_reader.lineNumber(), text, waits});
    });
    m_interpreter.setPaceHandler([this](ReadingPace pace) { m_paceListeners.tell(pace); });
    // A line that went on by itself resumes reading, or leaves it stopped.
    m_interpreter.setResumeHandler([this](qint16 result) {
        if (m_stopped)
            return;
        if (result != 0)
            pageWaits();
        else if (m_readingHeld)
            m_readPending = true;
        else
            readOn();
    });

    m_tmStart->setInterval(100);
    m_tmNext->setInterval(1000);
    // Each timer is used as a one-shot: its handler first turns it off.
    m_tmStart->setHandler([this] {
        m_tmStart->setEnabled(false);
        OpenChapter(m_parts.state.CurrentChapter);
    });
    m_tmNext->setHandler([this] {
        m_tmNext->setEnabled(false);
        OpenChapter(m_parts.state.CurrentChapter);
    });
    m_tmAuto->setHandler([this] {
        m_tmAuto->setEnabled(false);
        Advance();
    });
    m_tmWait->setHandler([this] {
        m_tmWait->setEnabled(false);
        Advance();
    });
    m_tmProgress->setHandler([this] {
        m_tmProgress->setInterval(kProgressMs);
        if (!m_seek || !m_onProgress)
            return;
        const qint64 percent = 100LL * m_reader.lineNumber() / std::max(1, m_seek->line);
        m_onProgress(static_cast<int>(std::clamp<qint64>(percent, 0, 99)));
    });
    m_tmSkip->setInterval(kSkipPageMs);
    m_tmSkip->setHandler([this] {
        m_tmSkip->setEnabled(false);
        if (m_pageWaits)
            Advance();
    });
}

ChapterRunner::~ChapterRunner() = default;

int ChapterRunner::autoInterval() const
{
    // The settings dialog offers 1 to 10 seconds; a hand-edited store cannot
    // push the interval outside what a 16-bit millisecond count holds.
    return std::clamp<int>(m_parts.state.MessageTimer, kTimerRange.low, kMaxTimerSeconds) * 1000;
}

void ChapterRunner::Load()
{
    m_tmStart->setEnabled(true);
    m_tmAuto->setInterval(autoInterval());
}

void ChapterRunner::OpenChapter(qint16 chapter)
{
    if (m_stopped)
        return;
    m_fileName = scenarioName(chapter);
    if (m_digest)
        m_digest->reset();
    if (const Status opened = m_reader.open(scenarioPath(m_parts.host.programFolder(), chapter));
        !opened) {
        fail(opened.error(), QString(), 0);
        return;
    }
    if (!checkPagesRead(chapter))
        Advance();
}

bool ChapterRunner::checkPagesRead(qint16 chapter)
{
    if (!m_parts.record)
        return false;
    const ReadPages::Marks& marks = m_parts.record->pages().marks(chapter);
    if (marks.empty())
        return false;
    std::vector<LinesCheck::Mark> kept;
    kept.reserve(marks.size());
    for (const ReadPages::Mark& mark : marks)
        kept.push_back({mark.line, mark.digestView().toByteArray()});
    m_pagesCheck = std::make_unique<LinesCheck>(
        m_parts.host, scenarioPath(m_parts.host.programFolder(), chapter), std::move(kept),
        [this, chapter](const LinesCheck::Outcome& outcome) {
            m_pagesCheck.reset();
            if (m_stopped)
                return;
            // A page read stays read only as far as the lines it was read
            // on are still there.
            m_parts.record->keepMarked(chapter, outcome.matched);
            Advance();
        });
    return true;
}

void ChapterRunner::setPace(ReadingPace pace)
{
    // Reading to a line keeps its own pace until the page is there; held,
    // reading keeps the pace it has.
    if (m_stopped || m_seek || m_readingHeld)
        return;
    // A page typed for the first time is not skipped.
    if (pace == ReadingPace::Skip && !skipsUnread() && m_messages.isTyping() && isUnreadPage())
        return;
    applyPace(pace);
}

void ChapterRunner::applyPace(ReadingPace pace)
{
    m_interpreter.setPace(pace);
    if (pace == ReadingPace::Normal) {
        m_tmSkip->setEnabled(false);
        // A page skipping stopped on stays for the reader to read.
        if (m_pageWaits)
            keepPlace(true);
        return;
    }
    // A timed wait ends at once, and a page that waits moves on.
    if (m_tmWait->isEnabled()) {
        m_tmWait->setEnabled(false);
        m_parts.host.post(m_posted, [this] { Advance(); });
    } else if (m_pageWaits) {
        pageWaits();
    }
}

void ChapterRunner::pageWaits()
{
    if (m_pageHeld)
        return;
    switch (m_interpreter.pace()) {
    case ReadingPace::Normal:
        return;
    case ReadingPace::Skip:
        m_tmSkip->setEnabled(true);
        return;
    case ReadingPace::AtOnce:
        m_parts.host.post(m_posted, [this] {
            if (m_pageWaits && m_interpreter.pace() == ReadingPace::AtOnce)
                Advance();
        });
        return;
    }
}

void ChapterRunner::stopSkipping()
{
    if (m_interpreter.pace() == ReadingPace::Skip)
        setPace(ReadingPace::Normal);
}

void ChapterRunner::Advance()
{
    if (m_stopped)
        return;
    letGoOfCountdown();
    m_tmAuto->setEnabled(false);
    m_tmSkip->setEnabled(false);
    m_messages.clear();
    m_pageWaits = false;
    m_stage.setNextMarkerVisible(false);
    m_stage.setKeyPreview(false);
    m_messages.setBalloonVisible(false);
    // The cleared message window is painted before the first line is read.
    readOnNextTurn();
}

void ChapterRunner::readOnNextTurn()
{
    m_parts.host.post(m_posted, [this] {
        if (m_stopped)
            return;
        if (m_readingHeld)
            m_readPending = true;
        else
            readOn();
    });
}

void ChapterRunner::readOn()
{
    // The slice is the host's time: on simulated time only the count ends
    // it, so what a test sees does not hang on the speed of the machine.
    const qint64 sliceEnd = m_parts.host.now() + kSliceMs;
    int lines = 0;
    while (!m_stopped) {
        if (++lines > kSliceLines || m_parts.host.now() >= sliceEnd) {
            readOnNextTurn();
            return;
        }
        if (!m_reader.isOpen() || m_reader.atEnd()) {
            m_reader.close();
            if (m_seek)
                failToReach();
            else
                endOfChapter();
            return;
        }
        const QString line = m_reader.readLine();
        if (m_digest)
            m_digest->addLine(line);
        if (m_seek && m_seek->unseen && m_reader.lineNumber() >= m_seek->line) {
            if (const Status drawn = seeLines(); !drawn) {
                fail(drawn.error(), line, m_reader.lineNumber());
                return;
            }
        }
        const LineOutcome outcome = m_interpreter.ExecuteLine(line);
        if (m_stopped)
            return;
        if (!outcome) {
            fail(outcome.error(), line, m_reader.lineNumber());
            return;
        }
        if (!outcome->notice.isEmpty()) {
            tell(outcome->notice, line, m_reader.lineNumber());
            if (m_stopped)
                return;
        }
        switch (outcome->flow) {
        case LineStep::Flow::ReadOn:
            continue;
        case LineStep::Flow::Yield:
            readOnNextTurn();
            return;
        case LineStep::Flow::Stop:
        case LineStep::Flow::Await:
            return;
        }
    }
}

bool ChapterRunner::isUnreadPage() const
{
    return m_parts.record &&
           !m_parts.record->isRead(m_parts.state.CurrentChapter, m_reader.lineNumber());
}

void ChapterRunner::recordPage(PageEvent::Moment moment, bool waits)
{
    ReadingRecord* record = m_parts.record;
    if (!record || m_seek || m_stopped)
        return;
    const ReadingPace pace = m_interpreter.pace();
    if (moment == PageEvent::Moment::Started) {
        // Skipping stops before a page never read, which is then typed as
        // usual.
        if (pace == ReadingPace::Skip && !skipsUnread() && isUnreadPage())
            setPace(ReadingPace::Normal);
        return;
    }
    // Typed out whole: read, when the reader was given the time to read it;
    // a page that waits is the reader's place, whatever the pace.
    const bool read = pace == ReadingPace::Normal;
    if (waits)
        keepPlace(read);
    else if (read)
        record->pageRead(m_parts.state.CurrentChapter, m_reader.lineNumber(), m_digest->digest());
}

void ChapterRunner::keepPlace(bool read)
{
    if (!m_parts.record)
        return;
    if (const std::optional<ReadingPlace> place = placeOfPage())
        m_parts.record->pageWaits(*place, read);
}

std::optional<ReadingPlace> ChapterRunner::placeOfPage() const
{
    if (m_stopped || m_seek || !m_pageWaits || !m_digest)
        return std::nullopt;
    return ReadingPlace::at(m_parts.state, m_reader.lineNumber(), m_digest->digest());
}

void ChapterRunner::keepPage()
{
    if (!m_parts.history || m_seek || m_stopped)
        return;
    if (std::optional<PageSnapshot> page = pageSnapshot())
        m_parts.history->add(std::move(*page));
}

std::optional<PageSnapshot> ChapterRunner::pageSnapshot() const
{
    if (m_stopped || m_seek || !m_pageWaits)
        return std::nullopt;
    PageSnapshot page;
    page.state = m_parts.state;
    page.text = m_waitingText;
    page.at = m_reader.position();
    page.file = m_reader.stamp();
    page.lines = m_digest;
    if (const SceneMakeup* made = m_scene.made())
        page.scene = *made;
    page.messages = m_messages.content();
    page.title = m_interpreter.chapterTitle();
    page.logSerial = m_messages.pageLog().newestSerial();
    return page;
}

bool ChapterRunner::fileChanged(const PageSnapshot& page) const
{
    const std::optional<FileStamp> now =
        stampOf(scenarioPath(m_parts.host.programFolder(), page.chapter()));
    return !now || !page.file || *now != *page.file;
}

Status ChapterRunner::returnTo(const PageSnapshot& page)
{
    if (m_stopped || m_seek || !page.isWhole())
        return failure(Failure::Reason::Invalid, QStringLiteral("このページは描き直せません"));
    // The file is opened where the page left it before anything changes.
    const QString path = scenarioPath(m_parts.host.programFolder(), page.chapter());
    if (Status opened = m_reader.open(path); !opened)
        return opened;
    if (!m_reader.stamp() || !page.file || *m_reader.stamp() != *page.file) {
        m_reader.close();
        return failure(Failure::Reason::Invalid,
                       QStringLiteral("シナリオファイルが読んだ後で変わりました: %1")
                           .arg(scenarioName(page.chapter())));
    }
    if (Status resumed = m_reader.resumeAt(page.at); !resumed) {
        m_reader.close();
        return resumed;
    }
    m_tmStart->setEnabled(false);
    m_parts.state = page.state;
    m_fileName = scenarioName(page.chapter());
    m_tmAuto->setInterval(autoInterval());
    if (m_digest)
        m_digest = page.lines.value_or(LineDigest());
    m_interpreter.restoreChapterTitle(page.title);
    m_messages.show(*page.messages);
    if (Status drawn = m_scene.restore(*page.scene); !drawn) {
        fail(drawn.error(), QString(), 0);
        return drawn;
    }
    // The page waits, as it did once typed out.
    m_pageWaits = true;
    m_waitingText = page.text;
    m_stage.setNextMarkerVisible(true);
    m_stage.setKeyPreview(true);
    if (m_parts.state.MessageType == 1)
        m_tmAuto->setEnabled(true);
    keepPlace(true);
    keepPage();
    for (const PageEvent::Moment moment : {PageEvent::Moment::Started, PageEvent::Moment::TypedOut})
        m_pageListeners.tell(PageEvent{moment, m_fileName, m_reader.lineNumber(), page.text, true});
    return {};
}

void ChapterRunner::readToLine(int line, std::function<void(const LineReached&)> done)
{
    if (m_stopped)
        return;
    // What the window's Load and the start timer would do, the chapter
    // opened now.
    m_tmStart->setEnabled(false);
    m_tmAuto->setInterval(autoInterval());
    m_seek = Seek{line, std::move(done), true};
    applyPace(ReadingPace::AtOnce);
    m_interpreter.setUnseen(true);
    m_scene.beginUnseen();
    m_tmProgress->setInterval(kSlowReadingMs);
    m_tmProgress->setEnabled(true);
    OpenChapter(m_parts.state.CurrentChapter);
}

Status ChapterRunner::seeLines()
{
    // What the lines read unseen made of the scene and the window is drawn
    // once, now.
    m_seek->unseen = false;
    m_interpreter.setUnseen(false);
    return m_scene.endUnseen();
}

void ChapterRunner::arrive()
{
    if (m_reader.lineNumber() < m_seek->line)
        return;
    const Seek seek = std::move(*m_seek);
    m_seek.reset();
    m_tmProgress->setEnabled(false);
    applyPace(ReadingPace::Normal);
    if (seek.done)
        seek.done({true, m_reader.lineNumber(), {}});
}

void ChapterRunner::failToReach()
{
    // The next chapter is not read: the line asked for is in this one.
    fail(QStringLiteral("%1 行目以降にページがありません").arg(m_seek->line), QString(), 0);
}

void ChapterRunner::endOfChapter()
{
    GameState& state = m_parts.state;
    if (state.CurrentChapter == 5) {
        writeStoredProgress(m_parts.store, 5);
        dropPlace();
        stopSkipping();
        m_stage.showEndingPanel();
        return;
    }
    const qint16 stored = readStoredProgress(m_parts.store);
    // A replay closes on an earlier chapter, unless this window read past
    // its end before and has come back to it.
    const bool readPastBefore = m_parts.history && m_parts.history->hasEnded(state.CurrentChapter);
    if (state.ReplayMode == 1 && state.CurrentChapter < stored && !readPastBefore) {
        dropPlace();
        m_stage.closeWindow();
        return;
    }
    if (state.CurrentChapter == 0) {
        // The interval of the automatic advance is not set again here: a new
        // interval takes effect at the next scene click or game window.
        stopSkipping();
        m_stage.showSettingsDialog([this] {
            if (!m_stopped)
                nextChapter();
        });
        return;
    }
    nextChapter();
}

void ChapterRunner::nextChapter()
{
    GameState& state = m_parts.state;
    // Read past before, the chapter's end stores no less than is stored: a
    // reader who went back never loses progress.
    qint16 progress = static_cast<qint16>(state.CurrentChapter + 1);
    if (m_parts.history) {
        if (m_parts.history->hasEnded(state.CurrentChapter))
            progress = std::max(progress, readStoredProgress(m_parts.store));
        m_parts.history->chapterEnded(state.CurrentChapter);
    }
    state.CurrentChapter = static_cast<qint16>(state.CurrentChapter + 1);
    saveProgressAndSettings(state, m_parts.store, progress);
    dropPlace();
    m_tmNext->setEnabled(true);
}

void ChapterRunner::dropPlace()
{
    // The chapter's end is stored: no place in it is kept any more.
    if (m_parts.record)
        m_parts.record->dropPlace();
}

void ChapterRunner::KeyDown(int& keyCode)
{
    if (m_stopped || m_seek) {
        keyCode = 0;
        return;
    }
    if (m_pageWaits) {
        if (keyCode == 32 || keyCode == 13) {
            if (!m_pageHeld && !m_readingHeld)
                Advance();
            // The key has done its work. Passed on, the windowing system may
            // hand the very same press to the window again once a dialog that
            // reading opened meanwhile has closed, and it would skip a page.
            keyCode = 0;
        }
        return;
    }
    keyCode = 0;
}

void ChapterRunner::nextMarkerClicked()
{
    if (!m_stopped && !m_seek && !m_pageHeld && !m_readingHeld && m_pageWaits)
        Advance();
}

bool ChapterRunner::holdAutoAdvance()
{
    const bool wasRunning = m_tmAuto->isEnabled();
    m_tmAuto->setEnabled(false);
    return wasRunning;
}

void ChapterRunner::resumeAutoAdvance(bool wasRunning)
{
    if (m_parts.state.MessageType == 1 && (m_pageWaits || wasRunning))
        m_tmAuto->setEnabled(true);
}

void ChapterRunner::sceneClicked()
{
    if (m_stopped || m_seek || m_readingHeld)
        return;
    stopSkipping();
    const bool wasRunning = holdAutoAdvance();
    // A page being typed holds while the dialog is open.
    m_messages.holdTyping();
    m_stage.showSettingsDialog([this, wasRunning] {
        if (m_stopped)
            return;
        m_messages.releaseTyping();
        m_tmAuto->setInterval(autoInterval());
        resumeAutoAdvance(wasRunning);
    });
}

void ChapterRunner::messagePanelClicked()
{
    if (m_stopped || m_seek || m_pageHeld || m_readingHeld)
        return;
    if (m_pageWaits)
        Advance();
    else if (m_messages.isTyping())
        m_messages.typeRestAtOnce();
}

bool ChapterRunner::holdPage()
{
    if (m_stopped || m_seek || m_pageHeld || m_readingHeld || !m_pageWaits)
        return false;
    stopSkipping();
    m_pageHeld = true;
    m_autoWasRunning = holdAutoAdvance();
    return true;
}

void ChapterRunner::releasePage()
{
    if (!m_pageHeld)
        return;
    m_pageHeld = false;
    if (m_stopped)
        return;
    resumeAutoAdvance(m_autoWasRunning);
    if (m_pageWaits)
        pageWaits();
}

ChapterRunner::PageState ChapterRunner::pageState() const
{
    if (m_stopped)
        return PageState::None;
    if (m_pageWaits)
        return m_pageHeld ? PageState::Held : PageState::Waiting;
    return m_messages.isTyping() ? PageState::Typing : PageState::None;
}

bool ChapterRunner::isWaitingForPlayer() const
{
    return !m_stopped && !m_pageHeld && m_pageWaits;
}

bool ChapterRunner::isAutoAdvance() const
{
    return m_parts.state.MessageType == 1;
}

void ChapterRunner::setAutoAdvance(bool on)
{
    // Reading to a line takes none of the reader's keys.
    if (m_stopped || isReadingToLine())
        return;
    m_parts.state.MessageType = on ? 1 : 0;
    SaveSettings(m_parts.state, m_parts.store);
    // A held page starts the countdown when it is let go.
    if (!on)
        m_tmAuto->setEnabled(false);
    else if (!m_pageHeld)
        resumeAutoAdvance(false);
}

void ChapterRunner::holdCountdown(std::function<void()> gone)
{
    m_countdownGone = std::move(gone);
    m_tmAuto->setHeld(true);
}

void ChapterRunner::releaseCountdown()
{
    m_countdownGone = {};
    m_tmAuto->setHeld(false);
}

bool ChapterRunner::holdReading()
{
    if (m_stopped || m_seek || m_readingHeld)
        return false;
    stopSkipping();
    m_readingHeld = true;
    pauseReading(true);
    return true;
}

void ChapterRunner::releaseReading()
{
    if (!m_readingHeld)
        return;
    m_readingHeld = false;
    if (m_stopped)
        return;
    pauseReading(false);
    if (std::exchange(m_readPending, false))
        readOnNextTurn();
}

void ChapterRunner::pauseReading(bool paused)
{
    for (PausableTimer* timer : {m_tmStart.get(), m_tmNext.get(), m_autoPause, m_tmWait.get()})
        timer->setPaused(paused);
    m_interpreter.setHeld(paused);
    if (paused)
        m_messages.holdTyping();
    else
        m_messages.releaseTyping();
}

void ChapterRunner::letGoOfCountdown()
{
    if (!m_tmAuto->isHeld())
        return;
    const std::function<void()> gone = std::exchange(m_countdownGone, {});
    m_tmAuto->setHeld(false);
    if (gone)
        gone();
}

void ChapterRunner::Unload()
{
    // Reading ends here whatever it was doing: every timer stops, typing and
    // a waiting sound end, and whatever was to resume reading finds it
    // stopped.
    m_stopped = true;
    m_interpreter.stop();
    m_tmStart->setEnabled(false);
    m_tmNext->setEnabled(false);
    m_tmAuto->setEnabled(false);
    m_tmWait->setEnabled(false);
    m_tmSkip->setEnabled(false);
    m_tmProgress->setEnabled(false);
    m_seek.reset();
    m_pagesCheck.reset();
    m_reader.close();
    letGoOfCountdown();
}

QString ChapterRunner::report(const QString& heading, const QString& what, const QString& line,
                              int lineNumber) const
{
    // The line and whatever of it the reason quotes are cut short, so the
    // file, the line number and the reason always stand in the box.
    QString text = heading + QStringLiteral("\n\nファイル: %1\n").arg(m_fileName);
    if (lineNumber > 0) {
        text += QStringLiteral("行番号: %1\n").arg(lineNumber);
        text += QStringLiteral("行: %1\n").arg(elided(line));
    }
    return text + QStringLiteral("エラー: %1").arg(elided(what, 2 * kQuotedCharacters));
}

void ChapterRunner::fail(const QString& what, const QString& line, int lineNumber)
{
    // Reading stops for good before the player is told; the failed chapter
    // stores nothing. The scene shows what was read.
    stopSkipping();
    std::function<void(const LineReached&)> reached;
    if (m_seek) {
        reached = std::move(m_seek->done);
        // The failure told is the one that stopped reading, whatever drawing
        // the scene read so far comes to.
        (void)seeLines();
    }
    Unload();
    const QString text =
        report(QStringLiteral("シナリオにエラーがあります。"), what, line, lineNumber);
    if (reached) {
        reached({false, 0, text});
        return;
    }
    if (m_onFailure) {
        m_onFailure(text);
        return;
    }
    // A window that started afresh meanwhile reads on without this runner.
    if (m_stage.showError(text + QStringLiteral("\n\nゲーム画面を閉じます。")))
        m_stage.closeWindow();
}

void ChapterRunner::tell(const QString& what, const QString& line, int lineNumber)
{
    // Each problem is told once a window, however often the line comes again.
    if (m_told.contains(what))
        return;
    m_told.insert(what);
    stopSkipping();
    m_stage.showError(
        report(QStringLiteral("シナリオの行を実行できませんでした。"), what, line, lineNumber) +
        QStringLiteral("\n\n効果音を鳴らさずに続けます。"));
}

} // namespace lumieno
