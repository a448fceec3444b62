/*
 * Copies a reading position out of the game state and back, and judges whether its values are
 * acceptable. The line and digest come from the caller of at, and applyTo leaves them out.
 */
#include "reading_place.h"

#include "chara_name.h"
#include "game_state.h"

namespace lumieno {

ReadingPlace ReadingPlace::at(const GameState& state, int line, QByteArray digest)
{
    // Filled by position, so the order must follow the struct's members; the last five are all
    // qint16, and a swap among them could compile unnoticed.
    return {state.CurrentChapter, line,
            std::move(digest),    state.CharaName,
            state.MessageSpeed,   state.MessageType,
            state.MessageTimer,   state.SoundUse,
            state.ReplayMode};
}

void ReadingPlace::applyTo(GameState& state) const
{
    state.CurrentChapter = chapter;
    state.CharaName = name;
    state.MessageSpeed = speed;
    state.MessageType = type;
    state.MessageTimer = timer;
    state.SoundUse = sound;
    state.ReplayMode = replay;
}

bool ReadingPlace::isValid() const
{
    // A name passes when shortening it changes nothing.
    return chapter >= 0 && chapter <= 5 && line >= 1 && digest.size() == kDigestBytes &&
           shortenedName(name) == name && speed >= 0 && speed <= 3 && (type == 0 || type == 1) &&
           timer >= 1 && timer <= 10 && (replay == 0 || replay == 1);
}

QString chapterName(qint16 chapter)
{
    if (chapter == 0)
        return QStringLiteral("プロローグ");
    if (chapter == 5)
        return QStringLiteral("エピローグ");
    return QStringLiteral("第%1章").arg(chapter);
}

} // namespace lumieno
