// The reading section of the store: skipping pages never read as well.

#include "state/game_state.h"
#include "state/reading_settings.h"
#include "support/memory_store.h"

#include <gtest/gtest.h>
#include <utility>

using namespace lumieno;
using namespace lumieno::testing;

TEST(SkipUnreadSettingTest, IsOnOnlyForOneInItsOwnSection)
{
    // Blanks around the 1 are dropped, so " 1 " turns it on. "2" and "yes" stay off: the value is
    // compared with 1, not taken as true for being non-zero or a word.
    for (const auto& [text, on] : {std::pair<const char*, bool>{"1", true},
                                   {" 1 ", true},
                                   {"0", false},
                                   {"", false},
                                   {"2", false},
                                   {"yes", false}}) {
        MemoryStore store;
        store.writeSetting(kApplication, kReadingSection, kKeySkipUnread, QString::fromUtf8(text));
        EXPECT_EQ(readSkipUnread(store), on) << "\"" << text << "\"";
    }
    MemoryStore elsewhere;
    // The same key and the same "1", but under kSection, so a reader that looked in the wrong
    // section would return true.
    elsewhere.writeSetting(kApplication, kSection, kKeySkipUnread, QStringLiteral("1"));
    EXPECT_FALSE(readSkipUnread(elsewhere)) << "only its own section counts";
    MemoryStore none;
    EXPECT_FALSE(readSkipUnread(none));
}
