// The readings a game ships for its names: the lines it takes, in either of
// the encodings the scenarios use, and what the reader is told of the lines
// and files it cannot take.

#include "platform/speech/readings_file.h"
#include "platform/text/cp932.h"
#include "support/case_name.h"
#include "support/game_fixture.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace lumieno {
namespace {

const QString kName = QStringLiteral("dat/readings.txt");

QStringList entries(const ReadingsFile& file)
{
    QStringList list;
    for (const Reading& reading : file.readings)
        list << reading.written + QLatin1Char('=') + reading.kana;
    return list;
}

// Tabs, spaces or an ideographic space between the word and its reading;
// hiragana, katakana and half-width kana all become katakana; comments, blank
// lines and CR LF ends say nothing.
TEST(ReadingsFile, TakesEveryWellWrittenLine)
{
    const QByteArray text = "' the people\r\n"
                            "# and the places\r\n"
                            "\r\n"
                            "源三\tげんぞう\r\n"
                            "  汐見町   しおみちょう  \r\n"
                            "ミナト\u3000みなと\r\n"
                            "ｿｰﾀﾞ ｿｰﾀﾞ\r\n"
                            "海色ソーダ\tうみいろソーダ";
    const ReadingsFile file = parseReadings(QString::fromUtf8(text).toUtf8(), kName);
    EXPECT_TRUE(file.problem.isEmpty()) << file.problem.toStdString();
    EXPECT_EQ(entries(file),
              QStringList({QStringLiteral("源三=ゲンゾウ"), QStringLiteral("汐見町=シオミチョウ"),
                           QStringLiteral("ミナト=ミナト"), QStringLiteral("ソーダ=ソーダ"),
                           QStringLiteral("海色ソーダ=ウミイロソーダ")}));
}

// A file that is not UTF-8 is read as code page 932, as the scenario files
// are; a UTF-8 byte order mark is no part of the first word.
TEST(ReadingsFile, ReadsCodePage932AndUtf8WithItsMark)
{
    const QString line = QStringLiteral("源三\tげんぞう\r\n");
    EXPECT_EQ(entries(parseReadings(encodeCp932(line), kName)),
              QStringList(QStringLiteral("源三=ゲンゾウ")));
    EXPECT_EQ(entries(parseReadings("\xEF\xBB\xBF" + line.toUtf8(), kName)),
              QStringList(QStringLiteral("源三=ゲンゾウ")));
}

struct BadLineCase
{
    const char* name;
    const char* line;
    const char* what; // a part of what the reader is told
};

class ReadingsFileLine : public ::testing::TestWithParam<BadLineCase>
{
};

// The line is left out and the reader is told the file, the line number,
// the line and what is wrong; the lines around it are taken.
TEST_P(ReadingsFileLine, IsLeftOutAndTold)
{
    const QString text = QStringLiteral("源三\tげんぞう\n") + QString::fromUtf8(GetParam().line) +
                         QStringLiteral("\nハル\tはる\n");
    const ReadingsFile file = parseReadings(text.toUtf8(), kName);
    EXPECT_EQ(entries(file),
              QStringList({QStringLiteral("源三=ゲンゾウ"), QStringLiteral("ハル=ハル")}));
    const std::string told = file.problem.toStdString();
    EXPECT_NE(told.find("ファイル: dat/readings.txt"), std::string::npos) << told;
    EXPECT_NE(told.find("行番号: 2"), std::string::npos) << told;
    EXPECT_NE(told.find("行: " + std::string(GetParam().line)), std::string::npos) << told;
    EXPECT_NE(told.find(GetParam().what), std::string::npos) << told;
}

const BadLineCase kBadLines[] = {
    {"no_reading", "汐田", "読みがありません"},
    {"reading_in_kanji", "汐田\t汐田", "ひらがなかカタカナだけで"},
    {"reading_in_latin_letters", "汐田\tshioda", "ひらがなかカタカナだけで"},
    {"word_too_long",
     "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわ\tあ",
     "長すぎます"},
    {"word_twice", "源三\tみなもとさん", "1 行目にもあります"},
};
INSTANTIATE_TEST_SUITE_P(Bad, ReadingsFileLine, ::testing::ValuesIn(kBadLines), CaseName());

// However many lines are wrong, the reader is told once, of the first, with
// how many more there are.
TEST(ReadingsFile, ManyWrongLinesAreToldInOneMessage)
{
    const ReadingsFile file = parseReadings("a\nb\nc\nハル\tはる\n", kName);
    EXPECT_EQ(entries(file), QStringList(QStringLiteral("ハル=ハル")));
    EXPECT_TRUE(file.problem.contains(QStringLiteral("行番号: 1")));
    EXPECT_TRUE(file.problem.contains(QStringLiteral("ほかにも 2 行読めません")));
}

// The game's file is found as every game file is, whatever the case of its
// name; a game without one has no readings and nothing to tell; one that is
// no regular file, or too large, is not read and is told of by its name.
TEST(ReadingsFile, IsFoundInTheGameFolderAndReadAsEveryFileIs)
{
    testing::GameFixture game;
    EXPECT_EQ(readGameReadings(game.folder()).problem, QString());
    EXPECT_TRUE(readGameReadings(game.folder()).readings.isEmpty());

    game.writeFile(QStringLiteral("DAT/Readings.TXT"), QStringLiteral("源三 げんぞう").toUtf8());
    QDir(game.folder())
        .rename(QStringLiteral("DAT/Readings.TXT"), QStringLiteral("dat/Readings.TXT"));
    QDir(game.folder()).rmdir(QStringLiteral("DAT"));
    EXPECT_EQ(entries(readGameReadings(game.folder())),
              QStringList(QStringLiteral("源三=ゲンゾウ")));

    QDir(game.folder()).remove(QStringLiteral("dat/Readings.TXT"));
    game.writeFile(QStringLiteral("dat/readings.txt"), QByteArray(kMaxReadingsFileBytes + 1, 'a'));
    const ReadingsFile large = readGameReadings(game.folder());
    EXPECT_TRUE(large.readings.isEmpty());
    EXPECT_TRUE(large.problem.contains(QStringLiteral("大きすぎます")))
        << large.problem.toStdString();
    EXPECT_TRUE(large.problem.contains(QStringLiteral("dat/readings.txt")));
    EXPECT_FALSE(large.problem.contains(game.folder()));

    QDir(game.folder()).remove(QStringLiteral("dat/readings.txt"));
    const QString pipe = game.folder() + QStringLiteral("/dat/readings.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const ReadingsFile fifo = readGameReadings(game.folder());
    EXPECT_TRUE(fifo.problem.contains(QStringLiteral("通常のファイルではありません")))
        << fifo.problem.toStdString();
}

} // namespace
} // namespace lumieno
