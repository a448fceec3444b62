#include "chapter_runner.h"

#include "platform/host.h"
#include "platform/program_folder.h"
#include "platform/timer.h"
#include "scenario_path.h"
#include "stage.h"
#include "state/game.h"
#include "state/game_state.h"

#include <algorithm>

namespace lumieno {

namespace {

// Long lines are shortened in the error report so the box stays readable.
QString shortened(const QString& line)
{
    constexpr int kShown = 120;
    return line.size() <= kShown ? line : line.left(kShown) + QStringLiteral("…");
}

} // namespace

ChapterRunner::ChapterRunner(Game& game, Stage& stage)
    : m_game(game), m_stage(stage), m_messages(game.host, game.state, game.textPixelRatio),
      m_scene(game.state, m_messages, game.host.programFolder()),
      m_tmStart(game.host.createTimer()), m_tmNext(game.host.createTimer()),
      m_tmAuto(game.host.createTimer()), m_tmWait(game.host.createTimer()),
      m_interpreter({game.host, game.state, m_scene, m_messages, stage, *m_tmWait, *m_tmAuto})
{
    auto stopped = [this] { return m_stopped; };
    m_messages.setStopCheck(stopped);
    m_interpreter.setStopCheck(stopped);

    m_tmStart->setInterval(100);
    m_tmNext->setInterval(1000);
    // Each timer is used as a one-shot: its handler first turns it off.
    m_tmStart->setHandler([this] {
        m_tmStart->setEnabled(false);
        OpenChapter(m_game.state.CurrentChapter);
    });
    m_tmNext->setHandler([this] {
        m_tmNext->setEnabled(false);
        OpenChapter(m_game.state.CurrentChapter);
    });
    m_tmAuto->setHandler([this] {
        m_tmAuto->setEnabled(false);
        Advance();
    });
    m_tmWait->setHandler([this] {
        m_tmWait->setEnabled(false);
        Advance();
    });
}

ChapterRunner::~ChapterRunner() = default;

int ChapterRunner::autoInterval() const
{
    // The settings dialog offers 1 to 10 seconds; a hand-edited store cannot
    // push the interval outside what a 16-bit millisecond count holds.
    return std::clamp<int>(m_game.state.MessageTimer, 1, 32) * 1000;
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
    const QString path =
        gamePath(m_game.host.programFolder(), {QStringLiteral("dat"), scenarioFileName(chapter)});
    QString error;
    if (!m_reader.open(path, &error)) {
        fail(error, QString(), 0);
        return;
    }
    Advance();
}

void ChapterRunner::Advance()
{
    if (m_stopped)
        return;
    m_tmAuto->setEnabled(false);
    m_messages.clear();
    m_stage.setNextMarkerVisible(false);
    m_stage.setKeyPreview(false);
    m_messages.setBalloonVisible(false);
    m_game.host.processPendingEvents();
    while (!m_stopped) {
        if (!m_reader.isOpen() || m_reader.atEnd()) {
            m_reader.close();
            endOfChapter();
            return;
        }
        const QString line = m_reader.readLine();
        const LineOutcome outcome = m_interpreter.ExecuteLine(line);
        if (m_stopped)
            return;
        if (outcome.failed()) {
            fail(outcome.error, line, m_reader.lineNumber());
            return;
        }
        if (outcome.result != 0)
            return;
    }
}

void ChapterRunner::endOfChapter()
{
    GameState& state = m_game.state;
    if (state.CurrentChapter == 5) {
        writeStoredProgress(m_game.store, 5);
        m_stage.showEndingPanel();
        return;
    }
    const qint16 stored = readStoredProgress(m_game.store);
    if (state.ReplayMode == 1 && state.CurrentChapter < stored) {
        m_stage.closeWindow();
        return;
    }
    if (state.CurrentChapter == 0) {
        // The interval of the automatic advance is not set again here: a new
        // interval takes effect at the next scene click or game window.
        m_stage.showSettingsDialog();
        if (m_stopped)
            return;
    }
    state.CurrentChapter = static_cast<qint16>(state.CurrentChapter + 1);
    saveProgressAndSettings(state, m_game.store, state.CurrentChapter);
    m_tmNext->setEnabled(true);
}

void ChapterRunner::KeyDown(int& keyCode)
{
    if (m_stopped)
        return;
    if (m_stage.isNextMarkerVisible()) {
        if (keyCode == 32 || keyCode == 13) {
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
    if (!m_stopped && m_stage.isNextMarkerVisible())
        Advance();
}

void ChapterRunner::sceneClicked()
{
    if (m_stopped)
        return;
    const bool wasRunning = m_tmAuto->isEnabled();
    m_tmAuto->setEnabled(false);
    m_stage.showSettingsDialog();
    if (m_stopped)
        return;
    m_tmAuto->setInterval(autoInterval());
    if (m_game.state.MessageType == 1 && (m_stage.isNextMarkerVisible() || wasRunning))
        m_tmAuto->setEnabled(true);
}

void ChapterRunner::Unload()
{
    m_stopped = true;
    m_tmStart->setEnabled(false);
    m_tmNext->setEnabled(false);
    m_tmAuto->setEnabled(false);
    m_tmWait->setEnabled(false);
    m_reader.close();
}

void ChapterRunner::fail(const QString& what, const QString& line, int lineNumber)
{
    // Reading stops for good before the player is told; the failed chapter
    // stores nothing.
    Unload();
    QString report =
        QStringLiteral("シナリオにエラーがあります。\n\nファイル: %1\n").arg(m_fileName);
    if (lineNumber > 0) {
        report += QStringLiteral("行番号: %1\n").arg(lineNumber);
        report += QStringLiteral("行: %1\n").arg(shortened(line));
    }
    report += QStringLiteral("エラー: %1\n\nゲーム画面を閉じます。").arg(what);
    m_stage.showError(report);
    m_stage.closeWindow();
}

} // namespace lumieno
