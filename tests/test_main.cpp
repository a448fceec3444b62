#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test runs inside one QApplication on an offscreen display. A test
// program may ask for a screen of its own size (LUMIENO_TEST_SCREEN=1920x1080,
// set by lumieno_add_test's SCREEN); otherwise the screen is Qt's 800 x 800.
int main(int argc, char** argv)
{
    QByteArray platform = "offscreen";
    QTemporaryDir configDir;
    const QList<QByteArray> size = qgetenv("LUMIENO_TEST_SCREEN").split('x');
    if (size.size() == 2) {
        const QString path = configDir.filePath(QStringLiteral("screens.json"));
        QFile config(path);
        if (!config.open(QIODevice::WriteOnly))
            return 2;
        config.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": )" + size[0] +
                     R"(, "height": )" + size[1] +
                     R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.close();
        platform += ":configfile=" + QFile::encodeName(path);
    }
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
