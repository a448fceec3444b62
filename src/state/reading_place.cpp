/*
 * Carries the reader's place between the game state and a ReadingPlace, checks its values and
 * words it for the reader. The numbers shared with GameState go through one table of member
 * pointers, so at, applyTo and isValid treat the same fields. The line, digest and name are not in
 * that table and are handled by hand in each method that needs them.
 */
#include "reading_place.h"

#include "chara_name.h"
#include "game_state.h"

#include <algorithm>
#include <array>

namespace lumieno {

namespace {

// The numbers the place keeps, each beside the field of the state it keeps
// and its range: the one list that at, applyTo and isValid follow.
struct KeptNumber
{
    qint16 ReadingPlace::*kept;
    qint16 GameState::*field;
    SettingRange range;
};

constexpr std::array<KeptNumber, 6> kKeptNumbers{{
    {&ReadingPlace::chapter, &GameState::CurrentChapter, kChapterRange},
    {&ReadingPlace::speed, &GameState::MessageSpeed, kSpeedRange},
    {&ReadingPlace::type, &GameState::MessageType, kTypeRange},
    {&ReadingPlace::timer, &GameState::MessageTimer, kTimerRange},
    {&ReadingPlace::sound, &GameState::SoundUse, kSoundRange},
    {&ReadingPlace::replay, &GameState::ReplayMode, kReplayRange},
}};

} // namespace

ReadingPlace ReadingPlace::at(const GameState& state, int line, QByteArray digest)
{
    ReadingPlace place;
    place.line = line;
    place.digest = std::move(digest);
    place.name = state.CharaName;
    for (const KeptNumber& number : kKeptNumbers)
        place.*number.kept = state.*number.field;
    return place;
}

// The line and the digest are not written to the state; a caller that goes on from the place takes
// them from here.
void ReadingPlace::applyTo(GameState& state) const
{
    state.CharaName = name;
    for (const KeptNumber& number : kKeptNumbers)
        state.*number.field = this->*number.kept;
}

bool ReadingPlace::isValid() const
{
    // A name passes only if shortening would leave it unchanged.
    return line >= 1 && digest.size() == kDigestBytes && shortenedName(name) == name &&
           std::all_of(kKeptNumbers.begin(), kKeptNumbers.end(), [this](const KeptNumber& number) {
               return number.range.holds(this->*number.kept);
           });
}

// Does not check the range: apart from 0 and 5, the number is put in as it is, so 2 gives 第2章 and
// 7 would give 第7章.
QString chapterName(qint16 chapter)
{
    if (chapter == 0)
        return QStringLiteral("プロローグ");
    if (chapter == 5)
        return QStringLiteral("エピローグ");
    return QStringLiteral("第%1章").arg(chapter);
}

QString pageName(qint16 chapter, int page)
{
    return QStringLiteral("%1の%2ページ目").arg(chapterName(chapter)).arg(page);
}

} // namespace lumieno
