// The reading a voice is given: lines of the demo game, as reading aloud
// hands them over (the speaker, a pause, then the lines as one text; the
// lead's name put in), each against its reading written by hand in the
// pronunciation a voice says: は as a particle ワ, long vowels with ー.

#include "platform/speech/kana_reading.h"
#include "platform/speech/readings_file.h"
#include "support/case_name.h"

#include <gtest/gtest.h>
#include <memory>

namespace lumieno {
namespace {

// The dictionary is loaded once for all the cases, with the demo game's own
// readings (dat/readings.txt).
class KanaReadingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Result<std::unique_ptr<KanaReading>> loaded = KanaReading::load();
        ASSERT_TRUE(loaded.ok()) << loaded.error().toStdString();
        s_reading = std::move(loaded.value()).release();
        const ReadingsFile demo = readGameReadings(QStringLiteral(LUMIENO_SOURCE_DIR "/game"));
        ASSERT_TRUE(demo.problem.isEmpty()) << demo.problem.toStdString();
        ASSERT_FALSE(demo.readings.isEmpty());
        s_reading->setReadings(demo.readings);
    }
    static void TearDownTestSuite()
    {
        delete s_reading;
        s_reading = nullptr;
    }

    static QString read(const QString& text) { return s_reading->read(text); }

    static KanaReading* s_reading;
};

KanaReading* KanaReadingTest::s_reading = nullptr;

struct LineCase
{
    const char* name;
    const char* text;
    const char* reading;
};

class DemoLine : public KanaReadingTest, public ::testing::WithParamInterface<LineCase>
{
};

TEST_P(DemoLine, ReadsAsWrittenByHand)
{
    EXPECT_EQ(read(QString::fromUtf8(GetParam().text)).toStdString(), GetParam().reading);
}

// Narration, as it stands in the chapters.
const LineCase kNarration[] = {
    {"arrival", "三月の終わり、僕は小さなバスを降りた。坂の向こうに、青い海がひろがっていた。",
     "サンガツノオワリ、ボクワチーサナバスヲオリタ。サカノムコーニ、アオイウミガヒロガッテイタ。"},
    {"harbour", "港には、小さな漁船がならんでいる。カモメが鳴きながら、頭の上を横切った。",
     "ミナトニワ、チーサナギョセンガナランデイル。カモメガナキナガラ、アタマノウエヲヨコギッタ。"},
    {"ellipsis_first", "……少なくとも、このときはそう思っていた。",
     "、、スクナクトモ、コノトキワソーオモッテイタ。"},
    {"the_cat_leads", "少し行って、ふり返る。ついて来い、と言われた気がした。",
     "スコシイッテ、フリカエル。ツイテコイ、トイワレタキガシタ。"},
    {"bicycle", "赤い自転車を押して上り、手紙を配って、また下る。",
     "アカイジテンシャヲオシテノボリ、テガミヲクバッテ、マタクダル。"},
    {"quoted_words", "「話が長い」おばあちゃんとは、三十分、天気と孫の話をした。",
     "ハナシガナガイオバーチャントワ、サンジューフン、テンキトマゴノハナシヲシタ。"},
    {"post_box", "岬へ上る坂の途中に、そのポストはぽつんと立っていた。",
     "ミサキエノボルサカノトチューニ、ソノポストワポツントタッテイタ。"},
    {"the_door_creaks", "シオリさんから預かった鍵をまわす。重たい扉が、ぎい、と鳴った。",
     "シオリサンカラアズカッタカギヲマワス。オモタイトビラガ、ギイ、トナッタ。"},
    {"spiral_stairs", "灯台の中は、ひんやりとしていた。らせん階段が、上へ上へとのびている。",
     "トーダイノナカワ、ヒンヤリトシテイタ。ラセンカイダンガ、ウエエウエエトノビテイル。"},
    {"kanji_numeral_forty", "四十年前。この灯台には、まだ灯台守が三人いた。",
     "ヨンジューネンマエ。コノトーダイニワ、マダトーダイモリガサンニンイタ。"},
    {"coffee", "扉の向こうから、コーヒーの香りがした。喫茶うみねこの豆だろうか。",
     "トビラノムコーカラ、コーヒーノカオリガシタ。キッサウミネコノマメダロウカ。"},
    {"the_letter_stroked", "しわだらけの手が、便せんをなでた。何度も、何度も。",
     "シワダラケノテガ、ビンセンヲナデタ。ナンドモ、ナンドモ。"},
    {"festival_night", "夏祭りは、今夜だった。港の通りでは、朝から太鼓の音がしている。",
     "ナツマツリワ、コンヤダッタ。ミナトノトーリデワ、アサカラタイコノオトガシテイル。"},
    {"half_a_year",
     "この町に来て、もうすぐ半年。坂道も、家の名前も、犬の名前もすっかり覚えてしまった。",
     "コノマチニキテ、モースグハントシ。サカミチモ、イエノナマエモ、イヌノナマエモスッカリオボエテ"
     "シマッタ。"},
};
INSTANTIATE_TEST_SUITE_P(Narration, DemoLine, ::testing::ValuesIn(kNarration), CaseName());

// The game's names, read as dat/readings.txt gives them where the dictionary
// has them otherwise (源三 ミナモトサン, 汐田 シオタ, 港町 ミナトチョー,
// 海色 ウミショク) or splits them (シオリ as シ, オリ).
const LineCase kNames[] = {
    {"postmaster", "シオリ。「やっぱり。お待ちしていました。局長の汐田シオリです。」",
     "シオリ。ヤッパリ。オマチシテイマシタ。キョクチョーノシオダシオリデス。"},
    {"lighthouse_keeper",
     "シオリ。「宛先の灯台は、ちゃんとそこにあります。源三さんも、ちゃんとそこにいます。」",
     "シオリ。アテサキノトーダイワ、チャントソコニアリマス。ゲンゾウサンモ、チャントソコニイマス"
     "。"},
    {"keeper_speaks", "源三。「わしに手紙なんぞ来ん。来るのは電気代の知らせくらいじゃ。」",
     "ゲンゾウ。ワシニテガミナンゾコン。クルノワデンキダイノシラセクライジャ。"},
    {"keeper_silent", "源三。「……。」", "ゲンゾウ。、、。"},
    {"town_and_harbour_town", "汐見町。灯台のある港町だ。",
     "シオミチョウ。トーダイノアルミナトマチダ。"},
    {"address", "宛名は、ていねいな字で。「汐見岬灯台　源三様」",
     "アテナワ、テイネイナジデ。シオミミサキトーダイゲンゾウサマ"},
    {"sea_coloured_soda", "ミナト。「海色ソーダ。うちの名物。今日だけ、新人さんはただ！」",
     "ミナト。ウミイロソーダ。ウチノメイブツ。キョーダケ、シンジンサンワタダ！"},
    {"grandpa_keeper", "ミナト。「源三って……灯台の、源三じいちゃん？」",
     "ミナト。ゲンゾウッテ、、トーダイノ、ゲンゾウジーチャン？"},
    {"haru", "ハル。「光が見えなかった夏、あなたに忘れられたんだと思っていた。」",
     "ハル。ヒカリガミエナカッタナツ、アナタニワスレラレタンダトオモッテイタ。"},
    {"the_cafe", "喫茶うみねこの入り口には、あの赤いポストが立っている。",
     "キッサウミネコノイリクチニワ、アノアカイポストガタッテイル。"},
    {"postal_mark", "〒のマーク。汐見郵便局だ。", "ユウビンノマーク。シオミユービンキョクダ。"},
    {"nora", "ノラを見ていると、シオリさんがお茶をいれてくれた。",
     "ノラヲミテイルト、シオリサンガオチャヲイレテクレタ。"},
    {"down_the_slope", "僕たちは、坂を走って下りた。源三さんは、だれよりも速かった。",
     "ボクタチワ、サカヲハシッテオリタ。ゲンゾウサンワ、ダレヨリモハヤカッタ。"},
    {"minato_agrees", "ミナト。「うん。そう言うと思った。」", "ミナト。ウン。ソーイウトオモッタ。"},
};
INSTANTIATE_TEST_SUITE_P(Names, DemoLine, ::testing::ValuesIn(kNames), CaseName());

// "＠" put in as the reader gave the lead's name: a kanji name, and the
// default one in katakana.
const LineCase kLeadName[] = {
    {"kanji_name_speaks", "健太。「今日からお世話になる者です。臨時の配達員として来ました。」",
     "ケンタ。キョーカラオセワニナルモノデス。リンジノハイタツイントシテキマシタ。"},
    {"kanji_name_called", "ミナト。「健太くん！こんなとこで、なにしてんの？」",
     "ミナト。ケンタクン！コンナトコデ、ナニシテンノ？"},
    {"kanji_name_to_the_keeper",
     "健太。「でも、この手紙は、源三さんのものです。僕が、預かっておきます。」",
     "ケンタ。デモ、コノテガミワ、ゲンゾウサンノモノデス。ボクガ、アズカッテオキマス。"},
    {"default_name", "レヴィアタン。「……うわさって、どんな。」",
     "レヴィアタン。、、ウワサッテ、ドンナ。"},
};
INSTANTIATE_TEST_SUITE_P(LeadName, DemoLine, ::testing::ValuesIn(kLeadName), CaseName());

// Demo lines written another way: numbers in full-width digits, half-width
// kana, and what the dictionary cannot split or has no reading for.
const LineCase kOtherWriting[] = {
    {"full_width_count", "ミナト。「三丁目の坂を、２回まちがえたって。」",
     "ミナト。サンチョーメノサカヲ、ニカイマチガエタッテ。"},
    {"full_width_years", "４０年前の夏。", "ヨンジューネンマエノナツ。"},
    {"full_width_steps_and_yen", "１２８段の階段、８００円のケーキ。",
     "ヒャクニジューハチダンノカイダン、ハッピャクエンノケーキ。"},
    {"full_width_people", "３人で、３.５キロ歩いた。", "サンニンデ、サンテンゴキロアルイタ。"},
    {"half_width_kana", "ﾐﾅﾄ。「ｿｰﾀﾞ、おかわり！」", "ミナト。ソーダ、オカワリ！"},
    {"latin_letters", "ミナト。「OK、まかせて！」", "ミナト。OK、マカセテ！"},
    {"unknown_kanji_dropped", "𠮷田さん", "タサン"},
    {"signs_dropped", "☆ノラ☆", "ノラ"},
    {"kanji_numerals_with_units", "百二十八段の階段、一千万円。",
     "ヒャクニジューハチダンノカイダン、イッセンマンエン。"},
};
INSTANTIATE_TEST_SUITE_P(OtherWriting, DemoLine, ::testing::ValuesIn(kOtherWriting), CaseName());

// A game's reading takes the longest word it names, and the words around it
// are read in their context; a later setReadings replaces the earlier.
TEST_F(KanaReadingTest, GameReadingsTakeTheLongestWordAndCanBeReplaced)
{
    Result<std::unique_ptr<KanaReading>> loaded = KanaReading::load();
    ASSERT_TRUE(loaded.ok());
    KanaReading& reading = *loaded.value();
    reading.setReadings({{QStringLiteral("汐見"), QStringLiteral("しおみ")},
                         {QStringLiteral("汐見岬"), QStringLiteral("しおみざき")}});
    EXPECT_EQ(reading.read(QStringLiteral("汐見岬の汐見さんは")),
              QStringLiteral("シオミザキノシオミサンワ"));
    reading.setReadings({});
    EXPECT_EQ(reading.read(QStringLiteral("汐見岬")), QStringLiteral("シオミミサキ"));
}

} // namespace
} // namespace lumieno
