// Saves the settings store and then the reader's record once each, and prints
// what the player is told of each, one message a line (its line breaks as
// " / "). For a config folder on a full disk.
//
//   fault_full_disk_saver CONFIG_ROOT

#include "platform/store/ini_settings_store.h"
#include "reading_sets.h"
#include "state/game_state.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fault_full_disk_saver CONFIG_ROOT\n");
        return 2;
    }
    const auto tell = [](const QString& message) {
        std::printf("%s\n",
                    QString(message).replace(u'\n', QStringLiteral(" / ")).toUtf8().constData());
    };
    lumieno::IniSettingsStore store(QString::fromLocal8Bit(argv[1]));
    store.setProblemHandler(tell);
    lumieno::ReadingRecord record(
        store.pathBeside(lumieno::kApplication, lumieno::kReadingRecordSuffix));
    record.setProblemHandler(tell);
    store.writeSetting(lumieno::kApplication, lumieno::kSection, lumieno::kKeyChapter,
                       QStringLiteral("1"));
    record.pageWaits(lumieno::fault::placeOf(0));
    return 0;
}
