/*
 * Looks up one flag under the reading section of the store.
 */
#include "reading_settings.h"

#include "game_state.h"

namespace lumieno {

bool readSkipUnread(SettingsStore& store)
{
    return readStoredFlag(store, kReadingSection, kKeySkipUnread);
}

} // namespace lumieno
