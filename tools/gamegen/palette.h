#pragma once

#include <QColor>

// The one palette of the demo game: the blues of the sea and the evening sky,
// the warm light of the lighthouse and the lamps, the cream of old paper.
namespace gamegen::palette {

inline const QColor kNightSky(18, 28, 66);
inline const QColor kDuskSky(64, 66, 128);
inline const QColor kDaySky(120, 180, 228);
inline const QColor kPaleSky(214, 234, 246);
inline const QColor kSunset(246, 168, 120);
inline const QColor kSeaDeep(22, 70, 128);
inline const QColor kSea(44, 112, 170);
inline const QColor kSeaLight(120, 186, 214);
inline const QColor kLamp(255, 214, 130);
inline const QColor kLampDeep(240, 160, 70);
inline const QColor kPaper(248, 242, 226);
inline const QColor kPaperShade(232, 220, 192);
inline const QColor kInk(52, 44, 60);
inline const QColor kWood(150, 100, 62);
inline const QColor kWoodDark(100, 64, 40);
inline const QColor kPostRed(200, 52, 48);
inline const QColor kGrass(104, 160, 88);
inline const QColor kGrassDark(64, 112, 66);
inline const QColor kWhite(250, 250, 246);

} // namespace gamegen::palette
