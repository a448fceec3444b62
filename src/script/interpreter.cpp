#include "interpreter.h"

#include "platform/files/game_files.h"
#include "platform/host/host.h"
#include "platform/host/pausable_timer.h"
#include "platform/host/timer.h"
#include "platform/text/elide.h"
#include "present/message_window.h"
#include "present/scene_compositor.h"
#include "scenario_command.h"
#include "stage.h"
#include "state/game_state.h"

#include <utility>

namespace lumieno {

namespace {

LineOutcome outcomeOf(const Status& status, LineStep step = LineStep::readOn())
{
    if (!status)
        return status.failure();
    return step;
}

} // namespace

Interpreter::Interpreter(Parts parts)
    : m_parts(parts),
      m_tmSound(std::make_unique<PausableTimer>(parts.host, parts.host.createTimer()))
{
    m_tmSound->setHandler([this] {
        m_tmSound->setEnabled(false);
        resume(0);
    });
}

Interpreter::~Interpreter() = default;

void Interpreter::stop()
{
    m_stopped = true;
    m_tmSound->setEnabled(false);
    m_parts.messages.stopTyping();
}

void Interpreter::setHeld(bool held)
{
    m_tmSound->setPaused(held);
}

void Interpreter::setPace(ReadingPace pace)
{
    if (pace == m_pace)
        return;
    m_pace = pace;
    if (m_onPace)
        m_onPace(pace);
    if (pace == ReadingPace::Normal)
        return;
    m_parts.messages.typeRestAtOnce();
    if (m_tmSound->isEnabled()) {
        m_tmSound->setEnabled(false);
        m_parts.host.post(m_posted, [this] { resume(0); });
    }
}

void Interpreter::setUnseen(bool unseen)
{
    m_unseen = unseen;
    if (unseen)
        return;
    if (const std::optional<QString> caption = std::exchange(m_unseenCaption, std::nullopt))
        m_parts.stage.showChapterTitle(*caption);
    if (std::exchange(m_unseenTitleShown, std::nullopt) == false)
        m_parts.stage.hideChapterTitle();
}

void Interpreter::restoreChapterTitle(const ChapterTitle& title)
{
    m_title = title;
    if (!title.caption.isEmpty())
        m_parts.stage.showChapterTitle(title.caption);
    if (!title.shown)
        m_parts.stage.hideChapterTitle();
}

LineStep Interpreter::yieldStep() const
{
    return m_pace == ReadingPace::AtOnce ? LineStep::readOn() : LineStep::yield();
}

void Interpreter::resume(qint16 result)
{
    if (!m_stopped && m_resume)
        m_resume(result);
}

LineOutcome Interpreter::ExecuteLine(const QString& line)
{
    const ScenarioCommand decoded = ScenarioCommand::decode(line);
    if (decoded.problem)
        return failure(Failure::Reason::Invalid, decoded.problem->message());
    return std::visit([this](const auto& command) { return execute(command); }, decoded.command);
}

LineOutcome Interpreter::execute(const command::Comment&)
{
    return LineStep::readOn();
}

LineOutcome Interpreter::execute(const command::TimedWait& wait)
{
    // A wait of 0 seconds would never end: reading goes on at once instead.
    // Skipping waits for nothing.
    if (wait.seconds == 0 || m_pace != ReadingPace::Normal)
        return LineStep::readOn();
    m_parts.tmWait.setInterval(wait.seconds * 1000);
    m_parts.tmWait.setEnabled(true);
    return LineStep::stop();
}

LineOutcome Interpreter::execute(const command::Sound& sound)
{
    if (m_parts.state.SoundUse != 1 || m_pace == ReadingPace::AtOnce)
        return LineStep::readOn();
    // No name plays nothing, like a missing file. The name comes from the
    // scenario: it may name a file in snd/ or in a folder there, and nothing
    // outside.
    if (sound.name.isEmpty())
        return LineStep::readOn();
    if (!sound.inside)
        return failure(Failure::Reason::Invalid,
                       QStringLiteral("効果音のファイル名が不正です（snd "
                                      "フォルダの中のファイルを書いてください）: 「%1」")
                           .arg(elided(sound.name)));
    const GameFile file =
        findGameFile(m_parts.host.programFolder(), {QStringLiteral("snd"), sound.name});
    // A folder of too many files to look through is told of (once: the
    // message is the same for each name in it).
    if (!file.unlisted.isEmpty())
        return LineStep::tell(unlistedFolderText(file.unlisted));
    const QString& path = file.path;
    const Result<int> played =
        m_parts.host.playSound(path, sound.wait ? SoundMode::Wait : SoundMode::Async);
    if (!played) {
        // The sound is left out and the story goes on; the message names the
        // file as the game folder knows it.
        QString message = played.error();
        message.replace(path, QStringLiteral("snd/") + elided(sound.name));
        return LineStep::tell(message);
    }
    if (!sound.wait || played.value() <= 0 || m_pace != ReadingPace::Normal)
        return LineStep::readOn();
    // Reading waits for the sound to end; nothing reads on meanwhile.
    m_tmSound->setInterval(played.value());
    m_tmSound->setEnabled(true);
    return LineStep::await();
}

LineOutcome Interpreter::execute(const command::Background& background)
{
    return outcomeOf(m_parts.scene.ShowBackground(background.number));
}

LineOutcome Interpreter::execute(const command::EventPicture& picture)
{
    return outcomeOf(m_parts.scene.ShowEventPicture(picture.number));
}

LineOutcome Interpreter::execute(const command::Sprite& sprite)
{
    // The events pending after the sprite run before the next line.
    return outcomeOf(m_parts.scene.PlaceSprite(sprite.column, sprite.code), yieldStep());
}

LineOutcome Interpreter::execute(const command::Page& page)
{
    const bool wait = page.wait;
    if (m_unseen) {
        // What typing it out at once, and moving on from a waiting one,
        // would leave.
        m_parts.messages.passPage(page.text, wait);
        return LineStep::readOn();
    }
    m_parts.messages.ShowMessage(page.text, [this, wait, text = page.text] {
        if (m_stopped)
            return;
        if (wait) {
            m_parts.stage.setNextMarkerVisible(true);
            m_parts.stage.setKeyPreview(true);
            if (m_parts.state.MessageType == 1)
                m_parts.tmAuto.setEnabled(true);
        }
        if (m_onPage)
            m_onPage(PageEvent::Moment::TypedOut, text, wait);
        resume(wait ? 1 : 0);
    });
    if (m_onPage)
        m_onPage(PageEvent::Moment::Started, page.text, wait);
    if (m_pace != ReadingPace::Normal)
        m_parts.messages.typeRestAtOnce();
    return LineStep::await();
}

LineOutcome Interpreter::execute(const command::Clear&)
{
    m_parts.scene.ClearScreen();
    return yieldStep();
}

LineOutcome Interpreter::execute(const command::CastSet& cast)
{
    return outcomeOf(m_parts.scene.LoadCastSet(cast.list));
}

LineOutcome Interpreter::execute(const command::NameEntry&)
{
    // Reading at once keeps the name it was given; skipping stops here, for
    // the player to give one.
    if (m_pace == ReadingPace::AtOnce)
        return LineStep::readOn();
    setPace(ReadingPace::Normal);
    m_parts.stage.askCharacterName(QStringLiteral("彼の名前を入力してください"), kDefaultName,
                                   [this] { resume(0); });
    return LineStep::await();
}

LineOutcome Interpreter::execute(const command::ChapterTitle& title)
{
    const QString caption = !title.shown ? QString()
                            : m_parts.state.CurrentChapter == 5
                                ? QStringLiteral("Epilogue")
                                : QStringLiteral("Chapter %1").arg(m_parts.state.CurrentChapter);
    if (title.shown)
        m_title.caption = caption;
    m_title.shown = title.shown;
    if (m_unseen) {
        if (title.shown)
            m_unseenCaption = caption;
        m_unseenTitleShown = title.shown;
        return LineStep::readOn();
    }
    if (!title.shown) {
        m_parts.stage.hideChapterTitle();
        return LineStep::readOn();
    }
    m_parts.stage.showChapterTitle(caption);
    return yieldStep();
}

} // namespace lumieno
