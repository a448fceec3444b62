// Keeps the reader's record in a loop, a page at a time, alternating two
// places (and reading a new page each time), until it is killed. Prints
// "ready" once the first place is on disk, then a line after every write.
//
//   fault_reading_writer RECORD_FILE

#include "reading_sets.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fault_reading_writer RECORD_FILE\n");
        return 2;
    }
    lumieno::ReadingRecord record(QString::fromLocal8Bit(argv[1]));
    // A killer that never comes must not leave the loop running for ever.
    for (int page = 0; page < 100000; ++page) {
        record.pageWaits(lumieno::fault::placeOf(page));
        std::printf(page == 0 ? "ready\n" : "%d\n", page);
        std::fflush(stdout);
    }
    return 0;
}
