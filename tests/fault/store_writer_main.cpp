// Writes the settings store in a loop, alternating two full sets of values,
// each through the game's own SaveSettings, until it is killed. Prints "ready"
// once the first full set is on disk.

#include "platform/ini_settings_store.h"
#include "store_sets.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fault_store_writer CONFIG_ROOT\n");
        return 2;
    }
    lumieno::IniSettingsStore store(QString::fromLocal8Bit(argv[1]));
    // A killer that never comes must not leave the loop running for ever.
    for (int i = 0; i < 200000; ++i) {
        lumieno::fault::writeSet(store, i % 2);
        if (i == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
    return 0;
}
