// Writing a file beside its name and renaming it over the old one.

#include "platform/files/atomic_file.h"
#include "support/reading_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumieno;
using namespace lumieno::testing;

TEST(AtomicFileTest, AWriteThatCannotBeMadeSaysWhereAndLeavesNothingBehind)
{
    QTemporaryDir folder;
    const QString blocked = folder.filePath(QStringLiteral("a-file"));
    writeAll(blocked, QByteArray("x"));
    // A folder cannot be made where a file stands.
    const Status written =
        writeFileAtomically(blocked + QStringLiteral("/under/it"), "bytes", QStringLiteral("記録"));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.reason(), Failure::Reason::NotWritten);
    EXPECT_TRUE(written.error().contains(blocked + QStringLiteral("/under/it")));
    // A folder in the file's place cannot be replaced; no part file stays.
    const QString folderAtName = folder.filePath(QStringLiteral("taken"));
    QDir().mkpath(folderAtName);
    EXPECT_FALSE(writeFileAtomically(folderAtName, "bytes", QStringLiteral("記録")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}
