/*
 * Sets up a throwaway game on disk and fills it on request. The game's files and the settings
 * store live in two separate temporary folders, so writing one never disturbs the other, and the
 * host is pointed at the first.
 */
#include "game_fixture.h"

#include "platform/sound/wav_file.h"
#include "platform/text/cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lumieno::testing {

// The store needs the path of m_configDir, which is ready because the header declares that member
// before m_store.
GameFixture::GameFixture()
    : m_host(QString()), m_store(std::make_unique<IniSettingsStore>(m_configDir.path()))
{
    m_host.setProgramFolder(m_gameDir.path());
    QDir dir(m_gameDir.path());
    dir.mkpath(QStringLiteral("dat"));
    dir.mkpath(QStringLiteral("img"));
    dir.mkpath(QStringLiteral("snd"));
    m_state.TransparentColor = qRgb(255, 0, 128);
}

GameFixture::~GameFixture() = default;

void GameFixture::writeFile(const QString& relativePath, const QByteArray& bytes)
{
    const QString path = m_gameDir.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void GameFixture::writeScenario(int chapter, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encodeCp932(line);
        bytes += "\r\n";
    }
    // Padded to two digits: chapter 3 becomes dat/p03.
    writeFile(QStringLiteral("dat/p%1").arg(chapter, 2, 10, QLatin1Char('0')), bytes);
}

void GameFixture::writePicture(const QString& name, const QImage& image)
{
    // The format is named because the file name has no extension for Qt to guess it from.
    image.save(m_gameDir.filePath(QStringLiteral("img/") + name), "PNG");
}

void GameFixture::writePicture(const QString& name, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    writePicture(name, image);
}

void GameFixture::writeSound(const QString& name, int durationMs)
{
    constexpr int kRate = 8000;
    // Zero-filled samples are the silence: 250 ms gives 8000 * 250 / 1000 = 2000 of them. The
    // product is taken in 64 bits so that a long clip cannot overflow int.
    writeFile(
        QStringLiteral("snd/") + name,
        wavFile(std::vector<double>(static_cast<std::size_t>(qint64{kRate} * durationMs / 1000)),
                kRate));
}

QString GameFixture::stored(const QString& key)
{
    // The marker tells a missing key from one stored empty.
    return m_store->readSetting(kApplication, kSection, key, QStringLiteral("<absent>"));
}

void GameFixture::store(const QString& key, const QString& value)
{
    m_store->writeSetting(kApplication, kSection, key, value);
}

} // namespace lumieno::testing
