#include "platform/store/ini_settings_store.h"
#include "store_sets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <random>

using namespace lumieno;

namespace {

struct WriterCase
{
    const char* name;
    const char* mode; // the writer's argument
    // How many keys, from the first, are written in one write: the five
    // settings, or those and the progress.
    int keysWrittenTogether;
};

class KilledWriter : public ::testing::TestWithParam<WriterCase>
{
};

// Which of the two sets all the given keys come from, or -1 when they are
// of both.
int setOfAll(const QStringList& values, int count)
{
    for (int which = 0; which < 2; ++which) {
        if (values.mid(0, count) == fault::storedTexts(which).mid(0, count))
            return which;
    }
    return -1;
}

} // namespace

// The writer is killed (SIGKILL) at random moments while it writes the store;
// afterwards the store always reads, every key holds one of its two values,
// and the keys written in one write are all of the old set or all of the new.
TEST_P(KilledWriter, StoreStaysReadableAndEachWriteWhole)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QString path = IniSettingsStore(config.path()).filePath(kApplication);
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    const QStringList keys = fault::storedKeys();
    const QStringList first = fault::storedTexts(0);
    const QStringList second = fault::storedTexts(1);

    for (int round = 0; round < 50; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(LUMIENO_STORE_WRITER),
                     {config.path(), QString::fromLatin1(GetParam().mode)});
        ASSERT_TRUE(writer.waitForStarted(10000));
        // Once "ready" is out, every key has been written at least once.
        QByteArray out;
        while (!out.contains("ready") && writer.waitForReadyRead(10000))
            out += writer.readAllStandardOutput();
        ASSERT_TRUE(out.contains("ready")) << "round " << round;
        QThread::usleep(static_cast<unsigned long>(delayUs(random)));
        writer.kill();
        ASSERT_TRUE(writer.waitForFinished(10000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << "round " << round;

        // Read a copy under a new name, so that nothing Qt cached of the
        // earlier rounds takes part.
        const QString copy = config.filePath(QStringLiteral("copy%1.ini").arg(round));
        ASSERT_TRUE(QFile::copy(path, copy)) << "round " << round;
        QSettings settings(copy, QSettings::IniFormat);
        EXPECT_EQ(settings.status(), QSettings::NoError) << "round " << round;

        IniSettingsStore store(config.path());
        int problems = 0;
        store.setProblemHandler([&](const QString&) { ++problems; });
        QStringList values;
        for (int k = 0; k < keys.size(); ++k) {
            const QString value =
                store.readSetting(kApplication, kSection, keys[k], QStringLiteral("<absent>"));
            values.append(value);
            EXPECT_TRUE(value == first[k] || value == second[k])
                << "round " << round << ", " << keys[k].toStdString() << " = "
                << value.toStdString();
        }
        const int which = setOfAll(values, GetParam().keysWrittenTogether);
        EXPECT_GE(which, 0) << "round " << round << ": keys of both sets: "
                            << values.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(problems, 0) << "round " << round;
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bad"))) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, KilledWriter,
                         ::testing::Values(WriterCase{"SaveSettings", "settings", 5},
                                           WriterCase{"ChapterEnd", "chapter", 6}),
                         [](const ::testing::TestParamInfo<WriterCase>& param) {
                             return std::string(param.param.name);
                         });

// A writer killed right after it took Qt's lock file leaves that file empty;
// the next run of the game clears it instead of waiting for it to go stale.
TEST(StoreKill, EmptyLockFileOfAKilledWriterIsCleared)
{
    QTemporaryDir config;
    IniSettingsStore store(config.path());
    const QString lock = store.filePath(kApplication) + QStringLiteral(".lock");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(lock).absolutePath()));
    QFile(lock).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::exists(lock));
    store.readSetting(kApplication, kSection, kKeyName, QString());
    EXPECT_FALSE(QFile::exists(lock));
    store.writeSetting(kApplication, kSection, kKeyName, QStringLiteral("ミナト"));
    EXPECT_EQ(
        IniSettingsStore(config.path()).readSetting(kApplication, kSection, kKeyName, QString()),
        QStringLiteral("ミナト"));
}
