#include "present/message_window.h"
#include "present/page_log.h"

#include "platform/host/sim_host.h"
#include "state/game_state.h"

#include <gtest/gtest.h>

using namespace lumieno;

namespace {

MessagePage page(const QString& text)
{
    return MessagePage::parse(QStringLiteral("1,") + text, QStringLiteral("ユウ"));
}

} // namespace

TEST(PageLogTest, KeepsTheLast200PagesOldestFirst)
{
    PageLog log;
    for (int index = 1; index <= 201; ++index)
        log.add(page(QStringLiteral(",頁%1").arg(index)));
    ASSERT_EQ(log.size(), PageLog::kCapacity);
    EXPECT_EQ(log.at(0).lines, QStringList{QStringLiteral("頁2")});
    EXPECT_EQ(log.at(199).lines, QStringList{QStringLiteral("頁201")});
}

// The speaker on a line of its own (none without a speaker), then the lines,
// blank ones kept, the name put in for "＠".
TEST(PageTextTest, SpeakerThenLinesWithTheNamePutIn)
{
    EXPECT_EQ(pageText(page(QStringLiteral("＠,「＠です」,,終わり"))),
              QStringLiteral("ユウ\n「ユウです」\n\n終わり"));
    EXPECT_EQ(pageText(page(QStringLiteral(",地の文,二行目"))), QStringLiteral("地の文\n二行目"));
    EXPECT_EQ(pageText(page(QStringLiteral("名前だけ"))), QStringLiteral("名前だけ"));
    EXPECT_EQ(pageText(MessagePage()), QString());
}

// The window tells of every page: when it starts (and logs it), when it is
// typed out, and when the box is cleared.
TEST(MessageWindowPageTest, ThePageOnScreenAndItsLog)
{
    SimHost host;
    GameState state;
    state.CharaName = QStringLiteral("ユウ");
    state.MessageSpeed = 1;
    MessageWindow window(host, state);
    std::vector<std::pair<qint64, bool>> told;
    window.setPageHandler([&] { told.emplace_back(host.now(), window.isTypedOut()); });

    bool typedOut = false;
    window.ShowMessage(QStringLiteral("1,＠,一二,三,四,五,六,七"), [&] { typedOut = true; });
    EXPECT_EQ(window.page().speaker, QStringLiteral("ユウ"));
    // Kept whole, the line below the box too (six characters are typed).
    EXPECT_EQ(window.page().lines.size(), 6);
    EXPECT_FALSE(window.isTypedOut());
    host.runUntil([&] { return typedOut; });
    EXPECT_TRUE(window.isTypedOut());
    window.clear();
    EXPECT_EQ(window.page().speaker, QString());
    EXPECT_TRUE(window.page().lines.isEmpty());
    EXPECT_EQ(told, (std::vector<std::pair<qint64, bool>>{{0, false}, {600, true}, {600, false}}));
    ASSERT_EQ(window.pageLog().size(), 1);
    EXPECT_EQ(window.pageLog().at(0).speaker, QStringLiteral("ユウ"));
}

// Each page keeps its serial as older ones go; going back to a page forgets
// those after it, and the next page takes the serial after it.
TEST(PageLogTest, SerialsStayAndGoingBackForgetsThePagesAfter)
{
    PageLog log;
    EXPECT_EQ(log.newestSerial(), -1);
    for (int index = 0; index < 205; ++index)
        log.add(page(QStringLiteral(",頁%1").arg(index)));
    EXPECT_EQ(log.serialAt(0), 5);
    EXPECT_EQ(log.newestSerial(), 204);
    log.dropAfter(150);
    ASSERT_EQ(log.size(), 146);
    EXPECT_EQ(log.at(log.size() - 1).lines, QStringList{QStringLiteral("頁150")});
    log.add(page(QStringLiteral(",次の頁")));
    EXPECT_EQ(log.newestSerial(), 151);
    // Back past every page kept: none is left, and serials go on from there.
    log.dropAfter(2);
    EXPECT_TRUE(log.isEmpty());
    log.add(page(QStringLiteral(",また")));
    EXPECT_EQ(log.newestSerial(), 3);
}
