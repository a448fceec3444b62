// Writes the settings store in a loop, alternating two full sets of values,
// until it is killed. Prints "ready" once the first full set is on disk.
//
//   fault_store_writer CONFIG_ROOT settings|chapter
//
// settings: SaveSettings, then the progress on its own; chapter: the end of
// a chapter, the progress and the settings in one write.

#include "platform/store/ini_settings_store.h"
#include "store_sets.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3 ||
        (std::strcmp(argv[2], "settings") != 0 && std::strcmp(argv[2], "chapter") != 0)) {
        std::fprintf(stderr, "usage: fault_store_writer CONFIG_ROOT settings|chapter\n");
        return 2;
    }
    const bool chapterEnd = std::strcmp(argv[2], "chapter") == 0;
    lumieno::IniSettingsStore store(QString::fromLocal8Bit(argv[1]));
    // A killer that never comes must not leave the loop running for ever.
    for (int i = 0; i < 200000; ++i) {
        if (chapterEnd)
            lumieno::fault::writeChapterEnd(store, i % 2);
        else
            lumieno::fault::writeSet(store, i % 2);
        if (i == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
    return 0;
}
