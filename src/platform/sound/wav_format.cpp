/*
 * Walks the chunks of a RIFF WAVE file held in memory and puts its sample format into words. The
 * walk keeps the first format chunk, then looks for a fact chunk and the first data chunk behind
 * it, so what lies before the format chunk is passed over. The format it finds is a tag with a bit
 * count, and the naming functions take that pair alone, without the file. One shared routine makes
 * the English and the Japanese name, and both fall back on the tag's number when the table has no
 * entry.
 */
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
    // In the player's messages, when Japanese writes it otherwise.
    const char* japanese = nullptr;
};

// The formats a WAV of the Windows years may hold.
constexpr TagName kTagNames[] = {
    {0x0002, "MS ADPCM"},
    {0x0006, "A-law"},
    {0x0007, "mu-law", "μ-law"},
    {0x0011, "IMA ADPCM"},
    {0x0022, "DSP Group TrueSpeech"},
    {0x0031, "GSM 6.10"},
    {0x0040, "G.721 ADPCM"},
    {0x0042, "G.723.1"},
    {0x0050, "MPEG Layer-1 or Layer-2", "MPEG Layer-1 または Layer-2"},
    {0x0055, "MPEG Layer-3"},
    {0x00FF, "AAC"},
    {0x0160, "Windows Media Audio 1"},
    {0x0161, "Windows Media Audio"},
    {0x0162, "Windows Media Audio Pro"},
    {0x0163, "Windows Media Audio Lossless"},
    {0x1600, "AAC (ADTS)"},
    {0x2000, "Dolby AC-3"},
};

// Points into the static table, so the result stays valid; null for a tag the table lacks, which
// the callers turn into the tag's number.
const TagName* knownTag(quint16 tag)
{
    const auto known = std::find_if(std::begin(kTagNames), std::end(kTagNames),
                                    [&](const TagName& t) { return t.tag == tag; });
    return known == std::end(kTagNames) ? nullptr : known;
}

QString tagNumber(quint16 tag)
{
    // Upper case is applied to the digits alone, before the prefix is added, so the x stays small:
    // 0xff becomes "FF", then "00FF", then "0x00FF".
    return QStringLiteral("0x%1").arg(QString::number(tag, 16).toUpper().rightJustified(4, u'0'));
}

QString tagText(quint16 tag)
{
    return QStringLiteral("format tag %1").arg(tagNumber(tag));
}

} // namespace

bool isRiffWave(const QByteArray& file)
{
    // The length is tested first, since the comparisons read up to byte 12. The size field in
    // bytes 4 to 7 is not looked at.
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
        // Read as unsigned 32 bits and held in 64, so the size is never negative and the sums
        // below cannot overflow.
        const qint64 size = qFromLittleEndian<quint32>(bytes + at + 4);
        const qint64 body = at + 8;
        // An odd body is followed by a pad byte: a chunk at 12 with 5 bytes of body takes 8 + 5 +
        // 1 = 14 bytes, fewer if the file ends first.
        const qint64 chunkBytes = std::min(body + size + (size & 1), end) - at;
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
                // The sub-format starts 24 bytes into the body. The bits stay those of the plain
                // field at 14.
                if (size < 40 || body + 40 > end)
                    return std::nullopt;
                found.format.tag = qFromLittleEndian<quint16>(fmt + 24);
            } else if (size >= 20 && body + 20 <= end) {
                // Bytes 16 and 17 hold the extension's size, so this field needs a body of at
                // least 20 bytes.
                found.samplesPerBlock = qFromLittleEndian<quint16>(fmt + 18);
            }
            found.formatAt = at;
            found.formatBytes = chunkBytes;
            layout = found;
        } else if (layout && layout->factBytes == 0 && std::memcmp(bytes + at, "fact", 4) == 0) {
            layout->factAt = at;
            layout->factBytes = chunkBytes;
        } else if (layout && std::memcmp(bytes + at, "data", 4) == 0) {
            // A header may claim more than the file holds; only what is there counts. The loop
            // condition keeps body within end, so this is never negative.
            layout->dataBytes = std::min(size, end - body);
            layout->dataAt = at;
            break;
        }
        at = body + size + (size & 1);
    }
    return layout;
}

namespace {

// The format's name for authors, in English, or for the player, in Japanese.
QString formatName(WavFormatTag format, bool forPlayer)
{
    if (format.tag == kPcm)
        return (forPlayer ? QStringLiteral("%1 ビット PCM") : QStringLiteral("PCM of %1 bits"))
            .arg(format.bits);
    if (format.tag == kFloat)
        return (forPlayer ? QStringLiteral("%1 ビット浮動小数点") : QStringLiteral("%1-bit float"))
            .arg(format.bits);
    const TagName* known = knownTag(format.tag);
    if (!known)
        return forPlayer ? QStringLiteral("フォーマットタグ %1").arg(tagNumber(format.tag))
                         : tagText(format.tag);
    return forPlayer && known->japanese ? QString::fromUtf8(known->japanese)
                                        : QString::fromLatin1(known->name);
}

} // namespace

QString wavFormatName(WavFormatTag format)
{
    return formatName(format, false);
}

QString playerWavFormatName(WavFormatTag format)
{
    return formatName(format, true);
}

QString wavFormatDescription(WavFormatTag format)
{
    const QString name = wavFormatName(format);
    const QString tag = tagText(format.tag);
    // An unknown tag already has its number as its name, so it is given once and not repeated in
    // brackets.
    return name == tag ? tag : QStringLiteral("%1 (%2)").arg(name, tag);
}

} // namespace lumieno
