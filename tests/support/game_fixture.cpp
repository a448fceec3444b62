#include "game_fixture.h"

#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace lumieno::testing {

GameFixture::GameFixture()
    : m_host(QString()), m_store(std::make_unique<IniSettingsStore>(m_configDir.path())),
      m_game(m_host, *m_store)
{
    m_host.setProgramFolder(m_gameDir.path());
    QDir dir(m_gameDir.path());
    dir.mkpath(QStringLiteral("dat"));
    dir.mkpath(QStringLiteral("img"));
    dir.mkpath(QStringLiteral("snd"));
    m_game.state.TransparentColor = qRgb(255, 0, 128);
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
    writeFile(QStringLiteral("dat/p%1").arg(chapter, 2, 10, QLatin1Char('0')), bytes);
}

void GameFixture::writePicture(const QString& name, const QImage& image)
{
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
    const quint32 rate = 8000;
    const quint32 dataBytes = rate * static_cast<quint32>(durationMs) / 1000;
    QByteArray wav;
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav += "RIFF";
    u32(36 + dataBytes);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);    // PCM
    u16(1);    // mono
    u32(rate); // samples a second
    u32(rate); // bytes a second
    u16(1);    // block align
    u16(8);    // bits a sample
    wav += "data";
    u32(dataBytes);
    wav += QByteArray(static_cast<int>(dataBytes), char(0x80));
    writeFile(QStringLiteral("snd/") + name, wav);
}

QString GameFixture::stored(const QString& key)
{
    return m_store->readSetting(kApplication, kSection, key, QStringLiteral("<absent>"));
}

void GameFixture::store(const QString& key, const QString& value)
{
    m_store->writeSetting(kApplication, kSection, key, value);
}

} // namespace lumieno::testing
