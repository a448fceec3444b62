/*
 * Asks Qt's accessibility interfaces, as a screen reader would, what the title screen and the
 * dialogs say about themselves. The title's buttons are checked against a fixed table, and one is
 * pressed through its accessible action. The dialogs share one parameterized test: each case
 * builds its window from the fixture's context, the test loads and shows it, and a recursive walk
 * counts the controls and gathers those without a name. A last test pins down a few exact texts
 * that the walk, which only looks for empty names, would not tell apart.
 */
#include "screen_test.h"
#include "screens/widgets/option_button.h"
#include "screens/widgets/picture_button.h"
#include "screens/windows/bookmarks_window.h"
#include "screens/windows/chapter_select.h"
#include "screens/windows/name_entry_dialog.h"
#include "screens/windows/profile_page.h"
#include "screens/windows/resume_dialog.h"
#include "screens/windows/settings_dialog.h"
#include "screens/windows/title_screen.h"
#include "state/bookmark_shelf.h"
#include "support/case_name.h"

#include <QAccessible>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace lumieno::testing {
namespace {

using AccessibleNamesTest = ScreenTest;

// The title's pictures are buttons named by what they say; pressing one
// through assistive technology does what a click does.
TEST_F(AccessibleNamesTest, TitlePicturesAreButtonsNamedByWhatTheySay)
{
    store(kKeyChapter, QStringLiteral("5"));
    TitleScreen form(m_context);
    form.load();
    form.show();
    const struct
    {
        PictureButton& button;
        const char16_t* name;
    } buttons[] = {{form.pic_new(0), u"はじめから"},
                   {form.pic_load(0), u"つづき"},
                   {form.pic_end(0), u"おわり"},
                   {form.pic_info(0), u"バージョン"},
                   {form.pic_aboutnn(0), u"プロフィール"}};
    for (const auto& b : buttons) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(&b.button);
        // Stops the test here, as the next lines dereference the pointer.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), QAccessible::Button);
        EXPECT_EQ(button->text(QAccessible::Name), QString::fromUtf16(b.name));
        EXPECT_FALSE(button->text(QAccessible::Description).isEmpty());
        ASSERT_NE(button->actionInterface(), nullptr);
        // The whole list is compared, so a button offering a second action beside press would fail
        // too.
        EXPECT_EQ(button->actionInterface()->actionNames(),
                  QStringList{QAccessibleActionInterface::pressAction()});
    }
    QAccessible::queryAccessibleInterface(&form.pic_info(0))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // Simulated time does not advance, but what is due now gets its turn before the message box is
    // looked for.
    m_host.runFor(0);
    EXPECT_EQ(m_host.messageBoxes(), QStringList{TitleScreen::versionText(kVersion)});
    form.unload();
}

// A case holds a factory rather than a window, because the cases are built when the suite is
// registered, before a fixture and its context exist.
struct DialogCase
{
    const char* name;
    std::function<std::unique_ptr<Window>(ScreenContext&)> make;
};

class DialogNamesTest : public ScreenTest, public ::testing::WithParamInterface<DialogCase>
{
};

// Roles outside this list, such as labels and groups, are neither counted nor required to have a
// name.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::RadioButton:
    case QAccessible::CheckBox:
    case QAccessible::ScrollBar:
    case QAccessible::EditableText:
    case QAccessible::Slider:
        return true;
    default:
        return false;
    }
}

// Looks only at what lies below the node, so the caller checks the window's own name itself. Both
// results are added to, not reset: two buttons, one of them unnamed, raise controls by 2 and
// unnamed by one class name.
void collectControls(QAccessibleInterface* node, QStringList& unnamed, int& controls)
{
    for (int index = 0; index < node->childCount(); ++index) {
        QAccessibleInterface* child = node->child(index);
        if (!child)
            continue;
        if (isControl(child->role()) && !child->state().invisible) {
            ++controls;
            // A name of nothing but spaces counts as missing. The class name is noted instead, to
            // tell which kind of widget failed.
            if (child->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << QString::fromLatin1(child->object()->metaObject()->className());
        }
        // Goes on below controls and invisible nodes too, since controls may be nested at any
        // depth.
        collectControls(child, unnamed, controls);
    }
}

// Every control a player can reach in a dialog has a name to be read out,
// and so has the dialog.
TEST_P(DialogNamesTest, EveryControlHasAName)
{
    std::unique_ptr<Window> dialog = GetParam().make(m_context);
    dialog->load();
    // Must come before the walk: widgets not yet shown report themselves invisible and would be
    // skipped.
    dialog->show();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(dialog.get());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->text(QAccessible::Name).isEmpty());
    QStringList unnamed;
    int controls = 0;
    collectControls(window, unnamed, controls);
    // Without this, a walk that found no controls would leave unnamed empty and pass.
    EXPECT_GT(controls, 0);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u' ').toStdString();
    dialog->unload();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogNamesTest,
    ::testing::Values(DialogCase{"Settings",
                                 [](ScreenContext& c) -> std::unique_ptr<Window> {
                                     return std::make_unique<SettingsDialog>(c);
                                 }},
                      DialogCase{"NameEntry",
                                 [](ScreenContext& c) -> std::unique_ptr<Window> {
                                     return std::make_unique<NameEntryDialog>(c);
                                 }},
                      DialogCase{"ChapterSelect",
                                 [](ScreenContext& c) -> std::unique_ptr<Window> {
                                     return std::make_unique<ChapterSelect>(c);
                                 }},
                      DialogCase{"Profile",
                                 [](ScreenContext& c) -> std::unique_ptr<Window> {
                                     return std::make_unique<ProfilePage>(c.host);
                                 }},
                      DialogCase{"Resume",
                                 [](ScreenContext& c) -> std::unique_ptr<Window> {
                                     return std::make_unique<ResumeDialog>(c.host, 2, 23);
                                 }},
                      DialogCase{"Bookmarks",
                                 [](ScreenContext& c) -> std::unique_ptr<Window> {
                                     // Static, so that folder and shelf outlast this call and the
                                     // window it returns. The folder is declared first and so
                                     // destroyed last, after the shelf whose path lies in it.
                                     static const QTemporaryDir folder;
                                     static BookmarkShelf shelf(
                                         folder.filePath(QStringLiteral("shelf")));
                                     return std::make_unique<BookmarksWindow>(c.host, shelf, true);
                                 }}),
    CaseName());

TEST_F(AccessibleNamesTest, TheNameBoxIsNamedByItsPromptAndTheIntervalByWhatItSets)
{
    // Neither dialog is loaded or shown here, so the texts must be in place once the constructor
    // is done.
    NameEntryDialog name(m_context);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&name.Text1())->text(QAccessible::Name),
              QStringLiteral("彼の名前を入力してください"));
    SettingsDialog settings(m_context);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&settings.VScroll1())->text(QAccessible::Name),
              QStringLiteral("オートの秒数"));
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(&settings.Option3(0))->text(QAccessible::Description),
        QStringLiteral("効果音"));
}

} // namespace
} // namespace lumieno::testing
