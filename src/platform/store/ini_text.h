#pragma once

#include "platform/host/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace lumieno {

// One value as an INI file holds it: a text, or a list of texts (a value with
// unquoted commas), each with its escapes undone but its "@" markers kept
// (Qt writes "@@" for a text that starts with "@", "@String(...)" for one with
// a NUL character, "@Invalid()" for no value, and its own types as
// "@Variant(...)", "@Rect(...)" and the like).
struct IniValue
{
    QStringList parts;
    bool isList = false;
    bool operator==(const IniValue&) const = default;
};

// The sections, keys and values of an INI file, read and written the way
// Qt's QSettings reads and writes its IniFormat, so that a file written by
// either reads the same in both.
//
// Why a codec of the program's own, where QSettings reads and writes the
// format: QSettings opens its file with a blocking open and reads it whole,
// so a named pipe in place of the store holds the player before its title
// for good, and /dev/zero is read without end; it reads no bounded part of a
// file, says nothing of where a file is damaged, and writes through a lock
// file and a save file of its own beside the store. The store
// (IniSettingsStore) opens only a regular file, without blocking, reads at
// most 64 KiB of it and hands the bytes to this codec, which never touches a
// file. Tests hold it against QSettings both ways, and a fuzz target on any
// bytes.
//
// Writing: a section per "[name]" line, General (the section "") first and
// the others in order of their names, a blank line between sections, the
// keys of a section in order, one "key=value" line each. Section names and
// keys are kept as they are where they hold only ASCII letters, digits, "_",
// "-" and "."; any other character is written "%XX" (up to U+00FF) or
// "%UXXXX", and "/" as "\". A value is put in double quotes when it holds ","
// ";" or "=", or begins or ends with a space; "\" and '"' are escaped with a
// backslash, tab, line feed, carriage return, bell, backspace, form feed,
// vertical tab and NUL as \t \n \r \a \b \f \v \0, other control characters
// as \x<hex> (a hex digit right after such an escape is escaped too, since
// \x takes every hex digit that follows); anything else as UTF-8.
//
// Reading: a UTF-8 byte order mark is skipped; lines end in LF, CR or both; a
// line that starts with ";" is a comment, as is the rest of a line from an
// unquoted ";"; keys are trimmed, values lose their leading and (unless
// quoted) trailing blanks; a backslash at the end of a line joins the next one,
// and so does a quote left open; "\x<hex>", octal "\<digits>" and the named
// escapes above, with \" \' \? and \\; a key given twice keeps its last value;
// sections given twice are one section.
class IniText
{
public:
    struct Parsed;

    // Reads the bytes of an INI file. What holds together is read even when
    // the file is damaged; damage says what is wrong, with the line:
    //  - bytes that are not UTF-8, or a NUL byte (then nothing is read, since
    //    the file is no text at all);
    //  - a "[" line without its "]";
    //  - a line that is no comment and has no "=".
    // QSettings reads such a file too (it reports a format error for the last
    // two); the bytes are for a writer to keep before it replaces them.
    static Parsed parse(QByteArrayView bytes);

    // The text of a key: absent when the key is absent or holds no text
    // ("@Invalid()", or a value of another Qt type); a list is joined with ", ".
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Sets a key to a text, marked as QSettings marks it.
    void setValue(const QString& section, const QString& key, const QString& text);

    // The whole file, as QSettings would write the same values.
    QByteArray toBytes() const;

    bool isEmpty() const { return m_sections.empty(); }
    const std::map<QString, std::map<QString, IniValue>>& sections() const { return m_sections; }

private:
    void setRawValue(const QString& section, const QString& key, IniValue value);

    std::map<QString, std::map<QString, IniValue>> m_sections;
};

struct IniText::Parsed
{
    IniText text;
    // Failure::Reason::Damaged with a message in Japanese that names the line
    // number (counted from 1) and, where it is text, shows the line.
    Status damage;
    int damagedLine = 0;
};

} // namespace lumieno
