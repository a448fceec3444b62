// The cast set's file naming and slot search, declared with the compositor.
#include "scene_compositor.h"

#include "state/game_state.h"
#include "two_digits.h"

#include <algorithm>

namespace lumieno {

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
    return static_cast<qint16>(state.CastCount + 1);
}

} // namespace lumieno
