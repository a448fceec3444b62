/*
 * Writes small files byte by byte into a temporary folder and checks what TextLineReader makes of
 * them. One table of bytes and expected lines runs through three tests: reading, skipping, and
 * resuming a second reader at the position of a first. These must agree on where a line ends,
 * since the row's line list is the measure for all three. The remaining tests cover what the table
 * leaves out: invalid bytes, overlong lines, failed opens, reopening, refused positions and file
 * stamps. The reader is stateful, so its per-line getters are checked right after the read they
 * describe.
 */
#include "platform/text/text_line_reader.h"
#include "support/case_name.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumieno;

namespace {

class TextLineReaderTest : public testing::Test
{
protected:
    // Returns the path of the written file. A second call with the same name replaces the
    // contents, because WriteOnly truncates. The QFile closes as it goes out of scope, which
    // flushes the bytes before a reader opens the path. The check is an EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("p00"))
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Every line of the file, as the reader gives them.
    QStringList readAll(const QByteArray& bytes)
    {
        TextLineReader reader;
        const Status opened = reader.open(write(bytes));
        EXPECT_TRUE(opened.ok()) << opened.error().toStdString();
        QStringList lines;
        // After a failed open the reader is at its end, so this loop stops at once and the result
        // is an empty list.
        while (!reader.atEnd())
            lines.append(reader.readLine());
        return lines;
    }

    // GoogleTest builds a new fixture for each test, so each has its own folder, deleted with the
    // fixture.
    QTemporaryDir m_dir;
};

struct SplitCase
{
    const char* name;
    // Built from a string literal, the array ends at the first zero byte, so a row holding a NUL
    // would need an explicit length.
    QByteArray bytes;
    QStringList lines;
};

// GoogleTest finds this through the type's namespace and prints the name for a failed row instead
// of the raw bytes of the struct.
void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << c.name;
}

// Adds the parameter to the plain fixture, so the table tests share its helpers while the TEST_F
// tests run once, without a parameter.
class LineSplitting : public TextLineReaderTest, public testing::WithParamInterface<SplitCase>
{
};

} // namespace

TEST_P(LineSplitting, GivesTheLinesWithoutTheirEnds)
{
    EXPECT_EQ(readAll(GetParam().bytes), GetParam().lines);
}

// Lines passed without decoding count as the lines read.
TEST_P(LineSplitting, SkippingCountsTheLinesReadingGives)
{
    TextLineReader reader;
    ASSERT_TRUE(reader.open(write(GetParam().bytes)).ok());
    while (!reader.atEnd())
        reader.skipLine();
    EXPECT_EQ(reader.lineNumber(), GetParam().lines.size());
}

// Another reader of the same file goes on from where one stood after any
// line as that one goes on: the same lines, numbered alike.
TEST_P(LineSplitting, GoingOnFromAPositionGivesTheRestOfTheLines)
{
    const QString path = write(GetParam().bytes);
    const QStringList& lines = GetParam().lines;
    for (qsizetype read = 0; read <= lines.size(); ++read) {
        TextLineReader first;
        ASSERT_TRUE(first.open(path).ok());
        for (qsizetype line = 0; line < read; ++line)
            first.readLine();
        TextLineReader second;
        ASSERT_TRUE(second.open(path).ok());
        ASSERT_TRUE(second.resumeAt(first.position()).ok());
        EXPECT_EQ(second.lineNumber(), read);
        QStringList rest;
        while (!second.atEnd())
            rest.append(second.readLine());
        EXPECT_EQ(rest, lines.mid(read)) << "after " << read << " lines";
        EXPECT_EQ(second.lineNumber(), lines.size());
    }
}

// A CR ends a line by itself only in a file without any LF: "a\r" is the line "a", but in
// "a\r\nb\r" the last CR stays in the text. A final line end opens no further line, so "\r\n" is
// one empty line and an empty file has none. Some literals are split because a hex escape takes in
// every hex digit after it: "\xBF" followed directly by "a" would be read as one escape.
INSTANTIATE_TEST_SUITE_P(
    Table, LineSplitting,
    testing::Values(SplitCase{"CrLf", "1,a\r\n2,b\r\n", {"1,a", "2,b"}},
                    SplitCase{"LoneLf", "a\nb\n", {"a", "b"}},
                    SplitCase{"MixedEnds", "a\r\nb\nc\r\n", {"a", "b", "c"}},
                    SplitCase{"NoFinalLineEnd", "a\r\nlast", {"a", "last"}},
                    SplitCase{"EmptyFile", "", {}}, SplitCase{"OnlyCrLf", "\r\n", {""}},
                    SplitCase{"EmptyLinesKept", "a\r\n\r\n\r\nb", {"a", "", "", "b"}},
                    SplitCase{"LoneCrIsACharacter", "a\rb\r\nc", {"a\rb", "c"}},
                    SplitCase{"CrBeforeCrLf", "a\r\r\n", {"a\r"}},
                    SplitCase{"CrAtEndOfLastLine", "a\r\nb\r", {"a", "b\r"}},
                    SplitCase{
                        "CrOnlyLineEnds", "3,1\r8,1,a,b\r\rlast", {"3,1", "8,1,a,b", "", "last"}},
                    SplitCase{"CrOnlyOneLine", "a\r", {"a"}},
                    SplitCase{"CrOnlyUtf8",
                              "\xEF\xBB\xBF"
                              "a\r\xE3\x81\x82\r",
                              {"a", QStringLiteral("あ")}},
                    SplitCase{"Cp932Text", "8,\x81\x97\x82\xA0\r\n", {QStringLiteral("8,＠あ")}},
                    SplitCase{"Utf8WithBom",
                              "\xEF\xBB\xBF"
                              "8,\xEF\xBC\xA0\xE3\x81\x82\r\nb",
                              {QStringLiteral("8,＠あ"), "b"}},
                    SplitCase{"BomOnly", "\xEF\xBB\xBF", {}},
                    SplitCase{"BomNotAtStartIsCp932",
                              "a\r\n\xEF\xBB\xBF",
                              {"a", QString(QChar(0xFFFD)) + QChar(0xFF7F)}},
                    // A DOS end-of-file byte closing the file ends it; anywhere
                    // else it is a character.
                    SplitCase{"EndOfFileByteAfterTheLastLineEnd", "a\r\nb\r\n\x1A", {"a", "b"}},
                    SplitCase{"EndOfFileByteRightAfterTheText", "a\r\nb\x1A", {"a", "b"}},
                    SplitCase{"EndOfFileBytesPadding", "a\r\n\x1A\x1A\x1A", {"a"}},
                    SplitCase{"EndOfFileByteAlone", "\x1A", {}},
                    SplitCase{"EndOfFileByteAfterCrOnlyLines", "a\rb\r\x1A", {"a", "b"}},
                    SplitCase{"EndOfFileByteAfterUtf8Bom",
                              "\xEF\xBB\xBF"
                              "a\r\n\x1A",
                              {"a"}},
                    SplitCase{"EndOfFileByteInsideALine",
                              "a\x1A"
                              "b\r\nc",
                              {QStringLiteral("a\x1A"
                                              "b"),
                               "c"}},
                    SplitCase{"EndOfFileByteBeforeTheLastLine",
                              "a\r\n\x1A\r\nb\r\n",
                              {"a", QStringLiteral("\x1A"), "b"}}),
    CaseName());

TEST_F(TextLineReaderTest, CountsLinesAndInvalidBytesPerLine)
{
    TextLineReader reader;
    ASSERT_TRUE(reader
                    .open(write("\x80"
                                "a\r\nok\r\n\xFF\xFD\x82"))
                    .ok());
    struct Expected
    {
        QString text;
        int number;
        int invalid;
    };
    // The last line shows that each undecodable byte gives its own replacement character and
    // counts once. Its 0x82 would begin a two-byte character, but the file ends there.
    const Expected expected[] = {
        {QString(QChar(0xFFFD)) + "a", 1, 1},
        {"ok", 2, 0},
        {QString(3, QChar(0xFFFD)), 3, 3},
    };
    for (const Expected& e : expected) {
        ASSERT_FALSE(reader.atEnd());
        EXPECT_EQ(reader.readLine(), e.text);
        EXPECT_EQ(reader.lineNumber(), e.number);
        EXPECT_EQ(reader.invalidBytesInLine(), e.invalid);
    }
    EXPECT_TRUE(reader.atEnd());
    // Reading past the end gives an empty string and resets the count, which stood at 3 after the
    // last line.
    EXPECT_EQ(reader.readLine(), QString());
    EXPECT_EQ(reader.invalidBytesInLine(), 0);
}

TEST_F(TextLineReaderTest, ALongLineIsCutAndTheNextLineStillRead)
{
    const qint64 limit = TextLineReader::kMaxLineBytes;
    QByteArray bytes(limit + 1000, 'x');
    bytes += "\r\nnext\r\n";
    // A line of exactly the limit is whole.
    bytes += QByteArray(limit, 'y') + "\r\n";

    TextLineReader reader;
    ASSERT_TRUE(reader.open(write(bytes)).ok());
    EXPECT_EQ(reader.readLine(), QString(limit, QLatin1Char('x')));
    EXPECT_TRUE(reader.lineWasCut());
    EXPECT_EQ(reader.readLine(), QStringLiteral("next"));
    EXPECT_FALSE(reader.lineWasCut());
    EXPECT_EQ(reader.lineNumber(), 2);
    EXPECT_EQ(reader.readLine(), QString(limit, QLatin1Char('y')));
    EXPECT_FALSE(reader.lineWasCut());
    EXPECT_TRUE(reader.atEnd());

    // Skipped, a line past the limit is one line as well.
    ASSERT_TRUE(reader.open(write(bytes)).ok());
    // The two skips pass the overlong line and "next". Had the overlong line counted as several,
    // the read below would not give the third line.
    reader.skipLine();
    reader.skipLine();
    EXPECT_EQ(reader.readLine(), QString(limit, QLatin1Char('y')));
    EXPECT_EQ(reader.lineNumber(), 3);
}

TEST_F(TextLineReaderTest, AOneMegabyteLineWithoutEndIsCut)
{
    TextLineReader reader;
    ASSERT_TRUE(reader.open(write(QByteArray(1024 * 1024, 'z'))).ok());
    // The limit has to be below 1 MiB for this to hold. With no line end to stop at, the rest is
    // dropped to the end of the file, so the reader is at its end after one line.
    EXPECT_EQ(reader.readLine().size(), TextLineReader::kMaxLineBytes);
    EXPECT_TRUE(reader.lineWasCut());
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.lineNumber(), 1);
}

TEST_F(TextLineReaderTest, OpenFailuresNameThePath)
{
    TextLineReader reader;
    const QString missing = m_dir.filePath(QStringLiteral("dat/p09"));
    const Status absent = reader.open(missing);
    EXPECT_FALSE(absent.ok());
    EXPECT_EQ(absent.error(), QStringLiteral("シナリオファイルが見つかりません: ") + missing);
    EXPECT_FALSE(reader.isOpen());
    EXPECT_TRUE(reader.atEnd());

    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    const QString folder = m_dir.filePath(QStringLiteral("folder"));
    // A folder exists but is no regular file, so it gets a message of its own, not the one for a
    // missing file.
    const Status notAFile = reader.open(folder);
    EXPECT_FALSE(notAFile.ok());
    EXPECT_EQ(notAFile.error(),
              QStringLiteral("シナリオファイルが通常のファイルではありません: ") + folder);
}

TEST_F(TextLineReaderTest, ReopeningStartsAfresh)
{
    TextLineReader reader;
    // The first file is UTF-8 by its mark and the second is code page 932, so a kept encoding
    // would garble the second. Two lines are read first, so a kept line count would show as 3
    // instead of 1.
    ASSERT_TRUE(reader.open(write("\xEF\xBB\xBFx\r\ny\r\n", QStringLiteral("a"))).ok());
    reader.readLine();
    reader.readLine();
    ASSERT_TRUE(reader.open(write("\x82\xA0\r\n", QStringLiteral("b"))).ok());
    EXPECT_EQ(reader.readLine(), QStringLiteral("あ"));
    EXPECT_EQ(reader.lineNumber(), 1);
    reader.close();
    EXPECT_FALSE(reader.isOpen());
    EXPECT_TRUE(reader.atEnd());
}

TEST_F(TextLineReaderTest, TellsTheEncodingAndTheLineEnds)
{
    TextLineReader reader;
    // Plain ASCII without a byte order mark is reported as code page 932.
    ASSERT_TRUE(reader.open(write("a\r\nb\r\n")).ok());
    EXPECT_EQ(reader.encoding(), TextLineReader::Encoding::Cp932);
    EXPECT_EQ(reader.encodingName(), QStringLiteral("code page 932"));
    EXPECT_FALSE(reader.crLineEnds());
    ASSERT_TRUE(reader
                    .open(write("\xEF\xBB\xBF"
                                "a\rb\r"))
                    .ok());
    EXPECT_EQ(reader.encoding(), TextLineReader::Encoding::Utf8);
    EXPECT_EQ(reader.encodingName(), QStringLiteral("UTF-8"));
    EXPECT_TRUE(reader.crLineEnds());
}

TEST_F(TextLineReaderTest, AFileOverTheLimitIsRefusedWithoutBeingRead)
{
    // Sparse: the file takes no room on the disk.
    const QString path = write(QByteArray());
    // One byte over is the smallest size that must be refused.
    ASSERT_TRUE(QFile::resize(path, TextLineReader::kMaxFileBytes + 1));
    TextLineReader reader;
    const Status opened = reader.open(path);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.reason(), Failure::Reason::TooLarge);
    EXPECT_TRUE(opened.error().contains(path));
    EXPECT_FALSE(reader.isOpen());
}

TEST_F(TextLineReaderTest, APositionTheFileCannotHaveGivenIsRefused)
{
    const QByteArray bytes = "\xEF\xBB\xBF"
                             "8 1 ,a\r\n8 1 ,b\r\n";
    TextLineReader reader;
    ASSERT_TRUE(reader.open(write(bytes)).ok());
    // Offset 1 lies inside the three-byte mark. The file has 3 + 8 + 8 = 19 bytes, so offset 20 is
    // past its end. Offset 3 is where the first line starts, but no line number is negative.
    for (const TextLineReader::Position position :
         {TextLineReader::Position{1, 0}, TextLineReader::Position{bytes.size() + 1, 2},
          TextLineReader::Position{3, -1}}) {
        EXPECT_FALSE(reader.resumeAt(position).ok()) << position.offset << ", " << position.line;
    }
    // Refused, it reads on from where it stood.
    EXPECT_EQ(reader.readLine(), QStringLiteral("8 1 ,a"));
    // Position 0, 0 is the start of a file, so it is the lack of an open file that gets it
    // refused.
    EXPECT_FALSE(TextLineReader().resumeAt({0, 0}).ok()) << "no file open";
}

// The stamp tells the file as it was opened from one written since, in
// place or renamed over it (the latter even at the same size and time).
TEST_F(TextLineReaderTest, TheStampTellsAFileWrittenSince)
{
    const QString path = write("8 1 ,a\r\n");
    TextLineReader reader;
    ASSERT_TRUE(reader.open(path).ok());
    ASSERT_TRUE(reader.stamp().has_value());
    const FileStamp opened = *reader.stamp();
    EXPECT_EQ(stampOf(path), opened);

    // The file grows from 8 to 9 bytes, so the stamps differ even if both writes fall within the
    // same tick of the file system's clock.
    write("8 1 ,bb\r\n");
    EXPECT_NE(stampOf(path), opened) << "written in place";
    const FileStamp inPlace = stampOf(path).value();
    const QString other = write("8 1 ,c\r\n", QStringLiteral("other"));
    // QFile::rename does not overwrite an existing file, so the old one has to be removed first.
    ASSERT_TRUE(QFile::remove(path) && QFile::rename(other, path));
    EXPECT_NE(stampOf(path), inPlace) << "renamed over it";
    EXPECT_FALSE(stampOf(m_dir.filePath(QStringLiteral("gone"))).has_value());
}
