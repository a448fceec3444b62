/*
 * Carries file names that are not valid UTF-8 through QString and back. pathFromNative turns each
 * byte that starts no well-formed sequence into one lone low surrogate, and nativePath turns that
 * unit back into its byte, writing the text between as UTF-8. Both depend on the range and pair
 * check in isForeign, so the three must change together. For display, readablePath decodes the
 * stretches around such units as code page 932 or spells their bytes in hex; text so changed no
 * longer names the file.
 */
#include "native_path.h"

#include "platform/text/cp932.h"

namespace lumieno {

namespace {

constexpr char16_t kFirstForeign = 0xDC80;
constexpr char16_t kLastForeign = 0xDCFF;

// Whether the unit at i stands for a byte that is not UTF-8: a lone low
// surrogate of the range, never the second half of a pair.
bool isForeign(QStringView text, qsizetype i)
{
    const char16_t unit = text[i].unicode();
    // U+1F480 is the pair D83D DC80: its second half lies in the range too, and only the unit
    // before it tells it from a byte 0x80.
    return unit >= kFirstForeign && unit <= kLastForeign &&
           (i == 0 || !QChar::isHighSurrogate(text[i - 1].unicode()));
}

bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of bytes (as
// Unicode defines it: no overlong form, no surrogate, nothing past U+10FFFF),
// or 0 where none starts there.
qsizetype sequenceLength(const uchar* bytes, qsizetype left)
{
    const uchar lead = bytes[0];
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    // Bounds of the second byte, narrowed below for four leads. ED B2 80 would spell U+DC80
    // itself; B2 is above 9F, so its bytes are kept one by one and cannot pass for a single byte
    // 0x80.
    uchar low = 0x80;
    uchar high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (left < length || bytes[1] < low || bytes[1] > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (!isContinuation(bytes[i]))
            return 0;
    }
    return length;
}

char32_t codePoint(const uchar* bytes, qsizetype length)
{
    // Payload bits of the lead, by length: E3 81 82 gives 3, then 0xC1, then 0x3042.
    static constexpr uchar kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = bytes[0] & kLeadBits[length];
    for (qsizetype i = 1; i < length; ++i)
        c = (c << 6) | (bytes[i] & 0x3F);
    return c;
}

// A run of units that may hold a name of code page 932: bytes that are not
// UTF-8, and the ASCII characters that can be the second byte of a pair.
bool mayBeCp932(QStringView text, qsizetype i)
{
    const char16_t unit = text[i].unicode();
    // In 83 68 83 41 the bytes 68 and 41 are the letters h and A, so they join the run; "/" and
    // "." lie below 0x40 and end it.
    return (unit >= 0x40 && unit < 0x80) || isForeign(text, i);
}

QString readableRun(QStringView run)
{
    int invalid = 0;
    const QString read = decodeCp932(nativePath(run.toString()), &invalid);
    if (invalid == 0)
        return read;
    QString shown;
    for (qsizetype i = 0; i < run.size(); ++i) {
        if (isForeign(run, i))
            shown += QStringLiteral("\\x") +
                     QString::number(run[i].unicode() - kFirstForeign + 0x80, 16).toUpper();
        else
            shown += run[i];
    }
    return shown;
}

} // namespace

QByteArray nativePath(const QString& path)
{
    if (!holdsForeignBytes(path))
        return path.toUtf8();
    QByteArray bytes;
    bytes.reserve(path.size() * 3);
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isForeign(path, i))
            continue;
        bytes += QStringView(path).sliced(start, i - start).toUtf8();
        bytes += char(path[i].unicode() - kFirstForeign + 0x80);
        start = i + 1;
    }
    bytes += QStringView(path).sliced(start).toUtf8();
    return bytes;
}

QString pathFromNative(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString path;
    path.reserve(bytes.size());
    const uchar* in = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const qsizetype length = sequenceLength(in + i, size - i);
        if (length == 0) {
            // A byte below 0x80 is a sequence of its own, so this one is at least 0x80 and lands
            // in the range. Only it is consumed, as a good sequence may start at the next.
            path += QChar(char16_t(kFirstForeign + in[i] - 0x80));
            ++i;
            continue;
        }
        const char32_t c = codePoint(in + i, length);
        path += QStringView(QChar::fromUcs4(c));
        i += length;
    }
    return path;
}

bool holdsForeignBytes(QStringView path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i].unicode();
        if (unit >= kFirstForeign && unit <= kLastForeign && isForeign(path, i))
            return true;
    }
    return false;
}

QString withForeignBytesReplaced(const QString& path)
{
    QString replaced = path;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (isForeign(path, i))
            replaced[i] = QChar::ReplacementCharacter;
    }
    return replaced;
}

QString readablePath(const QString& text)
{
    if (!holdsForeignBytes(text))
        return text;
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (!mayBeCp932(text, i)) {
            shown += text[i++];
            continue;
        }
        qsizetype end = i;
        bool foreign = false;
        // isForeign stands first so that end moves on at each pass; with foreign first, the short
        // circuit would skip the increment and the loop would not end.
        while (end < text.size() && mayBeCp932(text, end))
            foreign = isForeign(text, end++) || foreign;
        const QStringView run = QStringView(text).sliced(i, end - i);
        if (foreign)
            shown += readableRun(run);
        else
            shown += run;
        i = end;
    }
    return shown;
}

} // namespace lumieno
