#pragma once

#include <QString>

namespace lumieno {

class SettingsStore;

// How the player views the program: the scale of its windows and whether the
// game window fills the screen. Kept in a section of its own, beside the
// game's settings.
struct ViewSettings
{
    static constexpr int kMinScale = 1;
    static constexpr int kMaxScale = 4;

    int scale = kMinScale;
    bool fullScreen = false;
    bool operator==(const ViewSettings&) const = default;
};

inline const QString kViewSection = QStringLiteral("view");
inline const QString kKeyScale = QStringLiteral("Scale");
inline const QString kKeyFullScreen = QStringLiteral("Full_screen");

// A stored scale that is no number from 1 to 4 reads as 1, a full-screen flag
// other than 0 or 1 as 0 (windowed). Never writes.
ViewSettings readViewSettings(SettingsStore& store);
void writeViewSettings(SettingsStore& store, const ViewSettings& settings);

} // namespace lumieno
