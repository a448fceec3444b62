#include "view_settings.h"

#include "game_state.h"
#include "int16_text.h"
#include "platform/settings_store.h"

namespace lumieno {

namespace {

int readNumber(SettingsStore& store, const QString& key, int defaultValue, int low, int high)
{
    const Int16Result number = parseInt16(
        store.readSetting(kApplication, kViewSection, key, QString::number(defaultValue)));
    if (!number.ok() || number.value < low || number.value > high)
        return defaultValue;
    return number.value;
}

} // namespace

ViewSettings readViewSettings(SettingsStore& store)
{
    ViewSettings settings;
    settings.scale = readNumber(store, kKeyScale, ViewSettings::kMinScale, ViewSettings::kMinScale,
                                ViewSettings::kMaxScale);
    settings.fullScreen = readNumber(store, kKeyFullScreen, 0, 0, 1) == 1;
    return settings;
}

void writeViewSettings(SettingsStore& store, const ViewSettings& settings)
{
    store.writeSetting(kApplication, kViewSection, kKeyScale, QString::number(settings.scale));
    store.writeSetting(kApplication, kViewSection, kKeyFullScreen,
                       settings.fullScreen ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace lumieno
