/*
 * Turns the bytes of an INI file into entries of section, key and value, and back into bytes.
 * Parsing first turns away input that is not UTF-8 or holds a NUL, then cuts the rest into logical
 * lines and decodes keys and values by separate escape rules; a damaged line is noted and reading
 * goes on. Values stay in memory with their type markers ("@@home" for "@home"), which are taken
 * off only at lookup. What escapeKey and escapeString write has to be readable by unescapeKey and
 * unescapeValue, so the two sides change together.
 */
#include "ini_text.h"

#include "platform/text/elide.h"

#include <QStringDecoder>

namespace lumieno {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";
// How much of a damaged line a message shows.
constexpr int kShownLineLength = 40;

// Line ends count as blanks here, which lets readLine pass over empty lines; within a value only
// space and tab are skipped or chopped.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The bytes that can change readLine's state. A byte missing here is passed over before the
// branches below it are tried.
bool isSpecial(char c)
{
    return c == '\n' || c == '\r' || c == '\\' || c == '"' || c == ';' || c == '=';
}

// Gives -1 for anything that is no digit, so a caller can test the digit against its own base; the
// octal escapes rely on this too.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isHexDigit(char16_t c)
{
    // The range is checked before the cast, which would otherwise cut U+0141 down to 0x41 and take
    // it for "A".
    return c < 0x80 && hexValue(static_cast<char>(c)) >= 0;
}

// Where the first byte that is not part of well-formed UTF-8 lies (overlong
// forms, surrogates and code points past U+10FFFF included), or -1.
qsizetype firstInvalidUtf8(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        char32_t lowest = 0;
        // 0xC0 and 0xC1 are left out because they could only begin overlong forms of characters
        // below 0x80. "lowest" is the smallest code that needs this many bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
            lowest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
            lowest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
            lowest = 0x10000;
        } else {
            return i;
        }
        // A sequence cut off by the end of the data is reported at its lead byte, and the bytes
        // after it are never read out of range.
        if (i + length > size)
            return i;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0u) != 0x80u)
                return i;
            // Each following byte adds six bits: E3 82 B2 starts as 3, becomes 0xC2, then 0x30B2.
            code = (code << 6) | (next & 0x3Fu);
        }
        // These pass the byte checks but are still not well formed: E0 80 80 gives 0 (below
        // 0x800), ED A0 80 gives the surrogate 0xD800, F4 90 80 80 gives 0x110000.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

// The line number (from 1) of a byte offset; LF, CR and CR LF each end a line.
int lineNumberAt(QByteArrayView bytes, qsizetype offset)
{
    int line = 1;
    for (qsizetype i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    }
    return line;
}

// The physical line around a byte offset, shortened for a message.
QString shownLine(QByteArrayView bytes, qsizetype offset)
{
    qsizetype start = offset;
    while (start > 0 && bytes[start - 1] != '\n' && bytes[start - 1] != '\r')
        --start;
    qsizetype end = offset;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
        ++end;
    // The cut falls next to a CR or LF or at an end of the data, so it never splits a character.
    // parse asks for the line's text only after the whole input has passed the UTF-8 check.
    return elided(QString::fromUtf8(bytes.sliced(start, end - start)), kShownLineLength);
}

struct Damage
{
    int line = 0;
    Status status;
};

Damage damageAt(QByteArrayView bytes, qsizetype offset, const QString& what, bool showLine)
{
    const int line = lineNumberAt(bytes, offset);
    QString message = QStringLiteral("%1 行目、%2").arg(line).arg(what);
    if (showLine)
        message += QStringLiteral(": ") + shownLine(bytes, offset);
    return {line, failure(Failure::Reason::Damaged, message)};
}

// One logical line of the file: where it starts, how long it is, and where its
// first unquoted "=" lies (-1 for none). A quoted part and a backslash before
// the line end carry it on over the next line; a ";" at the start makes a
// comment line, which is passed over, and elsewhere outside quotes ends it.
struct LineSpan
{
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype equals = -1;
};

// Moves position past the line it returns, so calling it again with the same position walks
// through the data. It returns false only when nothing but blanks and comments is left.
bool readLine(QByteArrayView data, qsizetype& position, LineSpan& line)
{
    const qsizetype size = data.size();
    bool inQuotes = false;
    line.equals = -1;
    qsizetype start = position;
    while (start < size && isBlank(data[start]))
        ++start;
    qsizetype i = start;
    while (i < size) {
        const char ch = data[i++];
        if (!isSpecial(ch))
            continue;
        if (ch == '=') {
            // Only the first "=" separates key and value: "a=b=c" is the key "a" with the value
            // "b=c". One inside quotes does not count.
            if (!inQuotes && line.equals == -1)
                line.equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                // The line end is given back so that it is not part of the line's length; the next
                // call skips it as a blank.
                --i;
                break;
            }
        } else if (ch == '\\') {
            // The byte after a backslash is consumed here, so an escaped quote does not toggle
            // inQuotes and an escaped line end does not end the line. For CR LF, in either order,
            // both bytes are taken.
            if (i < size) {
                const char escaped = data[i++];
                if (i < size) {
                    const char after = data[i];
                    if ((escaped == '\n' && after == '\r') || (escaped == '\r' && after == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (i == start + 1) { // ';' opening a comment line
            // A comment runs to the physical line end, whatever quotes or backslashes it holds.
            // start then moves to the next text, so the same call goes on to return the line after
            // the comment.
            while (i < size && data[i] != '\n' && data[i] != '\r')
                ++i;
            while (i < size && isBlank(data[i]))
                ++i;
            start = i;
        } else if (!inQuotes) { // ';' after a value
            // The ";" is left unread, so the next call finds it at its own start and skips the
            // rest as a comment: "a=1;note" gives "a=1", and then "note" is passed over.
            --i;
            break;
        }
    }
    position = i;
    line.start = start;
    line.length = i - start;
    return line.length > 0;
}

// A key or a section name: "%XX" and "%UXXXX" stand for the character with
// that code, "\" for "/".
QString unescapeKey(QByteArrayView bytes)
{
    // Decoding comes before the escapes are resolved, so a "%XX" is one UTF-16 code unit and not a
    // UTF-8 byte: "%E9" is U+00E9. A character beyond U+FFFF takes two "%UXXXX".
    const QString decoded = QString::fromUtf8(bytes);
    QString result;
    result.reserve(decoded.size());
    qsizetype i = 0;
    while (i < decoded.size()) {
        const QChar ch = decoded.at(i);
        if (ch == QLatin1Char('\\')) {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch != QLatin1Char('%') || i + 1 >= decoded.size()) {
            result += ch;
            ++i;
            continue;
        }
        const bool wide = decoded.at(i + 1) == QLatin1Char('U');
        const qsizetype first = wide ? i + 2 : i + 1;
        const qsizetype digits = wide ? 4 : 2;
        bool ok = first + digits <= decoded.size();
        // Read as Qt reads them, blanks, a sign and "0x" included.
        const ushort code = ok ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16) : 0;
        // A "%" without a valid number after it stands for itself. Only the "%" is consumed, so
        // what follows is read as usual: "a%zz" stays "a%zz".
        if (!ok) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
    return result;
}

QByteArray escapeKey(const QString& key)
{
    QByteArray result;
    result.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t ch = key.at(i).unicode();
        // A "\" at the end of a key would take the "=" after it for its own.
        if (ch == u'/' && i + 1 < key.size()) {
            // The separator is written as "\", which unescapeKey turns back into "/". A real
            // backslash in a key falls through to "%5C", so the two stay distinct.
            result += '\\';
        } else if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') ||
                   (ch >= u'0' && ch <= u'9') || ch == u'_' || ch == u'-' || ch == u'.') {
            result += static_cast<char>(ch);
        } else if (ch <= 0xFF) {
            // This takes the other characters up to U+00FF, such as a space ("%20") or a "/" at
            // the very end of the key ("%2F").
            result += '%';
            result += kHexDigits[ch / 16];
            result += kHexDigits[ch % 16];
        } else {
            result += "%U";
            // Writes the four hex digits from the highest down, with leading zeros, because the
            // reader takes exactly four: U+3042 becomes "%U3042".
            for (int shift = 12; shift >= 0; shift -= 4)
                result += kHexDigits[(ch >> shift) & 0xF];
        }
    }
    return result;
}

QByteArray sectionHeader(const QString& name)
{
    if (name.isEmpty())
        return QByteArrayLiteral("[General]");
    // "General" itself names the section of keys outside any section.
    if (name.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
        return "[%" + name.toLatin1() + ']';
    return '[' + escapeKey(name) + ']';
}

QString sectionName(QByteArrayView header)
{
    if (header.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    // This has to come before unescapeKey, which would find no hex number in "ge" and leave the
    // "%" in the name.
    if (header.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(header.sliced(1));
    return unescapeKey(header);
}

// Returns 0 when c names no character, which the caller takes as "try the other escapes"; a NUL is
// written as the octal escape "\0" and does not come through here.
char namedEscape(char c)
{
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\':
        return c;
    default:
        return 0;
    }
}

// limit is the length up to which the text must stay as it is, so blanks that came from escapes
// are kept: in "a\t  " the two spaces go and the escaped tab stays.
void chopTrailingBlanks(QString& text, qsizetype limit)
{
    while (text.size() > limit &&
           (text.back() == QLatin1Char(' ') || text.back() == QLatin1Char('\t')))
        text.chop(1);
}

// The value part of a key line, after the "=".
IniValue unescapeValue(QByteArrayView bytes)
{
    // Builds the value part by part: current holds the part being read, and an unquoted comma
    // closes it. The last part is appended after the loop, so even an empty value has one part,
    // and "a," is a list of "a" and an empty text.
    IniValue value;
    QString current;
    // One decoder for the whole value, as Qt reads it: a byte order mark is
    // dropped at its start only.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    bool inQuotes = false;
    bool currentQuoted = false;
    bool skipBlanks = true;
    bool chopAtEnd = true;
    qsizetype chopLimit = 0;
    // Reads the digits of a \x or octal escape from i on.
    const auto numericEscape = [&](int base, char16_t code) {
        // Takes as many digits as follow, with no upper count, and keeps the low 16 bits:
        // "\x12345" gives U+2345. This is why escapeString must also escape a hex digit that
        // follows such an escape.
        while (i < size) {
            const int digit = hexValue(bytes[i]);
            if (digit < 0 || digit >= base)
                break;
            code = static_cast<char16_t>(code * base + digit);
            ++i;
        }
        current += QChar(code);
    };

    while (true) {
        if (skipBlanks) {
            // Runs at the start of each part and after a closing quote, so "a, b" has the parts
            // "a" and "b", and blanks behind a quoted text are not added to it.
            while (i < size && (bytes[i] == ' ' || bytes[i] == '\t'))
                ++i;
            skipBlanks = false;
            chopLimit = current.size();
        }
        if (i >= size)
            break;
        const char ch = bytes[i];
        if (ch == '\\') {
            ++i;
            if (i >= size) {
                // A lone backslash at the very end adds nothing, but the blanks before it are
                // kept.
                chopAtEnd = false;
                break;
            }
            const char escaped = bytes[i++];
            if (const char named = namedEscape(escaped)) {
                current += QLatin1Char(named);
            } else if (escaped == 'x') {
                if (i >= size) {
                    chopAtEnd = false;
                    break;
                }
                if (hexValue(bytes[i]) >= 0)
                    numericEscape(16, 0);
            } else if (escaped >= '0' && escaped <= '7') {
                numericEscape(8, static_cast<char16_t>(escaped - '0'));
            } else if (escaped == '\n' || escaped == '\r') {
                // A backslash before the line end carries the value on.
                if (i < size && (bytes[i] == '\n' || bytes[i] == '\r') && bytes[i] != escaped)
                    ++i;
            }
            // Any other escaped character is dropped.
            chopLimit = current.size();
            continue;
        }
        if (ch == '"') {
            ++i;
            // Stays set for the rest of the part, even after the closing quote, and turns off the
            // chopping of trailing blanks, so that spaces inside quotes survive.
            currentQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks = true;
            continue;
        }
        if (ch == ',' && !inQuotes) {
            if (!currentQuoted)
                chopTrailingBlanks(current, chopLimit);
            value.isList = true;
            value.parts.append(current);
            current.clear();
            currentQuoted = false;
            ++i;
            skipBlanks = true;
            continue;
        }
        // The search starts one byte further on, so the loop always moves forward and a comma
        // inside quotes, which reaches this point, is taken as ordinary text. Runs end only at
        // ASCII bytes, so no multi-byte character is split between two decoder calls.
        qsizetype j = i + 1;
        while (j < size && bytes[j] != '\\' && bytes[j] != '"' && bytes[j] != ',')
            ++j;
        current += utf8(bytes.sliced(i, j - i));
        i = j;
    }
    if (chopAtEnd && !currentQuoted)
        chopTrailingBlanks(current, chopLimit);
    value.parts.append(current);
    return value;
}

// Texts with these markers hold one byte in each character. They are written that way by
// escapeString, and textOfPart turns "@ByteArray(" back through Latin-1.
bool startsWithTypeMarker(const QString& text)
{
    return text.startsWith(QLatin1String("@ByteArray(")) ||
           text.startsWith(QLatin1String("@Variant(")) ||
           text.startsWith(QLatin1String("@DateTime("));
}

void escapeString(const QString& text, QByteArray& result)
{
    // Qt writes its own binary types byte by byte; everything else is UTF-8.
    const bool utf8 = !startsWithTypeMarker(text);
    // result may already hold earlier parts of a list; the quotes below must enclose only what is
    // added from here on.
    const qsizetype start = result.size();
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    const auto hexEscape = [&](char16_t ch) {
        result += "\\x";
        result += QByteArray::number(ch, 16);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        if (ch == u';' || ch == u',' || ch == u'=')
            needsQuotes = true;
        // A digit right after a numeric escape would be read as part of it: U+0001 followed by "b"
        // is written "\x1\x62", since "\x1b" would be one character. The flag stays set, because
        // the new escape has the same problem with the digit after it.
        if (escapeNextIfHex && isHexDigit(ch)) {
            hexEscape(ch);
            continue;
        }
        escapeNextIfHex = false;
        switch (ch) {
        case u'\0':
            result += "\\0";
            escapeNextIfHex = true;
            break;
        case u'\a':
            result += "\\a";
            break;
        case u'\b':
            result += "\\b";
            break;
        case u'\f':
            result += "\\f";
            break;
        case u'\n':
            result += "\\n";
            break;
        case u'\r':
            result += "\\r";
            break;
        case u'\t':
            result += "\\t";
            break;
        case u'\v':
            result += "\\v";
            break;
        case u'"':
        case u'\\':
            result += '\\';
            result += static_cast<char>(ch);
            break;
        default:
            if (ch <= 0x1F || (ch >= 0x7F && !utf8)) {
                hexEscape(ch);
                escapeNextIfHex = true;
            } else if (!utf8 || ch < 0x80) {
                result += static_cast<char>(ch);
            } else if (QChar::isHighSurrogate(ch) && i + 1 < text.size() &&
                       text.at(i + 1).isLowSurrogate()) {
                // Both halves are converted together into one four-byte sequence; the extra step
                // keeps the second half from being handled again as a lone surrogate.
                result += QStringView(text).sliced(i, 2).toUtf8();
                ++i;
            } else if (QChar::isSurrogate(ch) || ch == 0xFEFF) {
                // Half of a pair has no UTF-8 form, and a byte order mark
                // would be dropped where it starts a value: the escape keeps
                // them.
                hexEscape(ch);
                escapeNextIfHex = true;
            } else {
                result += QStringView(text).sliced(i, 1).toUtf8();
            }
        }
    }
    // Without quotes, ";" would end the line, "," would split the text into a list, and spaces at
    // either end would be dropped on reading. Tabs need no quotes, as they are written as "\t".
    // The size check keeps an empty text from being indexed.
    if (needsQuotes ||
        (start < result.size() && (result.at(start) == ' ' || result.back() == ' '))) {
        result.insert(start, '"');
        result += '"';
    }
}

QByteArray escapeValue(const IniValue& value)
{
    QByteArray result;
    if (!value.isList) {
        // value(0) gives an empty string when there is no part, so the line is then written as
        // "key=".
        escapeString(value.parts.value(0), result);
        return result;
    }
    // An empty list needs a marker, since an empty value would be read back as one empty text.
    if (value.parts.isEmpty())
        return QByteArrayLiteral("@Invalid()");
    for (qsizetype i = 0; i < value.parts.size(); ++i) {
        if (i != 0)
            result += ", ";
        // Each part is quoted on its own, so a comma within a part stays distinct from the
        // separator; the reader skips the space after the separator.
        escapeString(value.parts.at(i), result);
    }
    return result;
}

// The text one written part stands for, read as QSettings reads it; absent
// for "@Invalid()" and for Qt's other types.
std::optional<QString> textOfPart(const QString& part)
{
    if (!part.startsWith(QLatin1Char('@')))
        return part;
    // A marker counts only when the closing parenthesis is there; "@Size(3" is returned as it
    // stands. The numbers 11 and 8 below are the lengths of "@ByteArray(" and "@String(".
    if (part.endsWith(QLatin1Char(')'))) {
        if (part.startsWith(QLatin1String("@ByteArray(")))
            return QString::fromUtf8(QStringView(part).sliced(11).chopped(1).toLatin1());
        if (part.startsWith(QLatin1String("@String(")))
            return QStringView(part).sliced(8).chopped(1).toString();
        for (const char* marker : {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("}) {
            if (part.startsWith(QLatin1String(marker)))
                return std::nullopt;
        }
        if (part == QLatin1String("@Invalid()"))
            return std::nullopt;
    }
    // Undoes the doubling by setValue: "@@home" is the text "@home".
    if (part.startsWith(QLatin1String("@@")))
        return part.sliced(1);
    return part;
}

} // namespace

IniText::Parsed IniText::parse(QByteArrayView bytes)
{
    Parsed parsed;
    const auto damaged = [&](qsizetype offset, const QString& what, bool showLine) {
        // Only the first damage is kept, so the message and damagedLine belong to the same place.
        // Offsets must count from the start of the whole input, which holds in both passes below.
        if (!parsed.damage.ok())
            return;
        const Damage damage = damageAt(bytes, offset, what, showLine);
        parsed.damage = damage.status;
        parsed.damagedLine = damage.line;
    };
    if (const qsizetype bad = firstInvalidUtf8(bytes); bad >= 0) {
        damaged(bad, QStringLiteral("UTF-8 のテキストではないバイトがあります"), false);
        // Returns with no entries at all, as does the NUL check; damage found in single lines
        // further down still leaves the other lines' entries in parsed.text.
        return parsed;
    }
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0) {
        damaged(nul, QStringLiteral("NUL 文字があります"), false);
        return parsed;
    }

    // Declared outside readLines so that the current section carries over from one line to the
    // next.
    QString section;
    QString keyPrefix;
    const auto readLines = [&](QByteArrayView data, qsizetype position) {
        LineSpan span;
        while (readLine(data, position, span)) {
            const QByteArrayView line = data.sliced(span.start, span.length);
            if (line.startsWith('[')) {
                qsizetype close = line.indexOf(']');
                if (close < 0) {
                    damaged(span.start, QStringLiteral("「[」で始まる行に「]」がありません"), true);
                    // Without a "]" the rest of the line is taken as the section's name, so the
                    // keys below it do not end up in the previous section.
                    close = line.size();
                }
                const QByteArrayView header = line.sliced(1, close - 1).trimmed();
                section = sectionName(header);
                // QSettings gives the keys of a section "[]" names of their
                // own ("/key"), which no lookup reaches.
                const bool general = header.compare("general", Qt::CaseInsensitive) == 0;
                keyPrefix = section.isEmpty() && !general ? QStringLiteral("/") : QString();
                continue;
            }
            if (span.equals < 0) {
                // A byte order mark alone on the first line is no damage
                // (QSettings 6.4 calls it one).
                if (span.start != 0 || !line.startsWith(kByteOrderMark) ||
                    !line.sliced(3).trimmed().isEmpty())
                    damaged(span.start, QStringLiteral("「=」のない行があります"), true);
                continue;
            }
            const qsizetype equals = span.equals - span.start;
            const QByteArrayView key = line.first(equals).trimmed();
            // A key that appears twice in a section keeps its last value, as setRawValue replaces
            // the earlier one. The value is not trimmed here; unescapeValue deals with blanks,
            // because quoted ones must stay.
            parsed.text.setRawValue(section, keyPrefix + unescapeKey(key),
                                    unescapeValue(line.sliced(equals + 1)));
        }
    };

    qsizetype firstSection = 0;
    if (bytes.startsWith(kByteOrderMark)) {
        // Read as QSettings reads it: the sections are found after the byte
        // order mark, but the keys before the first one are read with it, as
        // the start of their first line (where decoding drops it again).
        qsizetype position = kByteOrderMark.size();
        LineSpan span;
        // Holds when no section is found: the first pass then reads the whole input and the second
        // one nothing.
        firstSection = bytes.size();
        // Uses readLine instead of a search for "[" so that a bracket inside a value or a comment
        // is not taken for a section.
        while (readLine(bytes, position, span)) {
            if (bytes[span.start] == '[') {
                firstSection = span.start;
                break;
            }
        }
        readLines(bytes.first(firstSection), 0);
    }
    readLines(bytes, firstSection);
    return parsed;
}

std::optional<QString> IniText::value(const QString& section, const QString& key) const
{
    // Uses find, so that asking for an absent section or key does not create it.
    const auto foundSection = m_sections.find(section);
    if (foundSection == m_sections.end())
        return std::nullopt;
    const auto found = foundSection->second.find(key);
    if (found == foundSection->second.end())
        return std::nullopt;
    const IniValue& value = found->second;
    if (!value.isList)
        return textOfPart(value.parts.value(0));
    QStringList texts;
    for (const QString& part : value.parts)
        texts.append(textOfPart(part).value_or(QString()));
    return texts.join(QStringLiteral(", "));
}

void IniText::setValue(const QString& section, const QString& key, const QString& text)
{
    QString part;
    // Tested before the "@" case: textOfPart returns what lies inside "@String(" untouched, so a
    // leading "@" needs no doubling there.
    if (text.contains(QChar(u'\0')))
        part = QStringLiteral("@String(") + text + QLatin1Char(')');
    else if (text.startsWith(QLatin1Char('@')))
        part = QLatin1Char('@') + text;
    else
        part = text;
    setRawValue(section, key, IniValue{{part}, false});
}

// Stores the value as given, creating the section if needed. Callers pass it in its written form,
// with a leading "@" already doubled, since value() interprets markers.
void IniText::setRawValue(const QString& section, const QString& key, IniValue value)
{
    m_sections[section][key] = std::move(value);
}

QByteArray IniText::toBytes() const
{
    // Built from m_sections alone, so the comments and the layout of a file that was parsed are
    // not written again.
    QByteArray result;
    bool first = true;
    for (const auto& [name, keys] : m_sections) {
        // Skipped before "first" is touched, so a section without keys leaves neither a header nor
        // a stray blank line.
        if (keys.empty())
            continue;
        if (!first)
            result += '\n';
        first = false;
        result += sectionHeader(name);
        result += '\n';
        for (const auto& [key, value] : keys) {
            result += escapeKey(key);
            result += '=';
            result += escapeValue(value);
            result += '\n';
        }
    }
    return result;
}

} // namespace lumieno
