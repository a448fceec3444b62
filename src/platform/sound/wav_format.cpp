#include "wav_format.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace lumieno {

namespace {

constexpr quint16 kPcm = 0x0001;
constexpr quint16 kFloat = 0x0003;
constexpr quint16 kExtensible = 0xFFFE;

struct TagName
{
    quint16 tag;
    const char* name;
};

// The formats a WAV of the Windows years may hold.
constexpr TagName kTagNames[] = {
    {0x0002, "MS ADPCM"},
    {0x0006, "A-law"},
    {0x0007, "mu-law"},
    {0x0011, "IMA ADPCM"},
    {0x0022, "DSP Group TrueSpeech"},
    {0x0031, "GSM 6.10"},
    {0x0040, "G.721 ADPCM"},
    {0x0042, "G.723.1"},
    {0x0050, "MPEG Layer-1 or Layer-2"},
    {0x0055, "MPEG Layer-3"},
    {0x00FF, "AAC"},
    {0x0160, "Windows Media Audio 1"},
    {0x0161, "Windows Media Audio"},
    {0x0162, "Windows Media Audio Pro"},
    {0x0163, "Windows Media Audio Lossless"},
    {0x1600, "AAC (ADTS)"},
    {0x2000, "Dolby AC-3"},
};

QString tagText(quint16 tag)
{
    return QStringLiteral("format tag 0x%1")
        .arg(QString::number(tag, 16).toUpper().rightJustified(4, u'0'));
}

} // namespace

bool isRiffWave(const QByteArray& file)
{
    return file.size() >= 12 && std::memcmp(file.constData(), "RIFF", 4) == 0 &&
           std::memcmp(file.constData() + 8, "WAVE", 4) == 0;
}

std::optional<WavLayout> wavLayout(const QByteArray& file)
{
    if (!isRiffWave(file))
        return std::nullopt;
    const char* bytes = file.constData();
    const qint64 end = file.size();
    std::optional<WavLayout> layout;
    // Every chunk takes at least its 8-byte header, so the walk ends.
    for (qint64 at = 12; at + 8 <= end;) {
        const qint64 size = qFromLittleEndian<quint32>(bytes + at + 4);
        const qint64 body = at + 8;
        if (!layout && std::memcmp(bytes + at, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > end)
                return std::nullopt;
            const char* fmt = bytes + body;
            WavLayout found;
            found.format = {qFromLittleEndian<quint16>(fmt), qFromLittleEndian<quint16>(fmt + 14)};
            found.blockAlign = qFromLittleEndian<quint16>(fmt + 12);
            // The extensible format names its real one at the start of its
            // sub-format; the block codecs give their samples a block after
            // the size of their extension.
            if (found.format.tag == kExtensible) {
                if (size < 40 || body + 40 > end)
                    return std::nullopt;
                found.format.tag = qFromLittleEndian<quint16>(fmt + 24);
            } else if (size >= 20 && body + 20 <= end) {
                found.samplesPerBlock = qFromLittleEndian<quint16>(fmt + 18);
            }
            layout = found;
        } else if (layout && std::memcmp(bytes + at, "data", 4) == 0) {
            layout->dataBytes = std::min(size, end - body);
            break;
        }
        at = body + size + (size & 1);
    }
    return layout;
}

QString wavFormatName(WavFormatTag format)
{
    if (format.tag == kPcm)
        return QStringLiteral("PCM of %1 bits").arg(format.bits);
    if (format.tag == kFloat)
        return QStringLiteral("%1-bit float").arg(format.bits);
    const auto known = std::find_if(std::begin(kTagNames), std::end(kTagNames),
                                    [&](const TagName& t) { return t.tag == format.tag; });
    return known == std::end(kTagNames) ? tagText(format.tag) : QString::fromLatin1(known->name);
}

QString wavFormatDescription(WavFormatTag format)
{
    const QString name = wavFormatName(format);
    const QString tag = tagText(format.tag);
    return name == tag ? tag : QStringLiteral("%1 (%2)").arg(name, tag);
}

} // namespace lumieno
