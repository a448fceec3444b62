#include "present/message_window.h"

#include "platform/host/sim_host.h"
#include "state/game_state.h"

#include <QImage>
#include <gtest/gtest.h>
#include <vector>

using namespace lumieno;

namespace {

// Types a page and runs the simulated clock until it is on screen; gives the
// time it was typed out, or -1 if it never was.
qint64 typeOut(SimHost& host, MessageWindow& window, const QString& text)
{
    qint64 typedOutAt = -1;
    window.ShowMessage(text, [&] { typedOutAt = host.now(); });
    host.runUntil([&] { return typedOutAt >= 0; }, 3'600'000);
    return typedOutAt;
}

// The times at which the text box was refreshed, one per character drawn.
struct RefreshTimes
{
    RefreshTimes(SimHost& host, Surface& box)
    {
        box.setRefreshHandler([this, &host] { times.push_back(host.now()); });
    }
    std::vector<qint64> times;
};

bool isInk(QRgb pixel)
{
    return pixel != qRgb(255, 255, 255);
}

// Whether any pixel inside the rectangle (clipped to the image) differs from white.
bool hasInk(const QImage& image, const QRect& rect)
{
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(image.pixel(x, y)))
                return true;
    return false;
}

QRect inkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QString repeated(const QString& character, int count)
{
    return character.repeated(count);
}

const QString kWide = QStringLiteral("国");

class MessageWindowTest : public ::testing::Test
{
protected:
    MessageWindowTest() : window(host, state)
    {
        state.CharaName = QStringLiteral("レヴィアタン");
        state.MessageSpeed = 3;
    }

    // The text box after typing the page in a fresh window.
    QImage typed(const QString& text, const QString& name = QString())
    {
        GameState fresh;
        fresh.MessageSpeed = 3;
        fresh.CharaName = name;
        SimHost quiet;
        MessageWindow other(quiet, fresh);
        typeOut(quiet, other, text);
        return other.textBox().image().copy();
    }

    qint64 type(const QString& text) { return typeOut(host, window, text); }

    SimHost host;
    GameState state;
    MessageWindow window;
};

} // namespace

// 35 characters show whole and one pixel column of the 36th; the four after
// it leave no mark and take no pause.
TEST_F(MessageWindowTest, FortyCharacterLinePausesOnlyForTheCharactersThatShow)
{
    state.MessageSpeed = 1;
    RefreshTimes drawn(host, window.textBox());

    EXPECT_EQ(type(QStringLiteral("1,話者,") + repeated(kWide, 40)), 3600);

    std::vector<qint64> expected;
    for (qint64 t = 0; t < 3600; t += 100)
        expected.push_back(t);
    EXPECT_EQ(drawn.times, expected);
}

// A page far too big for the box (one line of 65,000 characters, then 10,000
// lines of one) is typed in the time of what shows of it: 36 characters of
// the first line and one of each of the next four.
TEST_F(MessageWindowTest, WhatFallsOutsideTheBoxNeverHoldsThePage)
{
    state.MessageSpeed = 1;
    QString page = QStringLiteral("1,話者,") + repeated(kWide, 65000);
    page += repeated(QStringLiteral(",") + kWide, 10000);

    EXPECT_EQ(type(page), 4000);
    EXPECT_EQ(window.textBox().refreshCount(), 40);
}

TEST_F(MessageWindowTest, SpeedChangedBetweenCharactersAppliesFromTheNextOne)
{
    state.MessageSpeed = 0;
    host.at(250, [this] { state.MessageSpeed = 2; });
    RefreshTimes drawn(host, window.textBox());

    EXPECT_EQ(type(QStringLiteral("1,,") + repeated(kWide, 10)), 1000);

    EXPECT_EQ(drawn.times, (std::vector<qint64>{0, 50, 100, 150, 200, 250, 400, 550, 700, 850}));
}

// The whole page at once, a line a turn of the event loop: what was pending
// after the first line runs before the second is drawn.
TEST_F(MessageWindowTest, FastestSpeedTypesALineATurnWithoutPauses)
{
    state.MessageSpeed = 3;
    int refreshesSeenBetween = -1;
    window.textBox().setRefreshHandler([&] {
        if (window.textBox().refreshCount() == 1)
            host.post([&] { refreshesSeenBetween = window.textBox().refreshCount(); });
    });

    EXPECT_EQ(type(QStringLiteral("1,話者,国国国,国,国国")), 0);

    EXPECT_EQ(window.textBox().refreshCount(), 6);
    EXPECT_EQ(refreshesSeenBetween, 3);
}

TEST_F(MessageWindowTest, SpeedOutsideTheRangeGetsTheNearestPace)
{
    struct Case
    {
        qint16 speed;
        std::vector<qint64> drawnAt;
        qint64 typedOutAt;
    };
    const Case cases[] = {
        {-5, {0, 50}, 100},
        {-32768, {0, 50}, 100},
        {4, {0, 0}, 0},
        {32767, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SimHost quiet;
        GameState damaged;
        damaged.MessageSpeed = c.speed;
        MessageWindow other(quiet, damaged);
        RefreshTimes drawn(quiet, other.textBox());

        EXPECT_EQ(typeOut(quiet, other, QStringLiteral("1,,国国")), c.typedOutAt)
            << "speed " << c.speed;

        EXPECT_EQ(drawn.times, c.drawnAt) << "speed " << c.speed;
    }
}

TEST_F(MessageWindowTest, FullWidthAtSignBecomesTheNameInNameAndLines)
{
    state.CharaName = QStringLiteral("AB");

    type(QStringLiteral("2,＠さん,＠C@,＠"));

    EXPECT_EQ(window.name(), QStringLiteral("ABさん"));
    // Each character of the name takes its own cell; the half-width at-sign
    // is typed as it is.
    EXPECT_EQ(window.textBox().image(), typed(QStringLiteral("2,x,ABC@,AB")));
    EXPECT_NE(window.textBox().image(), typed(QStringLiteral("2,x,ABC＠,AB")));
}

TEST_F(MessageWindowTest, CommaInTheNameMakesNoNewLine)
{
    state.CharaName = QStringLiteral("A,B");

    type(QStringLiteral("1,＠,＠"));

    EXPECT_EQ(window.name(), QStringLiteral("A,B"));
    // One line of the three characters A , B.
    EXPECT_EQ(window.textBox().refreshCount(), 3);
    EXPECT_FALSE(hasInk(window.textBox().image(), QRect(0, 18, 569, 63)));
}

TEST_F(MessageWindowTest, EmptyNameRemovesTheAtSign)
{
    state.CharaName.clear();

    type(QStringLiteral("1,＠,A＠B"));

    EXPECT_EQ(window.name(), QString());
    EXPECT_EQ(window.textBox().image(), typed(QStringLiteral("1,,AB")));
}

TEST_F(MessageWindowTest, BalloonMarkerStandsOverTheSpeakersColumn)
{
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("1"), 10},   {QStringLiteral("2"), 210},   {QStringLiteral("3"), 410},
        {QStringLiteral("0"), -190}, {QStringLiteral("4"), 610},   {QStringLiteral("9"), 1610},
        {QStringLiteral("x"), -190}, {QStringLiteral("２"), -190},
    };
    for (const auto& [digit, left] : cases) {
        int changes = 0;
        window.setBalloonVisible(false);
        window.setChangeHandler([&] { ++changes; });

        type(digit + QStringLiteral(",名前"));

        EXPECT_EQ(window.balloonLeft(), left) << digit.toStdString();
        EXPECT_TRUE(window.balloonVisible()) << digit.toStdString();
        EXPECT_EQ(window.name(), QStringLiteral("名前"));
        EXPECT_GE(changes, 1);
    }
}

// The name and the marker show at once; the page is typed out on the next
// turn of the event loop, with no pause.
TEST_F(MessageWindowTest, SpeakerWithoutLinesIsTypedOutOnTheNextTurn)
{
    state.MessageSpeed = 1;
    bool typedOut = false;

    window.ShowMessage(QStringLiteral("2,名前"), [&] { typedOut = true; });

    EXPECT_EQ(window.name(), QStringLiteral("名前"));
    EXPECT_TRUE(window.balloonVisible());
    EXPECT_FALSE(typedOut);
    host.processPendingEvents();
    EXPECT_TRUE(typedOut);
    EXPECT_EQ(host.now(), 0);
    EXPECT_EQ(window.textBox().refreshCount(), 0);
    EXPECT_FALSE(hasInk(window.textBox().image(), window.textBox().image().rect()));
}

TEST_F(MessageWindowTest, EmptyLineLeavesItsRowBlank)
{
    type(QStringLiteral("1,a,国,,国"));

    const QImage& image = window.textBox().image();
    EXPECT_TRUE(hasInk(image, QRect(0, 0, 16, 18)));
    EXPECT_FALSE(hasInk(image, QRect(0, 18, 569, 18)));
    EXPECT_TRUE(hasInk(image, QRect(0, 36, 16, 18)));
    EXPECT_EQ(inkBounds(image), inkBounds(typed(QStringLiteral("1,a,国,,国"))));
}

TEST_F(MessageWindowTest, LongLineShowsThirtyFiveWholeCharactersAndNothingPastTheRightEdge)
{
    type(QStringLiteral("1,,") + repeated(kWide, 40));

    const QImage& image = window.textBox().image();
    for (int cell = 0; cell < 35; ++cell) {
        // The glyph stands wholly inside its cell.
        EXPECT_TRUE(hasInk(image, QRect(16 * cell + 1, 1, 14, 14))) << "cell " << cell;
        const QImage alone = typed(QStringLiteral("1,,") + QString(cell, QLatin1Char(' ')) + kWide);
        EXPECT_EQ(inkBounds(alone), QRect(16 * cell + 1, 1, 14, 14)) << "cell " << cell;
    }
    EXPECT_FALSE(hasInk(image, QRect(561, 0, 8, 81)));
    // Characters from the 37th on leave no mark; the 36th leaves at most its
    // first pixel column.
    EXPECT_EQ(image, typed(QStringLiteral("1,,") + repeated(kWide, 36)));
    const QImage thirtyFive = typed(QStringLiteral("1,,") + repeated(kWide, 35));
    EXPECT_EQ(image.copy(0, 0, 560, 81), thirtyFive.copy(0, 0, 560, 81));
}

TEST_F(MessageWindowTest, SixLinesShowFourWholeLinesAndTheTopOfTheFifth)
{
    const QString line = repeated(kWide, 3);
    const QString four = QStringLiteral("1,,") + QStringList(4, line).join(QLatin1Char(','));

    type(four + QLatin1Char(',') + line + QLatin1Char(',') + line);

    const QImage& image = window.textBox().image();
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(hasInk(image, QRect(0, (k - 1) * 18, 48, 18))) << "line " << k;
    // Line 5 adds ink only in rows 72 to 80; line 6 adds nothing.
    const QImage fourLines = typed(four);
    const QImage fiveLines = typed(four + QLatin1Char(',') + line);
    EXPECT_EQ(image, fiveLines);
    EXPECT_EQ(fiveLines.copy(0, 0, 569, 72), fourLines.copy(0, 0, 569, 72));
    EXPECT_NE(fiveLines, fourLines);
    const QImage fifthAlone = typed(QStringLiteral("1,,,,,,") + line);
    const QRect fifth = inkBounds(fifthAlone);
    EXPECT_GE(fifth.top(), 72);
    EXPECT_EQ(fifth.bottom(), 80);
}

TEST_F(MessageWindowTest, HalfWidthCharactersStandInTheirOwnCells)
{
    type(QStringLiteral("1,,AA"));

    const QImage& image = window.textBox().image();
    EXPECT_TRUE(hasInk(image, QRect(0, 0, 8, 18)));
    EXPECT_FALSE(hasInk(image, QRect(8, 0, 8, 18)));
    EXPECT_TRUE(hasInk(image, QRect(16, 0, 8, 18)));
    EXPECT_FALSE(hasInk(image, QRect(24, 0, 545, 81)));
}

TEST_F(MessageWindowTest, TextIsDrawnInTheTextColour)
{
    type(QStringLiteral("1,,国"));

    const QImage& image = window.textBox().image();
    bool solid = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ASSERT_GE(qRed(pixel), 64);
            ASSERT_EQ(qRed(pixel), qGreen(pixel));
            ASSERT_EQ(qRed(pixel), qBlue(pixel));
            solid = solid || pixel == MessageWindow::kTextColour;
        }
    }
    EXPECT_TRUE(solid);
}

TEST_F(MessageWindowTest, MalformedTextIsShownAsFarAsItGoes)
{
    struct Case
    {
        QString text;
        int balloonLeft;
        QString name;
        int characters;
    };
    const Case cases[] = {
        {QString(), -190, QString(), 0},
        {QStringLiteral("1"), 10, QString(), 0},
        {QStringLiteral("3,"), 410, QString(), 0},
        {QStringLiteral("x,名前,国国"), -190, QStringLiteral("名前"), 2},
        {QStringLiteral(",,,"), -190, QString(), 0},
        {QStringLiteral("2,,"), 210, QString(), 0},
    };
    for (const Case& c : cases) {
        SimHost quiet;
        GameState fresh;
        fresh.MessageSpeed = 1;
        MessageWindow other(quiet, fresh);
        other.textBox().image().fill(Qt::white);

        EXPECT_GE(typeOut(quiet, other, c.text), 0) << c.text.toStdString();

        EXPECT_EQ(other.balloonLeft(), c.balloonLeft) << c.text.toStdString();
        EXPECT_TRUE(other.balloonVisible()) << c.text.toStdString();
        EXPECT_EQ(other.name(), c.name) << c.text.toStdString();
        EXPECT_EQ(other.textBox().refreshCount(), c.characters) << c.text.toStdString();
    }
}

TEST_F(MessageWindowTest, StoppingEndsTypingAtOnce)
{
    state.MessageSpeed = 1;
    bool typedOut = false;
    host.at(250, [&] { window.stopTyping(); });

    window.ShowMessage(QStringLiteral("1,,") + repeated(kWide, 10) + QStringLiteral(",国国"),
                       [&] { typedOut = true; });
    host.runFor(5000);

    EXPECT_EQ(window.textBox().refreshCount(), 3);
    EXPECT_FALSE(typedOut);
    EXPECT_FALSE(window.isTyping());
}

TEST_F(MessageWindowTest, StoppedBeforeTheFirstCharacterDrawsNothing)
{
    bool typedOut = false;
    window.ShowMessage(QStringLiteral("2,名前,国国"), [&] { typedOut = true; });
    window.stopTyping();
    host.runFor(1000);

    EXPECT_EQ(window.name(), QStringLiteral("名前"));
    EXPECT_EQ(window.textBox().refreshCount(), 0);
    EXPECT_FALSE(typedOut);
}

// A dialog over the page holds the typing; it goes on one pause after the
// dialog closes, and the page is typed out that much later.
TEST_F(MessageWindowTest, HeldTypingGoesOnOnePauseAfterTheRelease)
{
    state.MessageSpeed = 1;
    RefreshTimes drawn(host, window.textBox());
    host.at(250, [&] { window.holdTyping(); });
    host.at(1000, [&] { window.releaseTyping(); });

    EXPECT_EQ(type(QStringLiteral("1,,") + repeated(kWide, 5)), 1300);

    EXPECT_EQ(drawn.times, (std::vector<qint64>{0, 100, 200, 1100, 1200}));
}

// A tick that comes late draws what is due and keeps the pace; one more than
// a pause late starts the pace again from then, with no burst of characters.
TEST_F(MessageWindowTest, LateTicksKeepThePaceOrStartItAfresh)
{
    state.MessageSpeed = 1;
    RefreshTimes drawn(host, window.textBox());
    // The thread is busy elsewhere from 150 to 230, and from 320 to 570.
    host.at(150, [&] { host.stall(80); });
    host.at(320, [&] { host.stall(250); });

    EXPECT_EQ(type(QStringLiteral("1,,") + repeated(kWide, 8)), 970);

    EXPECT_EQ(drawn.times, (std::vector<qint64>{0, 100, 230, 300, 570, 670, 770, 870}));
}

TEST_F(MessageWindowTest, ClearEmptiesTheNameAndWhitensTheTextBox)
{
    type(QStringLiteral("2,名前,国国"));
    int changes = 0;
    window.setChangeHandler([&] { ++changes; });
    const int refreshes = window.textBox().refreshCount();

    window.clear();

    EXPECT_EQ(window.name(), QString());
    EXPECT_GE(changes, 1);
    EXPECT_EQ(window.textBox().refreshCount(), refreshes + 1);
    EXPECT_FALSE(hasInk(window.textBox().image(), window.textBox().image().rect()));
    // The balloon marker stays where it was.
    EXPECT_TRUE(window.balloonVisible());
    EXPECT_EQ(window.balloonLeft(), 210);
}

TEST(MessageWindowHighDensity, TextIsDrawnAtDevicePixels)
{
    SimHost host;
    GameState state;
    state.MessageSpeed = 3;
    MessageWindow window(host, state, 2.0);

    // The fourth cell of the second line: logical (48, 18).
    typeOut(host, window, QStringLiteral("1,,,   国"));

    const QImage& image = window.textBox().image();
    ASSERT_EQ(image.size(), QSize(1138, 162));
    const QRect bounds = inkBounds(image);
    EXPECT_TRUE(QRect(96, 36, 32, 36).contains(bounds))
        << bounds.x() << "," << bounds.y() << " " << bounds.width() << "x" << bounds.height();
    // Finer than a doubled 16-pixel glyph: the ink fills most of the cell.
    EXPECT_GT(bounds.width(), 20);
    EXPECT_GT(bounds.height(), 20);
}

// What the window shows, kept as the pages typed since it was cleared and
// shown on another window, leaves the text box pixel for pixel as typing
// did: pages that went on typed under the one on screen, the name and the
// balloon marker, at any resolution; and the text is drawn anew at
// another one as typing's is.
TEST(MessageWindowContent, ShownOnAnotherWindowIsThePageAsTyped)
{
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        SimHost host;
        GameState state;
        state.MessageSpeed = 1;
        state.CharaName = QStringLiteral("ユウ");
        MessageWindow typing(host, state, ratio);
        typeOut(host, typing, QStringLiteral("3 語り手,一行目の長い文がここまで,二行目"));
        typeOut(host, typing, QStringLiteral("2 ＠,国国,ab"));
        const std::optional<MessageWindow::Content> content = typing.content();
        ASSERT_TRUE(content);
        EXPECT_EQ(content->typed.size(), 2u);

        GameState other = state;
        other.CharaName = QStringLiteral("別の名前");
        MessageWindow shown(host, other, ratio);
        int told = 0;
        shown.setChangeHandler([&] { ++told; });
        shown.show(*content);
        EXPECT_TRUE(shown.textBox().image() == typing.textBox().image());
        EXPECT_EQ(shown.name(), QStringLiteral("ユウ"));
        EXPECT_EQ(shown.balloonLeft(), typing.balloonLeft());
        EXPECT_TRUE(shown.balloonVisible());
        EXPECT_TRUE(shown.isTypedOut());
        EXPECT_EQ(pageText(shown.page()), pageText(typing.page()));
        EXPECT_GT(told, 0) << "the view hears of the name";
        EXPECT_TRUE(shown.pageLog().isEmpty()) << "nothing is logged";

        typing.setPixelRatio(ratio + 1);
        shown.setPixelRatio(ratio + 1);
        EXPECT_TRUE(shown.textBox().image() == typing.textBox().image());
    }
}

// While a page is typed, or once more pages were typed over each other than
// are kept, what the window shows is not kept; a clear starts afresh.
TEST(MessageWindowContent, NotKeptWhileTypedOrPastThePagesKept)
{
    SimHost host;
    GameState state;
    state.MessageSpeed = 1;
    MessageWindow window(host, state);
    EXPECT_TRUE(window.content().has_value()) << "an empty window";
    window.ShowMessage(QStringLiteral("1 ,頁"));
    EXPECT_FALSE(window.content().has_value());
    host.runUntil([&] { return window.isTypedOut(); });
    EXPECT_TRUE(window.content().has_value());
    for (size_t page = 1; page < MessageWindow::kPagesKept; ++page)
        window.passPage(QStringLiteral("1 ,流れる頁"), false);
    ASSERT_TRUE(window.content().has_value());
    EXPECT_EQ(window.content()->typed.size(), MessageWindow::kPagesKept);
    window.passPage(QStringLiteral("1 ,もう一枚"), false);
    EXPECT_FALSE(window.content().has_value());
    window.clear();
    ASSERT_TRUE(window.content().has_value());
    EXPECT_TRUE(window.content()->typed.empty());
}
