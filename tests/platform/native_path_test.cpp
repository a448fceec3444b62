/*
 * Takes paths from raw system bytes to QString and back, and checks that nothing is lost even
 * where the bytes are not UTF-8. The first table checks the round trip and whether foreign bytes
 * are reported. A single test then covers a real character that resembles a kept byte. The last
 * table checks the text shown to people, where foreign bytes are read as code page 932.
 */
#include "platform/files/native_path.h"
#include "support/case_name.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace lumieno;

namespace {

struct BytesCase
{
    const char* name;
    QByteArray bytes;
    bool foreign; // holds bytes that are not UTF-8
};

class NativeBytes : public ::testing::TestWithParam<BytesCase>
{
};

} // namespace

// Whatever the system gives comes back byte for byte; UTF-8 reads as Qt reads it.
TEST_P(NativeBytes, ComeBackByteForByte)
{
    const BytesCase& c = GetParam();
    const QString path = pathFromNative(c.bytes);
    EXPECT_EQ(nativePath(path), c.bytes);
    EXPECT_EQ(holdsForeignBytes(path), c.foreign);
    // Only valid UTF-8 is compared with Qt's own conversion; for foreign bytes the round trip
    // above is the whole requirement.
    if (!c.foreign) {
        EXPECT_EQ(path, QFile::decodeName(c.bytes));
        EXPECT_EQ(nativePath(path), QFile::encodeName(path));
    }
}

// The foreign rows are sequences a lax decoder could let through. In Cp932PairThatLooksLikeUtf8
// the last three bytes, E3 81 82, are valid UTF-8, but the 8A before them is not. C0 AF is an
// overlong slash, and F4 90 80 80 would be U+110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Table, NativeBytes,
    ::testing::Values(BytesCase{"Ascii", "/home/kai/game/snd/door.wav", false},
                      BytesCase{"Utf8Japanese", "/home/kai/\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0",
                                false},
                      BytesCase{"FourByteCharacter", "\xf0\x9f\x98\x80/\xf0\x90\x82\x80", false},
                      BytesCase{"Noncharacter", "\xef\xbf\xbf", false},
                      BytesCase{"Cp932Folder", "/tmp/\x83\x51\x81\x5b\x83\x80/dat/p00", true},
                      BytesCase{"Cp932HalfWidthKatakana", "\xb1\xb2\xb3.wav", true},
                      BytesCase{"Cp932PairThatLooksLikeUtf8", "\x8a\xe3\x81\x82", true},
                      BytesCase{"Latin1", "caf\xe9", true},
                      BytesCase{"Overlong", "\xc0\xaf\xe0\x80\xaf", true},
                      BytesCase{"EncodedSurrogate", "\xed\xa0\x80\xed\xb2\x80", true},
                      BytesCase{"PastUnicode", "\xf4\x90\x80\x80", true},
                      BytesCase{"CutShort", "a\xe3\x82", true},
                      BytesCase{"EveryHighByte",
                                [] {
                                    QByteArray all;
                                    // The counter is an int because an 8-bit one would wrap after
                                    // 0xFF and never end the loop; it yields 128 bytes.
                                    for (int b = 0x80; b <= 0xFF; ++b)
                                        all += char(b);
                                    return all;
                                }(),
                                true}),
    CaseName());

// A supplementary character whose second half lies among the units that
// stand for bytes is a character all the same.
TEST(NativePath, ASurrogatePairIsNoForeignByte)
{
    // U+10080 less 0x10000 leaves 0x80, so the pair is D800 DC80. A check that looked at the
    // second unit alone would take it for a foreign byte.
    const QString pair = QString::fromUcs4(U"\U00010080");
    // Must hold before pair[1] is read below.
    ASSERT_EQ(pair.size(), 2);
    ASSERT_EQ(pair[1].unicode(), 0xDC80);
    EXPECT_FALSE(holdsForeignBytes(pair));
    EXPECT_EQ(nativePath(pair), QByteArray("\xf0\x90\x82\x80"));
}

namespace {

struct ReadableCase
{
    const char* name;
    QByteArray bytes; // the text, with the paths' bytes as they are
    const char* shown;
};

class Readable : public ::testing::TestWithParam<ReadableCase>
{
};

} // namespace

TEST_P(Readable, ReadsForeignNamesInCodePage932)
{
    const ReadableCase& c = GetParam();
    EXPECT_EQ(readablePath(pathFromNative(c.bytes)), QString::fromUtf8(c.shown));
}

// In code page 932 the pair 83 51 is ゲ, though 51 alone is the letter Q, so a pair has to be read
// together. In the last row E9 is followed by a space, which cannot complete a pair, so it is
// shown as the four characters \xE9.
INSTANTIATE_TEST_SUITE_P(
    Table, Readable,
    ::testing::Values(
        ReadableCase{"Utf8AsItIs", "no such game folder: '/tmp/\xe3\x82\xb2'",
                     "no such game folder: '/tmp/\xe3\x82\xb2'"},
        ReadableCase{"FolderAndFile", "/tmp/\x83\x51\x81\x5b\x83\x80/snd/\x83\x68\x83\x41.wav",
                     "/tmp/ゲーム/snd/ドア.wav"},
        // The second byte of a pair may be an ASCII letter or bracket.
        ReadableCase{"SecondByteInAscii", "\x83\x51 and \x81\x5b", "ゲ and ー"},
        ReadableCase{"InAJapaneseMessage",
                     "\xe5\x8a\xb9\xe6\x9e\x9c\xe9\x9f\xb3: \xe3\x80\x8csnd/\x83\x68\x83\x41.wav"
                     "\xe3\x80\x8d",
                     "効果音: 「snd/ドア.wav」"},
        ReadableCase{"HalfWidthKatakana", "\xb1\xb2\xb3.wav", "ｱｲｳ.wav"},
        ReadableCase{"NotCp932Either", "caf\xe9 \xff\xfe.wav", "caf\\xE9 \\xFF\\xFE.wav"}),
    CaseName());
