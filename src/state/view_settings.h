#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

namespace lumieno {

class SettingsStore;

// How the player views the program: the scale of its windows, whether the
// game window fills the screen, and whether only whole scales are used. Kept
// in a section of its own, beside the game's settings.
struct ViewSettings
{
    // The window scales Ctrl and + and Ctrl and - step through, smallest
    // first; with wholeScale only the whole ones.
    static constexpr std::array<qreal, 6> kScales{1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
    static constexpr qreal kMinScale = kScales.front();
    static constexpr qreal kMaxScale = kScales.back();

    qreal scale = kMinScale;
    bool fullScreen = false;
    // Pixel-exact blocks only: full screen at the largest whole factor that
    // fits, and no window scale between two whole ones.
    bool wholeScale = false;
    bool operator==(const ViewSettings&) const = default;

    // Whether the scale is one of kScales that these settings offer.
    bool offers(qreal candidate) const;
};

inline const QString kViewSection = QStringLiteral("view");
inline const QString kKeyScale = QStringLiteral("Scale");
inline const QString kKeyFullScreen = QStringLiteral("Full_screen");
inline const QString kKeyWholeScale = QStringLiteral("Whole_scale");

// The scale is kept as its decimal text ("1", "1.25", "2"): a scale that is
// not one of kScales reads as 1, and so does one between two whole scales
// when only whole scales are used; a flag other than 0 or 1 reads as 0.
// Never writes.
ViewSettings readViewSettings(SettingsStore& store);
// All of the section in one write.
void writeViewSettings(SettingsStore& store, const ViewSettings& settings);

} // namespace lumieno
