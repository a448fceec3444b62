/*
 * Plays the name prompt through its own controls and checks what ends up in the game state, in the
 * recorded store writes and on disk. A test builds a Form3 on the fixture's m_game, opens it with
 * open(), edits Text1 and confirms with Command2 or Enter; the last one only constructs the form.
 * Confirming unloads the form and writes the name, so checks that it is still open or that nothing
 * was written stand before the click.
 */
#include "screen_test.h"
#include "screens/form3.h"
#include "state/chara_name.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace lumieno::testing {
namespace {

class Form3Test : public ScreenTest
{
protected:
    // As the name command opens it: prompt and default name set, then shown.
    void open(Form3& form)
    {
        form.Label4().setText(QStringLiteral("彼の名前を入力してください"));
        form.Text1().setText(kDefaultName);
        form.load();
        form.show();
    }
};

struct NameCase
{
    const char16_t* typed;
    // What OK has to store for typed: in these cases blank input gives ルシファー, and a real name
    // comes back unchanged.
    const char16_t* accepted;
};

class Form3NameTest : public Form3Test, public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(Form3NameTest, OkAcceptsTheNameAndStoresIt)
{
    m_game.state.CharaName = kDefaultName;
    Form3 form(m_game);
    open(form);
    form.Text1().setText(QString::fromUtf16(GetParam().typed));
    click(form.Command2());

    const QString accepted = QString::fromUtf16(GetParam().accepted);
    EXPECT_TRUE(form.isUnloaded());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(m_game.state.CharaName, accepted);
    // The whole list is compared, so OK has to make exactly one write; a repeated write or one to
    // another key fails the test.
    EXPECT_EQ(m_store.writes(), QStringList(QStringLiteral("Chara_nm=") + accepted));
    EXPECT_EQ(storedOnDisk(kKeyName), accepted);
}

INSTANTIATE_TEST_SUITE_P(Names, Form3NameTest,
                         ::testing::Values(NameCase{u"", u"ルシファー"},
                                           NameCase{u"   ", u"ルシファー"},
                                           // Full-width spaces count as spaces too.
                                           NameCase{u"\u3000\u3000", u"ルシファー"},
                                           NameCase{u" \u3000 ", u"ルシファー"},
                                           NameCase{u"レヴィアタン", u"レヴィアタン"},
                                           // Spaces around a real name are kept as typed.
                                           NameCase{u" 太郎", u" 太郎"},
                                           NameCase{u"太郎 ", u"太郎 "},
                                           NameCase{u"\u3000花子\u3000", u"\u3000花子\u3000"},
                                           NameCase{u"Ann Lee", u"Ann Lee"}));

TEST_F(Form3Test, EnterInTheTextBoxPressesOk)
{
    Form3 form(m_game);
    open(form);
    form.Text1().setText(QStringLiteral("太郎"));
    QTest::keyClick(&form.Text1(), Qt::Key_Return);
    EXPECT_TRUE(form.isUnloaded());
    EXPECT_EQ(m_game.state.CharaName, QStringLiteral("太郎"));
}

TEST_F(Form3Test, OnlyOkClosesTheDialog)
{
    Form3 form(m_game);
    open(form);
    EXPECT_FALSE(form.close());
    QTest::keyClick(&form.Text1(), Qt::Key_Escape);
    // Escape goes to the box and then to the form itself, since either could act on it.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isUnloaded());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(m_store.writes().isEmpty());
    click(form.Command2());
}

TEST_F(Form3Test, TheNameCanBeTypedWithAnInputMethod)
{
    Form3 form(m_game);
    open(form);
    EXPECT_TRUE(form.Text1().testAttribute(Qt::WA_InputMethodEnabled));
    // Text composed by an input method and committed lands in the box.
    form.Text1().setFocus();
    // A commit is inserted at the cursor, so the default name has to go first or it could stay
    // beside 花子.
    form.Text1().clear();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("花子"));
    QApplication::sendEvent(&form.Text1(), &commit);
    EXPECT_EQ(form.Text1().text(), QStringLiteral("花子"));
    click(form.Command2());
    EXPECT_EQ(m_game.state.CharaName, QStringLiteral("花子"));
}

// The box takes no more than the longest name the game keeps, whether it is
// typed, composed or pasted, so what was typed is what is stored.
TEST_F(Form3Test, TheTextBoxTakesNoLongerNameThanTheGameKeeps)
{
    Form3 form(m_game);
    open(form);
    form.Text1().setFocus();
    form.Text1().clear();
    // Of the 26 letters the first 16, a to p, stay; the rest are dropped.
    QTest::keyClicks(&form.Text1(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(form.Text1().text(), QStringLiteral("abcdefghijklmnop"));

    form.Text1().clear();
    QInputMethodEvent commit;
    // One commit of 30 characters is cut to the limit, not refused as a whole.
    commit.setCommitString(QString(30, QChar(0x540D)));
    QApplication::sendEvent(&form.Text1(), &commit);
    EXPECT_EQ(form.Text1().text(), QString(kMaxNameLength, QChar(0x540D)));

    // Characters outside the BMP count one each and are never cut in half.
    form.Text1().clear();
    QString grins;
    for (int i = 0; i < 20; ++i)
        grins += QStringLiteral("😀");
    // The leading a moves the two-unit emoji to odd offsets, so a limit of 16 UTF-16 units would
    // split the eighth one. Counted by character, a and 15 emoji fit: 1 + 2 * 15 = 31 units.
    form.Text1().insert(QStringLiteral("a") + grins);
    EXPECT_EQ(form.Text1().text(), QStringLiteral("a") + grins.left(2 * (kMaxNameLength - 1)));

    click(form.Command2());
    EXPECT_EQ(m_game.state.CharaName, QStringLiteral("a") + grins.left(2 * (kMaxNameLength - 1)));
    EXPECT_EQ(storedOnDisk(kKeyName), m_game.state.CharaName);
}

TEST_F(Form3Test, IsABorderlessWindowOutsideTheTaskbar)
{
    Form3 form(m_game);
    // Read straight after construction: size and flags must not depend on load() or show().
    EXPECT_EQ(form.size(), QSize(419, 49));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form.windowType(), Qt::Tool);
}

} // namespace
} // namespace lumieno::testing
