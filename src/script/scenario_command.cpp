/*
 * Turns one scenario line into a typed command or a LineProblem, and words that problem in
 * Japanese. decode tests the command character, then the length of the line, then reads the
 * argument as its letter requires; number arguments go through readNumber. A number that cannot be
 * read leaves the command at its default, a Comment, while a number that reads well but is refused
 * for its value stays in the command beside the problem. Nothing is kept between lines, so a
 * result depends on its line alone.
 */
#include "scenario_command.h"

#include "platform/text/elide.h"
#include "scenario_path.h"
#include "state/int16_text.h"

#include <limits>

namespace lumieno {

namespace {

// The one 16-bit number whose negation does not fit 16 bits: negating -32768 gives 32768, one past
// the maximum. -32767 is still accepted.
constexpr qint16 kUnnegatable = std::numeric_limits<qint16>::min();

// A numeric argument, or the problem with it.
std::optional<LineProblem> readNumber(const QString& argument, LineProblem::Field field,
                                      QChar letter, qint16* value)
{
    // The value is written only on success; on a problem the caller's variable keeps its default.
    const Int16Result parsed = parseInt16(argument);
    if (parsed.ok()) {
        *value = parsed.value;
        return std::nullopt;
    }
    // An error other than NotANumber is told as OutOfRange.
    return LineProblem{parsed.error == NumberError::NotANumber ? LineProblem::Kind::NotANumber
                                                               : LineProblem::Kind::OutOfRange,
                       field, letter, argument, 0};
}

} // namespace

QString LineProblem::message() const
{
    // Only the two kinds that can concern several fields, NotANumber and OutOfRange, ask for this
    // name.
    const auto what = [this]() -> QString {
        switch (field) {
        case Field::Wait:
            return QStringLiteral("待ち時間");
        case Field::Background:
            return QStringLiteral("背景の番号");
        case Field::EventPicture:
            return QStringLiteral("イベント画像の番号");
        case Field::Sprite:
            return QStringLiteral("立ち絵の番号");
        case Field::None:
            break;
        }
        return QStringLiteral("引数");
    };
    switch (kind) {
    case Kind::MissingArgument:
        return QStringLiteral("命令「%1」の後に引数がありません").arg(command);
    case Kind::NotANumber:
        // Both texts go in with one arg call, so a "%1" typed in the argument is shown as it
        // stands and not taken for a place to fill.
        return QStringLiteral("%1が数字ではありません: 「%2」").arg(what(), elided(text));
    case Kind::OutOfRange:
        return QStringLiteral("%1が大きすぎます: %2（-32768 から 32767 まで）")
            .arg(what(), elided(text.trimmed()));
    case Kind::WaitTooLong:
        return QStringLiteral("待ち時間は %1 秒までです: %2").arg(kMaxWaitSeconds).arg(value);
    case Kind::NegativeWait:
        return QStringLiteral("待ち時間が負の数です: %1").arg(value);
    case Kind::Unusable:
        return QStringLiteral("番号 %1 は使えません").arg(value);
    }
    return QString();
}

ScenarioCommand ScenarioCommand::decode(const QString& line)
{
    // Starts as a Comment with a null letter and no problem, which is what an unknown first
    // character returns.
    ScenarioCommand decoded;
    const QChar letter = line.isEmpty() ? QChar() : line.front();
    // Empty for a line of one character and for one of two, so only the size test below tells "8",
    // a problem, from "8 ", an empty page.
    const QString argument = line.mid(2);
    const auto problem = [&](std::optional<LineProblem> found) {
        decoded.problem = std::move(found);
        return decoded;
    };
    const auto number = [&](LineProblem::Field field, qint16* value) {
        return readNumber(argument, field, letter, value);
    };
    // Also true for characters that are no command; the test of known has to return before this is
    // used.
    const bool takesArgument = letter != u'A' && letter != u'C' && letter != u'D' && letter != u'E';
    const bool known = (letter >= u'0' && letter <= u'9') || (letter >= u'A' && letter <= u'E');
    if (!known)
        return decoded;
    // Set only for a known character, since isComment goes by a null letter. From here on even a
    // line with a problem has its letter.
    decoded.letter = letter;
    if (takesArgument && line.size() < 2)
        return problem(LineProblem{LineProblem::Kind::MissingArgument, LineProblem::Field::None,
                                   letter, QString(), 0});

    switch (letter.unicode()) {
    case u'0': {
        command::TimedWait wait;
        if (auto bad = number(LineProblem::Field::Wait, &wait.seconds))
            return problem(bad);
        // Stored before the range is tested: "0 -5" gives a wait of -5 together with NegativeWait,
        // so problem must be looked at before the command is used.
        decoded.command = wait;
        if (wait.seconds > kMaxWaitSeconds)
            return problem(LineProblem{LineProblem::Kind::WaitTooLong, LineProblem::Field::Wait,
                                       letter, argument, wait.seconds});
        if (wait.seconds < 0)
            return problem(LineProblem{LineProblem::Kind::NegativeWait, LineProblem::Field::Wait,
                                       letter, argument, wait.seconds});
        break;
    }
    case u'1':
    case u'2':
        // A name outside the folder is no problem here: it only leaves inside false, and whoever
        // plays the sound has to look at it.
        decoded.command = command::Sound{argument, letter == u'1', namesFileInside(argument)};
        break;
    case u'3': {
        command::Background background;
        if (auto bad = number(LineProblem::Field::Background, &background.number))
            return problem(bad);
        decoded.command = background;
        break;
    }
    case u'4': {
        command::EventPicture picture;
        if (auto bad = number(LineProblem::Field::EventPicture, &picture.number))
            return problem(bad);
        decoded.command = picture;
        if (picture.number == kUnnegatable)
            return problem(LineProblem{LineProblem::Kind::Unusable,
                                       LineProblem::Field::EventPicture, letter, argument,
                                       picture.number});
        break;
    }
    case u'5':
    case u'6':
    case u'7': {
        command::Sprite sprite;
        // Column from the letter: "5" gives 0, "6" gives 1, "7" gives 2.
        sprite.column = letter.unicode() - u'5';
        if (auto bad = number(LineProblem::Field::Sprite, &sprite.code))
            return problem(bad);
        decoded.command = sprite;
        if (sprite.code == kUnnegatable)
            return problem(LineProblem{LineProblem::Kind::Unusable, LineProblem::Field::Sprite,
                                       letter, argument, sprite.code});
        break;
    }
    case u'8':
    case u'9':
        decoded.command = command::Page{argument, letter == u'8'};
        break;
    case u'A':
        decoded.command = command::Clear{};
        break;
    case u'B':
        // Faults in the list stay in the list; problem is not set for them.
        decoded.command = command::CastSet{parseCastList(argument)};
        break;
    case u'C':
        decoded.command = command::NameEntry{};
        break;
    case u'D':
    case u'E':
        decoded.command = command::ChapterTitle{letter == u'D'};
        break;
    }
    return decoded;
}

} // namespace lumieno
