#pragma once

#include <QFile>
#include <QString>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

namespace lumieno::testing {

// Makes a folder look as a game folder copied long ago does: its entries last
// changed a minute before anyone looks, so that what is read of them is kept.
inline void backdateFolder(const QString& path)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const timespec times[2] = {{now.tv_sec - 60, 0}, {now.tv_sec - 60, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0)
        << path.toStdString();
}

} // namespace lumieno::testing
