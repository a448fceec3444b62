#include "reading_sets.h"
#include "state/reading_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace lumieno;

// The writer of the reader's record is killed (SIGKILL) at random writes;
// afterwards the record always reads whole: the place is one the writer
// kept, with its own name and settings, never a mix of two, and every page
// read before it is there. What the cut write left beside it is gone once
// the record is read again.
TEST(KilledReadingWriter, TheRecordReadsWholeAsTheLastWholeWriteLeftIt)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QString path = config.filePath(QStringLiteral("lumieno/lumieno.reading"));
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> writes(0, 60);

    for (int round = 0; round < 30; ++round) {
        QFile::remove(path);
        QProcess writer;
        writer.start(QStringLiteral(LUMIENO_READING_WRITER), {path});
        ASSERT_TRUE(writer.waitForStarted(10000));
        // Killed after a number of writes, while it is in the next one or
        // between two.
        const int after = writes(random);
        QByteArray out;
        while (out.count('\n') < after + 1 && writer.waitForReadyRead(10000))
            out += writer.readAllStandardOutput();
        ASSERT_TRUE(out.startsWith("ready")) << "round " << round;
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(10000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << "round " << round;

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "round " << round;
        const Result<ReadingFile> read = decodeReadingFile(file.readAll());
        ASSERT_TRUE(read) << "round " << round << ": " << read.error().toStdString();
        ASSERT_TRUE(read->place) << "round " << round;
        const int page = read->place->line - 1;
        EXPECT_GE(page, after) << "round " << round << ": a write reported done is lost";
        EXPECT_EQ(*read->place, fault::placeOf(page)) << "round " << round;
        for (int earlier = 0; earlier <= page; ++earlier)
            ASSERT_TRUE(read->pages.contains(fault::placeOf(earlier).chapter, earlier + 1))
                << "round " << round << ", page " << earlier;

        ReadingRecord again(path);
        EXPECT_EQ(again.place(), read->place);
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("lumieno.reading")})
            << "round " << round;
    }
}
