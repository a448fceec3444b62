// A settings store file with any contents, read as the game reads it: the
// display settings, the name and the stored progress, then written back.

#include "fuzz_support.h"
#include "platform/store/ini_settings_store.h"
#include "state/game_state.h"

#include <QFile>
#include <cstdlib>

using namespace lumieno;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString root = fuzz::freshStore(fuzz::bytesOf(data, size));

    GameState state;
    {
        IniSettingsStore store(root);
        LoadSettings(state, store);
        const qint16 progress = readStoredProgress(store);
        if (progress < 0 || progress > 5)
            std::abort();
        // What LoadSettings takes in lies in the ranges the game works with.
        if (state.MessageSpeed < 0 || state.MessageSpeed > 3 || state.MessageType < 0 ||
            state.MessageType > 1 || state.MessageTimer < 1 || state.MessageTimer > 10)
            std::abort();
        SaveSettings(state, store);
        writeStoredProgress(store, progress);
    }
    // What was written reads back the same.
    IniSettingsStore again(root);
    GameState reread;
    LoadSettings(reread, again);
    if (reread.CharaName != state.CharaName || reread.MessageSpeed != state.MessageSpeed ||
        reread.MessageType != state.MessageType || reread.MessageTimer != state.MessageTimer ||
        reread.SoundUse != state.SoundUse)
        std::abort();
    return 0;
}
