// The store's INI codec against Qt's own QSettings (IniFormat): what one
// writes the other reads back the same, and both read a hand-written file
// alike.

#include "platform/store/ini_text.h"
#include "support/qt_settings_text.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

using namespace lumieno;
using lumieno::testing::qtKey;
using lumieno::testing::qtText;

namespace {

// The section and key that the value tests share, so that only the value differs from case to
// case.
const QString kSection = QStringLiteral("setting");
const QString kKey = QStringLiteral("Chara_nm");

// The file is opened without text mode, so line endings such as \r\n or a lone \r reach the disk
// byte for byte. Leaving the function closes the file, which flushes it before a QSettings opens
// the same path. ASSERT_TRUE returns from this helper only; the calling test carries on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened gives empty bytes, so in the byte comparisons a file QSettings did
// not write shows up as a mismatch with the codec's output.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes a value printable and comparable in a failure message. Percent-encoding the UTF-8 bytes
// makes control characters visible: x followed by a tab becomes "x%09" in quotes, while spaces are
// left as they are.
std::string shown(const std::optional<QString>& text)
{
    // An absent key must differ from an empty value, which comes out as a pair of quotes. A null
    // QString passed in still makes an engaged optional, so it too counts as present and empty.
    if (!text)
        return "<absent>";
    return '"' + text->toUtf8().toPercentEncoding(" ").toStdString() + '"';
}

// A fresh file name in a folder of its own for every case: QSettings keeps
// the files it has read.
class IniTextTest : public ::testing::Test
{
protected:
    QString path(const QString& name = QStringLiteral("store.ini")) const
    {
        return m_dir.filePath(name);
    }

    // Googletest builds a new fixture for each test, so this folder is created for the test and
    // removed with the fixture. QSettings objects local to a test body are gone by then and have
    // finished writing.
    QTemporaryDir m_dir;
};

// The name becomes part of the test's name through caseName, so it must be unique in its table and
// hold only letters and digits, as googletest requires.
struct ValueCase
{
    const char* name;
    QString value;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ValueCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds GetParam() to a fixture that already derives from ::testing::Test, which
// TestWithParam could not do without bringing in a second Test base.
class IniValueTest : public IniTextTest, public ::testing::WithParamInterface<ValueCase>
{
};

// Every table case is printed by its name.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& param)
{
    return param.param.name;
}

} // namespace

// The values the store must keep exactly, with every character an INI file
// quotes, escapes or reads specially.
const ValueCase kValues[] = {
    {"Katakana", QStringLiteral("レヴィアタン")},
    {"SpacesAround", QStringLiteral("  spaced  ")},
    {"OneSpace", QStringLiteral(" ")},
    {"LeadingSpace", QStringLiteral(" x")},
    {"TrailingSpace", QStringLiteral("x ")},
    {"CommaList", QStringLiteral("a, b, c")},
    {"Comma", QStringLiteral("a,b")},
    {"OnlyComma", QStringLiteral(",")},
    {"Quoted", QStringLiteral("\"quoted\"")},
    {"InnerQuotes", QStringLiteral("say \"hi\"")},
    {"Backslashes", QStringLiteral("C:\\dir\\file")},
    {"Backslash", QStringLiteral("\\")},
    {"TrailingBackslash", QStringLiteral("a\\")},
    {"Equals", QStringLiteral("a=b")},
    {"Semicolon", QStringLiteral("semi;colon")},
    {"Hash", QStringLiteral("#hash")},
    {"LeadingSemicolon", QStringLiteral(";start")},
    {"Negative", QStringLiteral("-32768")},
    {"Empty", QString()},
    {"VariantLike", QStringLiteral("@Variant(0)")},
    {"At", QStringLiteral("@")},
    {"DoubleAt", QStringLiteral("@@x")},
    {"InvalidLike", QStringLiteral("@Invalid()")},
    {"ByteArrayLike", QStringLiteral("@ByteArray(x)")},
    {"StringLike", QStringLiteral("@String(x)")},
    {"TabAndNewline", QStringLiteral("tab\tand\nline")},
    {"LeadingTab", QStringLiteral("\tx")},
    {"TrailingTab", QStringLiteral("x\t")},
    {"NamedControls", QStringLiteral("\a\b\f\v\r\n")},
    {"ControlThenHex", QString(QChar(1)) + QStringLiteral("a")},
    {"ControlThenLetter", QString(QChar(1)) + QStringLiteral("g")},
    {"EscapeThenHexDigits", QString(QChar(0x1B)) + QStringLiteral("1f2")},
    {"Nul", QString(QChar(0)) + QStringLiteral("1")},
    {"AtAndNul", QStringLiteral("@") + QChar(0)},
    {"Delete", QString(QChar(0x7F))},
    {"C1Control", QString(QChar(0x85))},
    {"Emoji", QStringLiteral("😀")},
    {"Percent", QStringLiteral("%4D")},
    {"Brackets", QStringLiteral("[x]")},
    {"FullWidth", QStringLiteral("［＠］、全角　スペース")},
};

INSTANTIATE_TEST_SUITE_P(Values, IniValueTest, ::testing::ValuesIn(kValues), caseName<ValueCase>);

// The codec writes, QSettings reads; and the codec writes the very bytes
// QSettings writes.
TEST_P(IniValueTest, WrittenByTheCodecReadsTheSameInQSettings)
{
    IniText text;
    text.setValue(kSection, kKey, GetParam().value);
    text.setValue(kSection, QStringLiteral("Message_speed"), QStringLiteral("1"));
    writeFile(path(), text.toBytes());
    QSettings settings(path(), QSettings::IniFormat);
    EXPECT_EQ(shown(qtText(settings.value(qtKey(kSection, kKey)))), shown(GetParam().value));
    // The value alone is not enough: QSettings can hand back a key and still call the file
    // malformed.
    EXPECT_EQ(settings.status(), QSettings::NoError);

    {
        // The block ends the life of this QSettings, whose destructor writes the pending changes.
        // Without it the file might not exist yet when it is read below.
        QSettings qt(path(QStringLiteral("qt.ini")), QSettings::IniFormat);
        qt.setValue(qtKey(kSection, kKey), GetParam().value);
        qt.setValue(qtKey(kSection, QStringLiteral("Message_speed")), QStringLiteral("1"));
    }
    // Byte equality also fixes choices that reading back would not reveal, such as when to quote.
    // In ControlThenHex the letter a after U+0001 is itself escaped, giving \x1\x61, since a bare
    // a would be read as one more hex digit; the g of ControlThenLetter needs no escape.
    EXPECT_EQ(text.toBytes().toStdString(), readFile(path(QStringLiteral("qt.ini"))).toStdString());
}

// QSettings writes, the codec reads.
TEST_P(IniValueTest, WrittenByQSettingsReadsTheSameInTheCodec)
{
    {
        // As above, the block makes QSettings write its file before the codec reads it.
        QSettings qt(path(), QSettings::IniFormat);
        qt.setValue(qtKey(kSection, kKey), GetParam().value);
    }
    const IniText::Parsed parsed = IniText::parse(readFile(path()));
    // Damage is checked apart from the value, because parse() can return readable keys together
    // with a damage report.
    EXPECT_TRUE(parsed.damage.ok()) << parsed.damage.error().toStdString();
    EXPECT_EQ(shown(parsed.text.value(kSection, kKey)), shown(GetParam().value));
}

// A value that holds half of a surrogate pair has no UTF-8 form; the codec
// escapes it, so that it too comes back, where QSettings would lose it.
TEST_F(IniTextTest, HalfOfAPairIsKeptByItsEscape)
{
    // 0xD83D is the first half of a pair such as the one for U+1F600; the b after it is no second
    // half, so it stands alone.
    const QString value = QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b");
    IniText text;
    text.setValue(kSection, kKey, value);
    // The b is escaped as well, as \x62, because b is a hex digit: \xd83db would be read as one
    // longer number and the letter would be lost.
    EXPECT_TRUE(text.toBytes().contains("a\\xd83d\\x62")) << text.toBytes().toStdString();
    writeFile(path(), text.toBytes());
    QSettings settings(path(), QSettings::IniFormat);
    // The strings are compared directly and not through shown(), whose conversion to UTF-8 would
    // replace the lone half and hide a difference.
    EXPECT_EQ(settings.value(qtKey(kSection, kKey)).toString(), value);
    EXPECT_EQ(IniText::parse(text.toBytes()).text.value(kSection, kKey), value);
}

namespace {

// An empty section stands for keys outside any named section, which QSettings keeps under
// [General] in the file.
struct NameCase
{
    const char* name;
    QString section;
    QString key;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniNameTest : public IniTextTest, public ::testing::WithParamInterface<NameCase>
{
};

} // namespace

// Section names and keys the codec must write as QSettings does.
INSTANTIATE_TEST_SUITE_P(
    Names, IniNameTest,
    ::testing::Values(NameCase{"Plain", "setting", "Chara_nm"},
                      NameCase{"DotAndDash", "a.b-c", "x.y-z"},
                      NameCase{"Space", "two words", "a b"},
                      NameCase{"Latin1", "caf\u00e9", "\u00fc"}, NameCase{"Kanji", "設定", "名前"},
                      NameCase{"Slash", "setting", "a/b"}, NameCase{"Percent", "100%", "%4D"},
                      NameCase{"General", "", "top"}, NameCase{"NamedGeneral", "General", "x"},
                      NameCase{"Emoji", "setting", "😀"}),
    caseName<NameCase>);

TEST_P(IniNameTest, ReadAndWrittenAsQSettingsDoes)
{
    // The table's plain literals became QStrings through the constructor that reads UTF-8, so the
    // Kanji and emoji names arrive intact.
    const NameCase& c = GetParam();
    IniText text;
    text.setValue(c.section, c.key, QStringLiteral("v"));
    {
        QSettings qt(path(QStringLiteral("qt.ini")), QSettings::IniFormat);
        qt.setValue(qtKey(c.section, c.key), QStringLiteral("v"));
    }
    const QByteArray qtBytes = readFile(path(QStringLiteral("qt.ini")));
    // The bytes settle how names are escaped. A section really called General has to be written as
    // [%General], or it would be read back as the section without a name; a slash inside a key is
    // written as a backslash.
    EXPECT_EQ(text.toBytes().toStdString(), qtBytes.toStdString());
    // The codec reads the bytes QSettings wrote, not its own, so a mistake shared by its writer
    // and its reader cannot cancel out here.
    EXPECT_EQ(IniText::parse(qtBytes).text.value(c.section, c.key), QStringLiteral("v"));
}

namespace {

// keys may list names that neither reader is expected to find, to check that both call them
// absent. With onlyQtSeesAFormatError set, the codec must report no damage, whatever status
// QSettings gives.
struct ReadCase
{
    const char* name;
    QByteArray text;
    QStringList keys; // section/key, as QSettings names them
    // QSettings reads the keys alike but calls the file damaged.
    bool onlyQtSeesAFormatError = false;
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniReadTest : public IniTextTest, public ::testing::WithParamInterface<ReadCase>
{
};

// Splits a QSettings key into the codec's section and key.
std::pair<QString, QString> splitKey(const QString& path)
{
    // Only the first slash divides, since a key may hold more: setting/a/b gives the section
    // setting and the key a/b. A name without a slash, such as k, gets the empty section.
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QString(), path};
    return {path.left(slash), path.mid(slash + 1)};
}

} // namespace

// Files as a player or a careless tool might leave them. Each names the keys
// to look at; both readers must agree on them, on which keys there are, and
// on whether the file parses.
const ReadCase kHandWritten[] = {
    {"CommentAfterValue", "[setting]\nk=a ; c\n", {"setting/k"}},
    {"QuotedSemicolon", "[setting]\nk=\"a ; c\"\n", {"setting/k"}},
    {"HashIsAKey", "[setting]\n#k=1\n", {"setting/#k"}},
    {"LineWithoutEquals", "[setting]\nhello\nk=1\n", {"setting/k"}},
    {"CommentLine", "[setting]\n; comment\nk=1\n", {"setting/k"}},
    {"IndentedComment", "[setting]\n   ; comment = 1\nk=1\n", {"setting/k"}},
    {"UnclosedSection", "[setting\nk=1\n", {"setting/k", "k"}},
    {"Escapes", "[setting]\nk=\\x41\\101\\n\\t\\\"\\'\\?\\\\\n", {"setting/k"}},
    {"LongHexEscape", "[setting]\nk=\\x4142\n", {"setting/k"}},
    {"HexEscapeWraps", "[setting]\nk=\\x1F600\n", {"setting/k"}},
    {"OctalEscape", "[setting]\nk=\\777x\n", {"setting/k"}},
    {"UnknownEscape", "[setting]\nk=\\q\\U0041\n", {"setting/k"}},
    {"HexEscapeWithoutDigits", "[setting]\nk=\\xg\n", {"setting/k"}},
    {"BackslashAtEnd", "[setting]\nk=a  \\\n", {"setting/k"}},
    {"List", "[setting]\nk=a, b ,c\n", {"setting/k"}},
    {"ListOfEmpties", "[setting]\nk=,\nj=a,\n", {"setting/k", "setting/j"}},
    {"QuotedComma", "[setting]\nk=a\"b,c\"d,e\n", {"setting/k"}},
    {"QuotedSpaces", "[setting]\nk=  \"  x  \"  \n", {"setting/k"}},
    {"TextAfterQuotes", "[setting]\nk=\"x\"  y  \n", {"setting/k"}},
    {"QuoteInTheMiddle", "[setting]\nk=a\"b\"c\n", {"setting/k"}},
    {"QuoteOpenToTheEnd", "[setting]\nk=a\"b\nj=2\n", {"setting/k", "setting/j"}},
    {"QuoteOverLines",
     "[setting]\nk=\"abc\n[other]\nj=2\"\nm=3\n",
     {"setting/k", "other/j", "setting/m"}},
    {"ContinuedLine", "[setting]\nk=abc\\\nj=2\n", {"setting/k", "setting/j"}},
    {"ContinuedWithCrLf", "[setting]\r\nk=x \\\r\n  y\r\n", {"setting/k"}},
    {"AtForms",
     "[setting]\na=@@x\nb=@Invalid()\nc=@ByteArray(abc)\nd=@foo\ne=@String(s)\n",
     {"setting/a", "setting/b", "setting/c", "setting/d", "setting/e"}},
    {"AtFormsInAList", "[setting]\nk=@@x, @Invalid(), y\n", {"setting/k"}},
    {"PercentKey",
     "[setting]\n%4Dk=1\n%U540Dx=2\n%zz=3\n%4=4\n",
     {"setting/Mk", "setting/名x", "setting/%zz", "setting/%4"}},
    {"PercentSection", "[%73etting]\nk=1\n", {"setting/k"}},
    {"BackslashInKey", "[setting]\na\\b=1\n", {"setting/a/b"}},
    {"KeysAreCaseSensitive", "[setting]\nK=1\nk=2\n", {"setting/K", "setting/k"}},
    {"RepeatedKey", "[setting]\nk=1\nk=2\n", {"setting/k"}},
    {"RepeatedSection",
     "[setting]\nk=1\n[other]\nx=0\n[setting]\nj=2\n",
     {"setting/k", "setting/j", "other/x"}},
    // Qt 6.4 reads the keys after a byte order mark but then reports a format
    // error for the file; the codec takes it for the text it is.
    {"ByteOrderMark", "\xEF\xBB\xBF[setting]\nk=1\n[b]\nj=2\n", {"setting/k", "b/j"}, true},
    {"CrLf", "[setting]\r\nk=1\r\nj=2\r\n", {"setting/k", "setting/j"}},
    {"CrOnly", "[setting]\rk=1\rj=2\r", {"setting/k", "setting/j"}},
    {"KeysBeforeAnySection", "k=1\n[setting]\nj=2\n", {"k", "setting/j"}},
    {"GeneralSection", "[General]\nk=1\n[%General]\nj=2\n", {"k", "General/j"}},
    {"TextAfterTheSection", "[setting] junk\nk=1\n", {"setting/k"}},
    {"SemicolonInSection", "[se;tting]\nk=1\n", {"se/k", "setting/k"}},
    {"SpacedSection", "[ setting ]\nk=1\n", {"setting/k"}},
    {"ExtraBracket", "[a]]\nk=1\n", {"a/k"}},
    {"EmptyKey", "[setting]\n=1\nk=1\n", {"setting/k"}},
    {"SpacedKeyAndValue", "[setting]\n k = v \n", {"setting/k"}},
    {"SpaceInKey", "[setting]\na b=1\n", {"setting/a b"}},
    {"Tabs", "[setting]\nk=\t\"x\"\t\nj=a\tb\t\n", {"setting/k", "setting/j"}},
    {"FormFeedAndVerticalTab", "[setting]\nk=\f x \v\n\vj=1\n", {"setting/k", "setting/j"}},
    {"EscapedTrailingTab", "[setting]\nk=a  \\t\n", {"setting/k"}},
    {"ControlCharacterInKey", "[setting]\nk\x01=1\n", {"setting/k\x01"}},
    {"UnicodeValue", "[setting]\nk=レヴィアタン\n", {"setting/k"}},
    {"EmptyFile", "", {"setting/k"}},
    {"BlankLines", "\n\n  \n[setting]\n\n\nk=1\n\n", {"setting/k"}},
};

INSTANTIATE_TEST_SUITE_P(HandWritten, IniReadTest, ::testing::ValuesIn(kHandWritten),
                         caseName<ReadCase>);

TEST_P(IniReadTest, ReadsAsQSettingsReads)
{
    const ReadCase& c = GetParam();
    writeFile(path(), c.text);
    QSettings settings(path(), QSettings::IniFormat);
    const IniText::Parsed parsed = IniText::parse(c.text);
    // QSettings is the reference, so the table holds no expected values. UnclosedSection asks for
    // both setting/k and k, and whichever is missing must show as <absent> from both readers.
    for (const QString& key : c.keys) {
        const auto [section, name] = splitKey(key);
        EXPECT_EQ(shown(parsed.text.value(section, name)), shown(qtText(settings.value(key))))
            << key.toStdString();
    }
    // The full lists are compared too, which catches a key that one reader invents or drops and
    // the table does not name. Section and key are joined again by qtKey so that both lists use
    // the same form.
    QStringList codecKeys;
    for (const auto& [section, keys] : parsed.text.sections()) {
        for (const auto& entry : keys)
            codecKeys.append(qtKey(section, entry.first));
    }
    QStringList qtKeys = settings.allKeys();
    // Both lists are sorted because only their contents matter here; the order of writing has a
    // test of its own.
    qtKeys.sort();
    codecKeys.sort();
    EXPECT_EQ(codecKeys, qtKeys);
    // allKeys() has made QSettings read every section.
    EXPECT_EQ(parsed.damage.ok(),
              c.onlyQtSeesAFormatError || settings.status() == QSettings::NoError)
        << parsed.damage.error().toStdString();
}

// What QSettings keeps of a file is what the codec writes back: the file
// read by the codec and written again reads the same in QSettings.
TEST_P(IniReadTest, WrittenBackReadsTheSame)
{
    const ReadCase& c = GetParam();
    writeFile(path(), c.text);
    QSettings before(path(), QSettings::IniFormat);
    // The damage report is ignored on purpose: a line that does not parse costs only itself, and
    // what was read around it is written back. The second file needs another name because
    // QSettings caches files by path.
    writeFile(path(QStringLiteral("again.ini")), IniText::parse(c.text).text.toBytes());
    QSettings after(path(QStringLiteral("again.ini")), QSettings::IniFormat);
    // Both lists come from QSettings and so share its order, which is why they are compared
    // unsorted.
    EXPECT_EQ(after.allKeys(), before.allKeys());
    for (const QString& key : before.allKeys())
        EXPECT_EQ(shown(qtText(after.value(key))), shown(qtText(before.value(key))))
            << key.toStdString();
    // This holds even where the first file was malformed. In LineWithoutEquals the line hello is
    // not carried over, so the rewritten file has to parse without an error.
    EXPECT_EQ(after.status(), QSettings::NoError);
}

// Sections General first, then by name; keys by name; a blank line between
// sections: the same bytes as QSettings.
TEST_F(IniTextTest, SectionsAndKeysAreWrittenInQSettingsOrder)
{
    IniText text;
    QSettings qt(path(), QSettings::IniFormat);
    // The entries are out of order on purpose, with setting scattered among the others, so output
    // in order of insertion would fail. Zeta next to the lower-case names also fixes how case
    // counts in the sorting.
    const std::pair<const char*, const char*> keys[] = {{"setting", "Sound_use"},
                                                        {"setting", "Chapter_no"},
                                                        {"", "top"},
                                                        {"extra", "b"},
                                                        {"extra", "a"},
                                                        {"setting", "Chara_nm"},
                                                        {"Zeta", "k"},
                                                        {"setting", "Message_timer"}};
    for (const auto& [section, key] : keys) {
        text.setValue(section, key, QStringLiteral("1"));
        qt.setValue(qtKey(section, key), QStringLiteral("1"));
    }
    // qt is still alive when the file is read, so its changes must be written out explicitly.
    qt.sync();
    EXPECT_EQ(text.toBytes().toStdString(), readFile(path()).toStdString());
}

namespace {

// line is the expected line number, counted from 1, and says is a piece of text the message must
// contain: the kind of fault, or part of the offending line.
struct DamageCase
{
    const char* name;
    // A QByteArray made from a plain literal ends at the first NUL, so the NulByte case passes its
    // length of 16, which takes in the NUL, the b and the last line break.
    QByteArray text;
    int line;
    const char* says;
};

// These cases are parsed from memory, so the fixture needs no folder.
class IniDamageTest : public ::testing::TestWithParam<DamageCase>
{
};

} // namespace

// A store that is no text, or does not parse, is damaged; the message names
// the line and what is wrong.
INSTANTIATE_TEST_SUITE_P(
    Damaged, IniDamageTest,
    ::testing::Values(DamageCase{"InvalidUtf8", "[setting]\nk=1\nj=\xFF\xFE\n", 3, "UTF-8"},
                      DamageCase{"TruncatedUtf8", "[setting]\nk=\xE3\x83", 2, "UTF-8"},
                      DamageCase{"OverlongUtf8", "[setting]\r\nk=\xC0\xAF\r\n", 2, "UTF-8"},
                      DamageCase{"EncodedSurrogate", "[setting]\nk=\xED\xA0\x80\n", 2, "UTF-8"},
                      DamageCase{"CodePage932", "[setting]\nk=\x83\x8C\x83\x94\n", 2, "UTF-8"},
                      DamageCase{"NulByte", QByteArray("[setting]\nk=a\0b\n", 16), 2, "NUL"},
                      DamageCase{"UnclosedSection", "k=1\r\n[setting\r\nj=2\r\n", 2, "[setting"},
                      DamageCase{"LineWithoutEquals", "[setting]\rk=1\rhello\r", 3, "hello"}),
    caseName<DamageCase>);

TEST_P(IniDamageTest, IsReportedWithItsLine)
{
    const IniText::Parsed parsed = IniText::parse(GetParam().text);
    // An ASSERT, since the reason, line and message checked below mean something only when there
    // is damage.
    ASSERT_FALSE(parsed.damage.ok());
    EXPECT_EQ(parsed.damage.reason(), Failure::Reason::Damaged);
    EXPECT_EQ(parsed.damagedLine, GetParam().line);
    const QString message = parsed.damage.error();
    EXPECT_TRUE(message.startsWith(QStringLiteral("%1 行目").arg(GetParam().line)))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8(GetParam().says))) << message.toStdString();
}

// Bytes that are not UTF-8 spoil the whole file, unlike a line that does not parse. Here k=1
// stands before the bad byte and would be readable by itself, yet the result must be empty.
TEST(IniText, BytesThatAreNoTextAreNotReadAtAll)
{
    const IniText::Parsed parsed = IniText::parse("[setting]\nk=1\nj=\xFF\n");
    EXPECT_FALSE(parsed.damage.ok());
    EXPECT_TRUE(parsed.text.isEmpty());
}

TEST(IniText, ADamagedLineIsShownShortened)
{
    // An unclosed section header of 201 characters, far more than the 80 the whole message must
    // stay below.
    const QByteArray line = "[" + QByteArray(200, 'x');
    const IniText::Parsed parsed = IniText::parse(line + "\nk=1\n");
    EXPECT_LT(parsed.damage.error().size(), 80) << parsed.damage.error().toStdString();
    EXPECT_TRUE(parsed.damage.error().endsWith(QStringLiteral("…")));
    // Shortening touches the message alone: the section keeps its full name of 200 letters despite
    // the missing bracket, and the key after it is still read.
    EXPECT_EQ(parsed.text.value(QString(200, QLatin1Char('x')), QStringLiteral("k")), "1");
}
