// A config folder on a full disk: a file system of 64 KiB of the test's own
// (a user and mount namespace; skipped where the machine allows none),
// filled to the last byte. The store's save and the record's each tell the
// player the system's reason, and leave nothing beside them.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

TEST(FullDisk, TheStoreAndTheRecordTellTheSystemsReason)
{
    QTemporaryDir folder;
    const QString mounted = folder.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(mounted));
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=64k none \"$1\" || exit 77; mkdir \"$1/lumieno\" || exit 1; "
        "dd if=/dev/zero of=\"$1/filler\" bs=4k 2>/dev/null; "
        "\"$2\" \"$1\"; status=$?; ls -A \"$1/lumieno\" >&2; exit $status");
    QProcess saver;
    saver.setProcessChannelMode(QProcess::SeparateChannels);
    saver.start(QStringLiteral("unshare"),
                {QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                 QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                 QStringLiteral("sh"), mounted, QStringLiteral(LUMIENO_FULL_DISK_SAVER)});
    if (!saver.waitForStarted(10'000))
        GTEST_SKIP() << "unshare cannot be run here";
    ASSERT_TRUE(saver.waitForFinished(60'000));
    const QString left = QString::fromLocal8Bit(saver.readAllStandardError()).trimmed();
    if (saver.exitCode() == 77 || left.contains(QStringLiteral("unshare:")))
        GTEST_SKIP() << "no file system of the test's own here: " << left.toStdString();
    ASSERT_EQ(saver.exitCode(), 0) << left.toStdString();

    const QString reason = QString::fromLocal8Bit(std::strerror(ENOSPC));
    const QStringList told =
        QString::fromUtf8(saver.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(told.size(), 2) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("設定を保存できません。")));
    EXPECT_TRUE(told[1].startsWith(QStringLiteral("続きと既読の記録を保存できません")));
    for (const QString& message : told)
        EXPECT_TRUE(message.contains(QStringLiteral("（%1）").arg(reason)))
            << message.toStdString();
    EXPECT_TRUE(left.isEmpty()) << "left in the config folder: " << left.toStdString();
}
