#include "interpreter.h"

#include "platform/elide.h"
#include "platform/host.h"
#include "platform/program_folder.h"
#include "platform/timer.h"
#include "present/message_window.h"
#include "present/scene_compositor.h"
#include "scenario_line.h"
#include "scenario_path.h"
#include "stage.h"
#include "state/game_state.h"
#include "state/int16_text.h"

namespace lumieno {

namespace {

// Reads a numeric argument; on failure says what is wrong with it.
Int16Result number(const QString& argument, const QString& what, QString* error)
{
    const Int16Result n = parseInt16(argument);
    if (n.error == NumberError::NotANumber)
        *error = QStringLiteral("%1が数字ではありません: 「%2」").arg(what, elided(argument));
    else if (n.error == NumberError::OutOfRange)
        *error = QStringLiteral("%1が大きすぎます: %2（-32768 から 32767 まで）")
                     .arg(what, elided(argument.trimmed()));
    return n;
}

} // namespace

LineOutcome Interpreter::ExecuteLine(const QString& line)
{
    const ScenarioLine parsed = ScenarioLine::parse(line);
    if (!parsed.isCommand)
        return LineOutcome::next();
    const QChar command = parsed.command;
    if (parsed.missingArgument)
        return LineOutcome::fail(QStringLiteral("命令「%1」の後に引数がありません").arg(command));
    const QString& argument = parsed.argument;
    QString error;

    switch (command.unicode()) {
    case u'0':
        return timedWait(argument);
    case u'1':
    case u'2':
        return sound(argument, command == u'1');
    case u'3': {
        const Int16Result n = number(argument, QStringLiteral("背景の番号"), &error);
        if (!n.ok())
            return LineOutcome::fail(error);
        return LineOutcome::fail(m_parts.scene.ShowBackground(n.value));
    }
    case u'4': {
        const Int16Result n = number(argument, QStringLiteral("イベント画像の番号"), &error);
        if (!n.ok())
            return LineOutcome::fail(error);
        return LineOutcome::fail(m_parts.scene.ShowEventPicture(n.value));
    }
    case u'5':
    case u'6':
    case u'7': {
        const Int16Result n = number(argument, QStringLiteral("立ち絵の番号"), &error);
        if (!n.ok())
            return LineOutcome::fail(error);
        error = m_parts.scene.PlaceSprite(command.unicode() - u'5', n.value);
        if (!error.isEmpty())
            return LineOutcome::fail(error);
        m_parts.host.processPendingEvents();
        return LineOutcome::next();
    }
    case u'8':
    case u'9':
        return message(argument, command == u'8');
    case u'A':
        m_parts.scene.ClearScreen();
        m_parts.host.processPendingEvents();
        return LineOutcome::next();
    case u'B':
        return LineOutcome::fail(m_parts.scene.LoadCastSet(argument));
    case u'C':
        m_parts.stage.askCharacterName(QStringLiteral("彼の名前を入力してください"), kDefaultName);
        return LineOutcome::next();
    case u'D':
        m_parts.stage.showChapterTitle(
            m_parts.state.CurrentChapter == 5
                ? QStringLiteral("Epilogue")
                : QStringLiteral("Chapter %1").arg(m_parts.state.CurrentChapter));
        m_parts.host.processPendingEvents();
        return LineOutcome::next();
    case u'E':
        m_parts.stage.hideChapterTitle();
        return LineOutcome::next();
    }
    return LineOutcome::next();
}

LineOutcome Interpreter::timedWait(const QString& argument)
{
    QString error;
    const Int16Result n = number(argument, QStringLiteral("待ち時間"), &error);
    if (!n.ok())
        return LineOutcome::fail(error);
    if (n.value > 32)
        return LineOutcome::fail(QStringLiteral("待ち時間は 32 秒までです: %1").arg(n.value));
    if (n.value < 0)
        return LineOutcome::fail(QStringLiteral("待ち時間が負の数です: %1").arg(n.value));
    // A wait of 0 seconds would never end: reading goes on at once instead.
    if (n.value == 0)
        return LineOutcome::next();
    m_parts.tmWait.setInterval(n.value * 1000);
    m_parts.tmWait.setEnabled(true);
    return LineOutcome::stop();
}

LineOutcome Interpreter::sound(const QString& argument, bool wait)
{
    if (m_parts.state.SoundUse != 1)
        return LineOutcome::next();
    // No name plays nothing, like a missing file. The name comes from the
    // scenario: it may only name a file in snd/ itself.
    if (argument.isEmpty())
        return LineOutcome::next();
    if (!isPlainFileName(argument))
        return LineOutcome::fail(
            QStringLiteral("効果音のファイル名が不正です（snd "
                           "フォルダの中のファイル名だけを書いてください）: 「%1」")
                .arg(elided(argument)));
    const QString path = gamePath(m_parts.host.programFolder(), {QStringLiteral("snd"), argument});
    const Status played = m_parts.host.playSound(path, wait ? SoundMode::Wait : SoundMode::Async);
    if (!played) {
        // The sound is left out and the story goes on; the message names the
        // file as the game folder knows it.
        QString message = played.error();
        message.replace(path, QStringLiteral("snd/") + elided(argument));
        return LineOutcome::tell(message);
    }
    return LineOutcome::next();
}

LineOutcome Interpreter::message(const QString& argument, bool wait)
{
    m_parts.messages.ShowMessage(argument);
    if (!wait)
        return LineOutcome::next();
    if (stopped())
        return LineOutcome::stop();
    m_parts.stage.setNextMarkerVisible(true);
    m_parts.stage.setKeyPreview(true);
    if (m_parts.state.MessageType == 1)
        m_parts.tmAuto.setEnabled(true);
    return LineOutcome::stop();
}

} // namespace lumieno
