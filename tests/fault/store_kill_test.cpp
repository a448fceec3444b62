#include "platform/ini_settings_store.h"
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

// The writer is killed (SIGKILL) at random moments while it writes the store;
// afterwards the store always reads, and every key holds one of its two
// values: the store is written key by key, each write whole.
TEST(StoreKill, StoreStaysReadableWithOldOrNewValueInEveryKey)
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
        writer.start(QStringLiteral(LUMIENO_STORE_WRITER), {config.path()});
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
        for (int k = 0; k < keys.size(); ++k) {
            const QString value =
                store.readSetting(kApplication, kSection, keys[k], QStringLiteral("<absent>"));
            EXPECT_TRUE(value == first[k] || value == second[k])
                << "round " << round << ", " << keys[k].toStdString() << " = "
                << value.toStdString();
        }
        EXPECT_EQ(problems, 0) << "round " << round;
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".bad"))) << "round " << round;
    }
}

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
