#include "view_settings.h"

#include "game_state.h"
#include "platform/store/settings_store.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace lumieno {

namespace {

// Digits, with a decimal point and digits after it or not; nothing else.
qreal readScale(SettingsStore& store)
{
    static const QRegularExpression kDecimal(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,6})?$"));
    const QString text =
        store.readSetting(kApplication, kViewSection, kKeyScale, QString()).trimmed();
    if (!kDecimal.match(text).hasMatch())
        return ViewSettings::kMinScale;
    const double value = text.toDouble();
    for (const qreal scale : ViewSettings::kScales) {
        if (std::abs(value - scale) < 1e-9)
            return scale;
    }
    return ViewSettings::kMinScale;
}

QString scaleText(qreal scale)
{
    // "1.25", and "2" for a whole scale, as earlier versions kept it.
    return QString::number(scale, 'g', 6);
}

} // namespace

bool ViewSettings::offers(qreal candidate) const
{
    return std::find(kScales.begin(), kScales.end(), candidate) != kScales.end() &&
           (!wholeScale || candidate == std::floor(candidate));
}

ViewSettings readViewSettings(SettingsStore& store)
{
    ViewSettings settings;
    settings.wholeScale = readStoredFlag(store, kViewSection, kKeyWholeScale);
    settings.fullScreen = readStoredFlag(store, kViewSection, kKeyFullScreen);
    settings.scale = readScale(store);
    if (!settings.offers(settings.scale))
        settings.scale = ViewSettings::kMinScale;
    return settings;
}

void writeViewSettings(SettingsStore& store, const ViewSettings& settings)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // A save that fails has been told to the player by the store.
    (void)store.writeSettings(kApplication, kViewSection,
                              {{kKeyScale, scaleText(settings.scale)},
                               {kKeyFullScreen, flag(settings.fullScreen)},
                               {kKeyWholeScale, flag(settings.wholeScale)}});
}

} // namespace lumieno
