// The bytes of the reader's record: what is written reads back, an older
// file keeps what it can, and a damaged one is refused with the reason.

#include "state/reading_file.h"
#include "support/case_name.h"
#include "support/reading_bytes.h"

#include <QDataStream>
#include <gtest/gtest.h>

using namespace lumieno;
using namespace lumieno::testing;

TEST(ReadingFileTest, WhatIsWrittenReadsBackTheSame)
{
    ReadingFile file;
    file.place = placeAt(2, 23, QStringLiteral("𠮷野＠ ユウ"));
    file.place->replay = 1;
    file.place->sound = -7;
    for (const int line : {1, 2, 3, 200, 4096})
        file.pages.mark(2, line, digestAt(line));
    file.pages.mark(0, 9, digestAt(9));
    file.pages.mark(5, ReadPages::kMaxLine, digestAt(ReadPages::kMaxLine));
    const Result<ReadingFile> read = decodeReadingFile(encodeReadingFile(file));
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_EQ(read.value(), file);

    const Result<ReadingFile> empty = decodeReadingFile(encodeReadingFile({}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty.value(), ReadingFile{});
}

namespace {

// The bytes of a record of the first version: the place, and pages read
// without marks.
QByteArray firstVersionFile(const std::optional<ReadingPlace>& place,
                            const std::map<qint16, ReadPages::Words>& chapters)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("LMRD", 4);
    out << quint16(1) << quint8(place ? 1 : 0);
    if (place) {
        out << place->chapter << qint32(place->line);
        out.writeRawData(place->digest.constData(), ReadingPlace::kDigestBytes);
        out << place->speed << place->type << place->timer << place->sound << place->replay;
        out << quint8(place->name.size());
        for (const QChar unit : place->name)
            out << quint16(unit.unicode());
    }
    out << quint8(chapters.size());
    for (const auto& [chapter, words] : chapters) {
        out << quint8(chapter) << quint32(words.size());
        for (const quint64 word : words)
            out << word;
    }
    return body + QCryptographicHash::hash(body, QCryptographicHash::Blake2b_256).first(8);
}

ReadPages::Words wordsOf(std::initializer_list<int> lines)
{
    ReadPages pages;
    for (const int line : lines)
        pages.mark(0, line, digestAt(line));
    return pages.words(0);
}

} // namespace

// A record of the first version keeps its place, and the pages of the place's
// chapter up to it, tied to the place's digest; the pages after the place
// and those of other chapters were tied to nothing and are let go. Written
// again, it is a record of this version that reads back the same.
TEST(ReadingFileTest, AFileOfTheFirstVersionKeepsWhatItsPlaceVouchesFor)
{
    ReadingPlace place = placeAt(1, 40);
    place.digest = digestAt(40);
    const Result<ReadingFile> read = decodeReadingFile(
        firstVersionFile(place, {{1, wordsOf({3, 40, 41, 90})}, {2, wordsOf({5})}}));
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_EQ(read->place, place);
    for (const auto& [line, kept] : {std::pair{3, true}, {40, true}, {41, false}, {90, false}})
        EXPECT_EQ(read->pages.contains(1, line), kept) << line;
    EXPECT_EQ(read->pages.marks(1), ReadPages::Marks{markAt(40)});
    EXPECT_FALSE(read->pages.contains(2, 5));
    EXPECT_TRUE(read->pages.marks(2).empty());

    const Result<ReadingFile> again = decodeReadingFile(encodeReadingFile(read.value()));
    ASSERT_TRUE(again) << again.error().toStdString();
    EXPECT_EQ(again.value(), read.value());

    const Result<ReadingFile> placeless =
        decodeReadingFile(firstVersionFile(std::nullopt, {{1, wordsOf({3, 40})}}));
    ASSERT_TRUE(placeless) << placeless.error().toStdString();
    EXPECT_EQ(placeless.value(), ReadingFile{}) << "nothing vouches for its pages";
}

namespace {

// The bytes of a file with the body changed by `change` and signed again,
// so that only what the change means can be wrong with it.
QByteArray resigned(QByteArray bytes, const std::function<void(QByteArray&)>& change)
{
    bytes.chop(8);
    change(bytes);
    return bytes + QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256).first(8);
}

// Where the count of a file's words stands when it holds one chapter of
// one word and one mark, the last thing before its check.
qsizetype wordCountAt(const QByteArray& body)
{
    return body.size() - (4 + ReadPages::kMarkBytes) - 2 - 8 - 4;
}

struct DamageCase
{
    const char* name;
    std::function<QByteArray(const QByteArray& good)> damage;
    const char16_t* says; // what the failure says is wrong
};

class DamagedReadingFile : public ::testing::TestWithParam<DamageCase>
{
};

} // namespace

TEST_P(DamagedReadingFile, IsRefusedAndSaysWhy)
{
    ReadingFile file;
    file.place = placeAt(1, 40);
    file.pages.mark(1, 40, digestAt(40));
    const QByteArray good = encodeReadingFile(file);
    const Result<ReadingFile> read = decodeReadingFile(GetParam().damage(good));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.reason(), Failure::Reason::Damaged);
    EXPECT_TRUE(read.error().contains(QString::fromUtf16(GetParam().says)))
        << read.error().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedReadingFile,
    ::testing::Values(
        DamageCase{"Empty", [](const QByteArray&) { return QByteArray(); }, u"記録ではありません"},
        DamageCase{"AnotherFile", [](const QByteArray&) { return QByteArray("[setting]\r\n"); },
                   u"記録ではありません"},
        DamageCase{"OneByteFlipped",
                   [](const QByteArray& good) {
                       QByteArray bad = good;
                       bad[20] = char(bad[20] ^ 0x10);
                       return bad;
                   },
                   u"壊れています"},
        DamageCase{"CutShort", [](const QByteArray& good) { return good.first(good.size() - 3); },
                   u"壊れています"},
        DamageCase{"CutShortAndSigned",
                   [](const QByteArray& good) {
                       return resigned(good, [](QByteArray& body) { body.chop(5); });
                   },
                   u"既読の記録"},
        DamageCase{"ANewerVersion",
                   [](const QByteArray& good) {
                       return resigned(good, [](QByteArray& body) { body[4] = 3; });
                   },
                   u"版 3"},
        DamageCase{"ASpeedNoDialogSets",
                   [](const QByteArray& good) {
                       // The speed follows the chapter, the line and the digest.
                       return resigned(good, [](QByteArray& body) { body[7 + 2 + 4 + 32] = 9; });
                   },
                   u"続きの場所の値"},
        DamageCase{"AChapterPastTheEpilogue",
                   [](const QByteArray& good) {
                       return resigned(good, [](QByteArray& body) { body[7] = 6; });
                   },
                   u"続きの場所の値"},
        DamageCase{"MoreWordsThanTheFileHolds",
                   [](const QByteArray& good) {
                       return resigned(good, [](QByteArray& body) {
                           // The count of the one chapter's words, after its
                           // number, before its one word and its one mark.
                           body[wordCountAt(body) + 3] = 0x7f;
                       });
                   },
                   u"既読の記録"},
        DamageCase{"MoreMarksThanTheFileHolds",
                   [](const QByteArray& good) {
                       return resigned(good, [](QByteArray& body) {
                           body[wordCountAt(body) + 4 + 8 + 1] = 0x7f;
                       });
                   },
                   u"既読の記録"},
        DamageCase{"PagesPastTheirLastMark",
                   [](const QByteArray& good) {
                       return resigned(good, [](QByteArray& body) {
                           // The mark's line, 40, made 39.
                           body[wordCountAt(body) + 4 + 8 + 2] = 39;
                       });
                   },
                   u"既読の記録"},
        DamageCase{"BytesAfterTheEnd",
                   [](const QByteArray& good) {
                       return resigned(good, [](QByteArray& body) { body.append('\0'); });
                   },
                   u"余分な"}),
    CaseName());
