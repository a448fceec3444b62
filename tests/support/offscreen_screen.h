#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

namespace lumieno::testing {

// The platform for QT_QPA_PLATFORM: Qt's offscreen display, with one screen of
// the given size ("1920x1080") when one is given, described in a file written
// into folder. Empty when that file cannot be written.
inline QByteArray offscreenPlatform(const QByteArray& size, const QString& folder)
{
    const QList<QByteArray> sides = size.split('x');
    if (sides.size() != 2)
        return "offscreen";
    const QString path = QDir(folder).filePath(QStringLiteral("screens.json"));
    QFile config(path);
    if (!config.open(QIODevice::WriteOnly))
        return {};
    config.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": )" + sides[0] +
                 R"(, "height": )" + sides[1] +
                 R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    return "offscreen:configfile=" + QFile::encodeName(path);
}

} // namespace lumieno::testing
