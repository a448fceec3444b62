#include "cp932.h"

#include <algorithm>

namespace lumieno {

namespace {

#include "cp932_table.inc"

constexpr char16_t kReplacement = 0xFFFD;

// Row of a lead byte in kCp932Pairs, or -1 when the byte does not start a
// two-byte character.
inline int leadRow(uchar byte)
{
    if (byte >= 0x81 && byte <= 0x9F)
        return byte - 0x81;
    if (byte >= 0xE0 && byte <= 0xFC)
        return byte - 0xE0 + (0x9F - 0x81 + 1);
    return -1;
}

inline bool isTrail(uchar byte)
{
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

} // namespace

QString decodeCp932(QByteArrayView bytes, int* invalidCount)
{
    // Every byte gives at most one UTF-16 unit, so the result never outgrows
    // the input and is written in place.
    QString result(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    char16_t* const begin = out;
    const uchar* in = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = in + bytes.size();
    int invalid = 0;

    while (in < end) {
        const uchar byte = *in++;
        if (byte < 0x80) {
            *out++ = byte;
        } else if (byte >= 0xA1 && byte <= 0xDF) {
            *out++ = char16_t(byte - 0xA1 + 0xFF61); // half-width katakana
        } else if (const int row = leadRow(byte); row >= 0) {
            if (in == end || !isTrail(*in)) {
                // A lead byte with nothing usable after it. The next byte is
                // not consumed, so an ASCII character after a stray lead byte
                // (a comma, say) survives.
                *out++ = kReplacement;
                ++invalid;
                continue;
            }
            // A pair whose second byte is a valid trail byte is taken whole,
            // defined or not, as Windows does.
            const char16_t character = kCp932Pairs[row][*in++ - kCp932TrailFirst];
            if (character == 0) {
                *out++ = kReplacement;
                ++invalid;
            } else {
                *out++ = character;
            }
        } else {
            // 80, A0 and FD to FF are not characters of the code page.
            *out++ = kReplacement;
            ++invalid;
        }
    }

    result.resize(out - begin);
    if (invalidCount)
        *invalidCount = invalid;
    return result;
}

QByteArray encodeCp932(const QString& text)
{
    QByteArray result;
    result.reserve(text.size() * 2);
    const auto* const tableEnd = std::end(kCp932Encode);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            result.append(char(u));
            continue;
        }
        const auto* found =
            std::lower_bound(std::begin(kCp932Encode), tableEnd, u,
                             [](const Cp932EncodeEntry& e, char16_t v) { return e.character < v; });
        if (found == tableEnd || found->character != u) {
            result.append('?');
        } else if (found->code > 0xFF) {
            result.append(char(found->code >> 8));
            result.append(char(found->code & 0xFF));
        } else {
            result.append(char(found->code));
        }
    }
    return result;
}

QString decodeUtf8(QByteArrayView bytes, int* invalidCount)
{
    // A sequence of up to four bytes gives at most two UTF-16 units, and an
    // invalid byte gives one, so the result never outgrows the input. Each
    // maximal part of an ill-formed sequence becomes one U+FFFD, the way the
    // Unicode standard recommends.
    QString result(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    char16_t* const begin = out;
    const uchar* in = reinterpret_cast<const uchar*>(bytes.data());
    const uchar* const end = in + bytes.size();
    int invalid = 0;

    while (in < end) {
        const uchar byte = *in++;
        if (byte < 0x80) {
            *out++ = byte;
            continue;
        }
        int more = 0;
        char32_t code = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
        if (byte >= 0xC2 && byte <= 0xDF) {
            more = 1;
            code = byte & 0x1F;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            more = 2;
            code = byte & 0x0F;
            if (byte == 0xE0)
                low = 0xA0; // no overlong forms
            else if (byte == 0xED)
                high = 0x9F; // no surrogates
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            more = 3;
            code = byte & 0x07;
            if (byte == 0xF0)
                low = 0x90;
            else if (byte == 0xF4)
                high = 0x8F; // nothing above U+10FFFF
        } else {
            *out++ = kReplacement;
            ++invalid;
            continue;
        }
        bool complete = true;
        for (int i = 0; i < more; ++i) {
            if (in == end || *in < low || *in > high) {
                complete = false;
                break;
            }
            code = (code << 6) | (*in++ & 0x3F);
            low = 0x80;
            high = 0xBF;
        }
        if (!complete) {
            *out++ = kReplacement;
            ++invalid;
        } else if (code > 0xFFFF) {
            *out++ = char16_t(0xD800 + ((code - 0x10000) >> 10));
            *out++ = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            *out++ = char16_t(code);
        }
    }

    result.resize(out - begin);
    if (invalidCount)
        *invalidCount = invalid;
    return result;
}

} // namespace lumieno
