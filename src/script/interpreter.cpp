#include "interpreter.h"

#include "platform/elide.h"
#include "platform/host.h"
#include "platform/program_folder.h"
#include "platform/timer.h"
#include "present/message_window.h"
#include "present/scene_compositor.h"
#include "scenario_command.h"
#include "stage.h"
#include "state/game_state.h"

namespace lumieno {

namespace {

LineOutcome outcomeOf(const Status& status)
{
    return status ? LineOutcome::next() : LineOutcome::fail(status.error());
}

} // namespace

LineOutcome Interpreter::ExecuteLine(const QString& line)
{
    const ScenarioCommand decoded = ScenarioCommand::decode(line);
    if (decoded.problem)
        return LineOutcome::fail(decoded.problem->message());
    return std::visit([this](const auto& command) { return execute(command); }, decoded.command);
}

LineOutcome Interpreter::execute(const command::Comment&)
{
    return LineOutcome::next();
}

LineOutcome Interpreter::execute(const command::TimedWait& wait)
{
    // A wait of 0 seconds would never end: reading goes on at once instead.
    if (wait.seconds == 0)
        return LineOutcome::next();
    m_parts.tmWait.setInterval(wait.seconds * 1000);
    m_parts.tmWait.setEnabled(true);
    return LineOutcome::stop();
}

LineOutcome Interpreter::execute(const command::Sound& sound)
{
    if (m_parts.state.SoundUse != 1)
        return LineOutcome::next();
    // No name plays nothing, like a missing file. The name comes from the
    // scenario: it may only name a file in snd/ itself.
    if (sound.name.isEmpty())
        return LineOutcome::next();
    if (!sound.plainName)
        return LineOutcome::fail(
            QStringLiteral("効果音のファイル名が不正です（snd "
                           "フォルダの中のファイル名だけを書いてください）: 「%1」")
                .arg(elided(sound.name)));
    const QString path =
        gamePath(m_parts.host.programFolder(), {QStringLiteral("snd"), sound.name});
    const Status played =
        m_parts.host.playSound(path, sound.wait ? SoundMode::Wait : SoundMode::Async);
    if (!played) {
        // The sound is left out and the story goes on; the message names the
        // file as the game folder knows it.
        QString message = played.error();
        message.replace(path, QStringLiteral("snd/") + elided(sound.name));
        return LineOutcome::tell(message);
    }
    return LineOutcome::next();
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
    if (const Status placed = m_parts.scene.PlaceSprite(sprite.column, sprite.code); !placed)
        return LineOutcome::fail(placed.error());
    m_parts.host.processPendingEvents();
    return LineOutcome::next();
}

LineOutcome Interpreter::execute(const command::Page& page)
{
    m_parts.messages.ShowMessage(page.text);
    if (!page.wait)
        return LineOutcome::next();
    if (stopped())
        return LineOutcome::stop();
    m_parts.stage.setNextMarkerVisible(true);
    m_parts.stage.setKeyPreview(true);
    if (m_parts.state.MessageType == 1)
        m_parts.tmAuto.setEnabled(true);
    return LineOutcome::stop();
}

LineOutcome Interpreter::execute(const command::Clear&)
{
    m_parts.scene.ClearScreen();
    m_parts.host.processPendingEvents();
    return LineOutcome::next();
}

LineOutcome Interpreter::execute(const command::CastSet& cast)
{
    return outcomeOf(m_parts.scene.LoadCastSet(cast.list));
}

LineOutcome Interpreter::execute(const command::NameEntry&)
{
    m_parts.stage.askCharacterName(QStringLiteral("彼の名前を入力してください"), kDefaultName);
    return LineOutcome::next();
}

LineOutcome Interpreter::execute(const command::ChapterTitle& title)
{
    if (!title.shown) {
        m_parts.stage.hideChapterTitle();
        return LineOutcome::next();
    }
    m_parts.stage.showChapterTitle(
        m_parts.state.CurrentChapter == 5
            ? QStringLiteral("Epilogue")
            : QStringLiteral("Chapter %1").arg(m_parts.state.CurrentChapter));
    m_parts.host.processPendingEvents();
    return LineOutcome::next();
}

} // namespace lumieno
