// A config folder on a full disk: a file system of 64 KiB of the test's own
// (a user and mount namespace; skipped where the machine allows none),
// filled to the last byte. The store's save and the record's each tell the
// player the system's reason, and leave nothing beside them; so does keeping
// a bookmark, which loses none kept before, and so does keeping one in a
// folder made read-only.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/case_name.h"

#include <cerrno>
#include <cstring>

namespace {

// What a script run as root of a mount namespace of its own made of the
// small file system at $1 (its other arguments from $2 on) wrote and ended
// with; nothing when the machine gives no such namespace.
struct SmallDisk
{
    bool ran = false;
    bool skipped = false; // the machine gives no such namespace
    QString why;          // not ran: why not
    int status = 0;
    QStringList out; // one line a message
    QString err;
};

SmallDisk onASmallDisk(const QString& script, const QStringList& arguments)
{
    SmallDisk run;
    QTemporaryDir folder;
    const QString mounted = folder.filePath(QStringLiteral("small"));
    if (!QDir().mkpath(mounted)) {
        run.why = QStringLiteral("no folder to mount on");
        return run;
    }
    QProcess shell;
    shell.setProcessChannelMode(QProcess::SeparateChannels);
    shell.start(
        QStringLiteral("unshare"),
        QStringList{QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                    QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"),
                    QStringLiteral("mount -t tmpfs -o size=64k none \"$1\" || exit 77; ") + script,
                    QStringLiteral("sh"), mounted} +
            arguments);
    if (!shell.waitForStarted(10'000)) {
        run.skipped = true;
        run.why = QStringLiteral("unshare cannot be run here");
        return run;
    }
    if (!shell.waitForFinished(60'000)) {
        run.why = QStringLiteral("the script did not end");
        return run;
    }
    run.err = QString::fromLocal8Bit(shell.readAllStandardError()).trimmed();
    if (shell.exitCode() == 77 || run.err.contains(QStringLiteral("unshare:"))) {
        run.skipped = true;
        run.why = QStringLiteral("no file system of the test's own here: ") + run.err;
        return run;
    }
    run.ran = true;
    run.status = shell.exitCode();
    run.out = QString::fromUtf8(shell.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

// Fills the disk to the last byte.
constexpr char kFill[] = "dd if=/dev/zero of=\"$1/filler\" bs=4k 2>/dev/null; ";

const QString kReason = QString::fromLocal8Bit(std::strerror(ENOSPC));

} // namespace

TEST(FullDisk, TheStoreAndTheRecordTellTheSystemsReason)
{
    const SmallDisk run = onASmallDisk(
        QStringLiteral("mkdir \"$1/lumieno\" || exit 1; ") + QString::fromUtf8(kFill) +
            QStringLiteral("\"$2\" \"$1\"; status=$?; ls -A \"$1/lumieno\" >&2; exit $status"),
        {QStringLiteral(LUMIENO_FULL_DISK_SAVER)});
    if (run.skipped)
        GTEST_SKIP() << run.why.toStdString();
    ASSERT_TRUE(run.ran) << run.why.toStdString();
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    const QStringList& told = run.out;
    ASSERT_EQ(told.size(), 2) << told.join(u'\n').toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("設定を保存できません。")));
    EXPECT_TRUE(told[1].startsWith(QStringLiteral("続きと既読の記録を保存できません")));
    for (const QString& message : told)
        EXPECT_TRUE(message.contains(QStringLiteral("（%1）").arg(kReason)))
            << message.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << "left in the config folder: " << run.err.toStdString();
}

namespace {

struct BlockedDisk
{
    const char* name;
    const char* block; // what the script does between the two runs
    int error;         // and the system's reason it gives
};

class BookmarksOnABlockedDisk : public ::testing::TestWithParam<BlockedDisk>
{
};

} // namespace

// Two bookmarks kept while the disk took them; then the disk full, or the
// folder read-only: keeping over one and keeping another are each told
// once, with the system's reason, and a new run finds both bookmarks as they
// were, pictures and all, and nothing else beside them.
TEST_P(BookmarksOnABlockedDisk, KeepingIsToldAndLosesNoneKeptBefore)
{
    const SmallDisk run = onASmallDisk(
        QStringLiteral("\"$2\" \"$1\" keep || exit 1; ") + QString::fromUtf8(GetParam().block) +
            QStringLiteral("\"$2\" \"$1\" again; status=$?; "
                           "ls -A \"$1/lumieno/lumieno.bookmarks\" >&2; exit $status"),
        {QStringLiteral(LUMIENO_FULL_DISK_BOOKMARKS)});
    if (run.skipped)
        GTEST_SKIP() << run.why.toStdString();
    ASSERT_TRUE(run.ran) << run.why.toStdString();
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    const QString reason = QString::fromLocal8Bit(std::strerror(GetParam().error));
    ASSERT_EQ(run.out.size(), 5) << run.out.join(u'\n').toStdString();
    for (const QString& told : run.out.mid(0, 2)) {
        EXPECT_TRUE(
            told.startsWith(QStringLiteral("told しおりを保存できません（%1）").arg(reason)))
            << told.toStdString();
    }
    EXPECT_EQ(run.out.mid(2), QStringList({"1 2 picture", "2 3 picture", "3 empty"}));
    EXPECT_EQ(run.err.split(u'\n'), QStringList({"01.mark", "01.png", "02.mark", "02.png"}));
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, BookmarksOnABlockedDisk,
    ::testing::Values(BlockedDisk{"Full", kFill, ENOSPC},
                      BlockedDisk{"ReadOnly", "mount -o remount,ro \"$1\" || exit 1; ", EROFS}),
    lumieno::CaseName());
