#pragma once

#include "present/cast_set.h"
#include "state/game_state.h"

#include <QChar>
#include <QString>
#include <optional>
#include <variant>

namespace lumieno {

// A timed wait sets its timer to seconds x 1000 milliseconds, which a 16-bit
// count holds up to 32 seconds.
constexpr int kMaxWaitSeconds = kMaxTimerSeconds;

// Why a scenario line cannot be executed as it stands.
struct LineProblem
{
    enum class Kind
    {
        MissingArgument, // a command that takes an argument on a line of one character
        NotANumber,
        OutOfRange,   // outside -32768 to 32767
        WaitTooLong,  // more than kMaxWaitSeconds
        NegativeWait, // fewer than 0 seconds
        Unusable,     // -32768 where the number is negated
    };
    // The number a problem is about.
    enum class Field
    {
        None,
        Wait,
        Background,
        EventPicture,
        Sprite,
    };

    Kind kind = Kind::NotANumber;
    Field field = Field::None;
    QChar command;
    QString text; // the argument as written
    int value = 0;

    // What the player is told, in Japanese.
    QString message() const;
};

// The commands of a scenario line, one type each, with the argument read and
// checked. The first character names the command, the second is a separator
// that is never looked at, and the argument is the rest of the line.
namespace command {
struct Comment // not a command: a blank line, a comment, any other first character
{
};
struct TimedWait // "0": 0 seconds reads on at once
{
    qint16 seconds = 0;
};
struct Sound // "1" waits for the sound, "2" does not
{
    QString name;
    bool wait = false;
    // Whether the name names a file inside snd/ (in a folder there too);
    // looked at only when sound is on.
    bool inside = false;
};
struct Background // "3": -1 black, 0 white
{
    qint16 number = 0;
};
struct EventPicture // "4": negative laid keyed over the background, 0 none
{
    qint16 number = 0;
};
struct Sprite // "5", "6", "7": left, middle, right column
{
    int column = 0;
    qint16 code = 0;
};
struct Page // "8" waits for the player, "9" reads on
{
    QString text;
    bool wait = false;
};
struct Clear // "A"
{
};
struct CastSet // "B": the good codes load even when a later one is at fault
{
    CastList list;
};
struct NameEntry // "C"
{
};
struct ChapterTitle // "D" shows it, "E" hides it
{
    bool shown = false;
};
} // namespace command

using Command =
    std::variant<command::Comment, command::TimedWait, command::Sound, command::Background,
                 command::EventPicture, command::Sprite, command::Page, command::Clear,
                 command::CastSet, command::NameEntry, command::ChapterTitle>;

// One scenario line read once, for the player's interpreter and the author's
// checker alike: the command, or what makes the line impossible to execute.
struct ScenarioCommand
{
    QChar letter; // the command character; null for a comment
    Command command;
    std::optional<LineProblem> problem;

    bool isComment() const { return letter.isNull(); }

    static ScenarioCommand decode(const QString& line);
};

} // namespace lumieno
