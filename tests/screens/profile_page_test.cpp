#include "screen_test.h"
#include "screens/windows/profile_page.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace lumieno::testing {
namespace {

class ProfilePageTest : public ScreenTest
{
};

TEST_F(ProfilePageTest, ShowsTheSeventeenProfileLinesUnchanged)
{
    QFile source(QStringLiteral(LUMIENO_SOURCE_DIR "/assets/profile.txt"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(source.readAll()).remove(QLatin1Char('\r')).split('\n');
    // Guards lines[index] below. A final line break adds an empty entry, so more lines than labels
    // are fine.
    ASSERT_GE(lines.size(), ProfilePage::kLineCount);

    ProfilePage form(m_host);
    form.load();
    form.show();
    for (int index = 0; index < ProfilePage::kLineCount; ++index) {
        EXPECT_EQ(form.Label1(index).text(), lines[index]) << "line " << index;
        EXPECT_TRUE(form.Label1(index).isVisible());
        EXPECT_EQ(form.Label1(index).height(), 12);
        EXPECT_EQ(form.Label1(index).x(), 16);
    }
    // Paragraphs: lines at a pitch of 16 pixels, a blank line between paragraphs.
    EXPECT_EQ(form.Label1(0).y(), 64);
    EXPECT_EQ(form.Label1(4).y(), 144);
    EXPECT_EQ(form.Label1(16).y(), 400);
    click(form.Command1());
}

TEST_F(ProfilePageTest, CloseClosesThePage)
{
    ProfilePage form(m_host);
    int opened = 0;
    m_host.setIdleHandler([&] {
        // Once the click has unloaded the form this returns false, so opened stays at 1.
        if (m_host.topModal() != &form || form.isUnloaded())
            return false;
        ++opened;
        // Nothing else closes it.
        EXPECT_FALSE(form.close());
        click(form.Command1());
        return true;
    });
    form.showModal();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(form.isUnloaded());
    EXPECT_TRUE(m_store.writes().isEmpty());
}

} // namespace
} // namespace lumieno::testing
