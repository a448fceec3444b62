// The cast set's file naming, slot search and list parsing, beside the
// compositor that loads it.
#include "cast_set.h"

#include "state/game_state.h"
#include "state/int16_text.h"
#include "two_digits.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace lumieno {

// The header only forward-declares GameState and states the slot count itself; the build stops if
// the two differ.
static_assert(kCastSlots == std::tuple_size_v<decltype(GameState::CastCodes)>);

QString CastFileName(qint16 code)
{
    struct Range
    {
        int below;
        int start;
        const char* prefix;
    };
    static constexpr Range kRanges[] = {
        {40, 0, "ak"},    {100, 40, "ib"},  {200, 100, "nor"},
        {300, 200, "te"}, {400, 300, "yu"}, {500, 400, "vas"},
    };
    // The first range whose upper bound exceeds the code wins, so the table must stay in ascending
    // order. Code 105 passes 40 and 100, stops at 200 and gives "nor" with 05.
    for (const Range& range : kRanges) {
        if (code < range.below)
            return QLatin1String(range.prefix) + formatTwoDigits(code - range.start);
    }
    return QStringLiteral("wi") + formatTwoDigits(code - 500);
}

qint16 FindCastSlot(const GameState& state, qint16 code)
{
    // CastCount can stand above the last slot after a cast set that was too
    // long; the search never reads past the codes that exist.
    const int last = std::min<int>(state.CastCount, int(state.CastCodes.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        if (state.CastCodes[static_cast<size_t>(i)] == code)
            return static_cast<qint16>(i);
    }
    // Uses the count as it stands, not the clamped one, so with CastCount at 20 the result is 21,
    // past the last slot. Check it before using it as an index.
    return static_cast<qint16>(state.CastCount + 1);
}

CastList parseCastList(const QString& list)
{
    // Splitting an empty string would yield one empty element and so a NotANumber fault; the guard
    // makes an empty list a good one with no codes.
    CastList parsed;
    const QStringList elements =
        list.isEmpty() ? QStringList() : list.split(QLatin1Char(','), Qt::KeepEmptyParts);
    parsed.count = elements.size();
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QString& element = elements[i];
        const auto fault = [&](CastList::Fault kind) {
            parsed.fault = kind;
            parsed.faultyElement = element;
            return parsed;
        };
        // Tested before the element is parsed, so a 22nd element is TooMany whatever it says.
        if (i >= kCastSlots)
            return fault(CastList::Fault::TooMany);
        const Int16Result number = parseInt16(element);
        if (number.error == NumberError::NotANumber)
            return fault(CastList::Fault::NotANumber);
        if (number.error == NumberError::OutOfRange)
            return fault(CastList::Fault::OutOfRange);
        // Its absolute value, 32768, does not fit in 16 bits.
        if (number.value == std::numeric_limits<qint16>::min())
            return fault(CastList::Fault::Unusable);
        parsed.codes << static_cast<qint16>(number.value < 0 ? -number.value : number.value);
    }
    return parsed;
}

} // namespace lumieno
