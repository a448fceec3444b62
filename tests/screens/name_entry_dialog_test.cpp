#include "screen_test.h"
#include "screens/windows/name_entry_dialog.h"
#include "state/chara_name.h"
#include "support/case_name.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace lumieno::testing {
namespace {

class NameEntryDialogTest : public ScreenTest
{
protected:
    // As the name command opens it: prompt and default name set, then shown.
    void open(NameEntryDialog& form)
    {
        form.Label4().setText(QStringLiteral("彼の名前を入力してください"));
        form.Text1().setText(kDefaultName);
        form.load();
        form.show();
    }
};

struct NameCase
{
    const char* name;
    const char16_t* typed;
    const char16_t* accepted;
};

class NameEntryDialogNameTest : public NameEntryDialogTest,
                                public ::testing::WithParamInterface<NameCase>
{
};

TEST_P(NameEntryDialogNameTest, OkAcceptsTheNameAndStoresIt)
{
    m_state.CharaName = kDefaultName;
    NameEntryDialog form(m_context);
    open(form);
    form.Text1().setText(QString::fromUtf16(GetParam().typed));
    click(form.Command2());

    const QString accepted = QString::fromUtf16(GetParam().accepted);
    EXPECT_TRUE(form.isUnloaded());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(m_state.CharaName, accepted);
    EXPECT_EQ(m_store.writes(), QStringList(QStringLiteral("Chara_nm=") + accepted));
    EXPECT_EQ(storedOnDisk(kKeyName), accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameEntryDialogNameTest,
    ::testing::Values(NameCase{"Empty", u"", u"ルシファー"},
                      NameCase{"Spaces", u"   ", u"ルシファー"},
                      // Full-width spaces count as spaces too.
                      NameCase{"FullWidthSpaces", u"\u3000\u3000", u"ルシファー"},
                      NameCase{"MixedSpaces", u" \u3000 ", u"ルシファー"},
                      NameCase{"Katakana", u"レヴィアタン", u"レヴィアタン"},
                      // Spaces around a real name are kept as typed.
                      NameCase{"LeadingSpace", u" 太郎", u" 太郎"},
                      NameCase{"TrailingSpace", u"太郎 ", u"太郎 "},
                      NameCase{"FullWidthSpacesAround", u"\u3000花子\u3000", u"\u3000花子\u3000"},
                      NameCase{"Latin", u"Ann Lee", u"Ann Lee"}),
    CaseName());

TEST_F(NameEntryDialogTest, EnterInTheTextBoxPressesOk)
{
    NameEntryDialog form(m_context);
    open(form);
    form.Text1().setText(QStringLiteral("太郎"));
    m_host.runFor(NameEntryDialog::kEnterGuardMs);
    QTest::keyClick(&form.Text1(), Qt::Key_Return);
    EXPECT_TRUE(form.isUnloaded());
    EXPECT_EQ(m_state.CharaName, QStringLiteral("太郎"));
}

// The default name comes selected: what the player types replaces it.
TEST_F(NameEntryDialogTest, TheDefaultNameIsSelectedSoTypingReplacesIt)
{
    NameEntryDialog form(m_context);
    open(form);
    form.Text1().setFocus();
    EXPECT_EQ(form.Text1().selectedText(), kDefaultName);
    QTest::keyClicks(&form.Text1(), QStringLiteral("hiro"));
    EXPECT_EQ(form.Text1().text(), QStringLiteral("hiro"));
    click(form.Command2());
}

// Enter pressed a moment after the dialog appears, or held down from the page
// before, was meant for that page: it does not confirm the default name. The
// next one does; so does one after an input method's own Enter, which
// commits a conversion without a key press reaching the box.
TEST_F(NameEntryDialogTest, AnEarlyOrHeldEnterDoesNotConfirmTheName)
{
    struct Press
    {
        qint64 atMs;
        bool autoRepeat;
        bool accepted;
    };
    constexpr qint64 kGuard = NameEntryDialog::kEnterGuardMs;
    const Press presses[] = {
        {0, false, false},           {150, false, false},   {kGuard - 1, false, false},
        {kGuard + 100, true, false}, {kGuard, false, true},
    };
    for (const Press& press : presses) {
        SimHost host;
        ScreenContext context{host, m_store, m_state};
        NameEntryDialog form(context);
        form.Text1().setText(kDefaultName);
        form.load();
        form.show();
        host.runFor(press.atMs);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(),
                        press.autoRepeat);
        QApplication::sendEvent(&form.Text1(), &enter);
        EXPECT_EQ(form.isUnloaded(), press.accepted) << press.atMs << " ms";
        if (!form.isUnloaded())
            click(form.Command2());
    }
}

TEST_F(NameEntryDialogTest, AnInputMethodsCommitThenEnterConfirms)
{
    NameEntryDialog form(m_context);
    open(form);
    form.Text1().setFocus();
    QInputMethodEvent preedit(QStringLiteral("たろう"), {});
    QApplication::sendEvent(&form.Text1(), &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("太郎"));
    QApplication::sendEvent(&form.Text1(), &commit);
    EXPECT_FALSE(form.isUnloaded());
    m_host.runFor(NameEntryDialog::kEnterGuardMs);
    QTest::keyClick(&form.Text1(), Qt::Key_Return);
    EXPECT_TRUE(form.isUnloaded());
    EXPECT_EQ(m_state.CharaName, QStringLiteral("太郎"));
}

TEST_F(NameEntryDialogTest, OnlyOkClosesTheDialog)
{
    NameEntryDialog form(m_context);
    open(form);
    EXPECT_FALSE(form.close());
    QTest::keyClick(&form.Text1(), Qt::Key_Escape);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isUnloaded());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(m_store.writes().isEmpty());
    click(form.Command2());
}

TEST_F(NameEntryDialogTest, TheNameCanBeTypedWithAnInputMethod)
{
    NameEntryDialog form(m_context);
    open(form);
    EXPECT_TRUE(form.Text1().testAttribute(Qt::WA_InputMethodEnabled));
    // Text composed by an input method and committed lands in the box.
    form.Text1().setFocus();
    form.Text1().clear();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("花子"));
    QApplication::sendEvent(&form.Text1(), &commit);
    EXPECT_EQ(form.Text1().text(), QStringLiteral("花子"));
    click(form.Command2());
    EXPECT_EQ(m_state.CharaName, QStringLiteral("花子"));
}

// The box takes no more than the longest name the game keeps, whether it is
// typed, composed or pasted, so what was typed is what is stored.
TEST_F(NameEntryDialogTest, TheTextBoxTakesNoLongerNameThanTheGameKeeps)
{
    NameEntryDialog form(m_context);
    open(form);
    form.Text1().setFocus();
    form.Text1().clear();
    QTest::keyClicks(&form.Text1(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(form.Text1().text(), QStringLiteral("abcdefghijklmnop"));

    form.Text1().clear();
    QInputMethodEvent commit;
    commit.setCommitString(QString(30, QChar(0x540D)));
    QApplication::sendEvent(&form.Text1(), &commit);
    EXPECT_EQ(form.Text1().text(), QString(kMaxNameLength, QChar(0x540D)));

    // Characters outside the BMP count one each and are never cut in half.
    form.Text1().clear();
    QString grins;
    for (int i = 0; i < 20; ++i)
        grins += QStringLiteral("😀");
    form.Text1().insert(QStringLiteral("a") + grins);
    EXPECT_EQ(form.Text1().text(), QStringLiteral("a") + grins.left(2 * (kMaxNameLength - 1)));

    click(form.Command2());
    EXPECT_EQ(m_state.CharaName, QStringLiteral("a") + grins.left(2 * (kMaxNameLength - 1)));
    EXPECT_EQ(storedOnDisk(kKeyName), m_state.CharaName);
}

TEST_F(NameEntryDialogTest, IsABorderlessWindowOutsideTheTaskbar)
{
    NameEntryDialog form(m_context);
    EXPECT_EQ(form.size(), QSize(419, 49));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form.windowType(), Qt::Tool);
}

} // namespace
} // namespace lumieno::testing
