#pragma once

#include "platform/host/window.h"
#include "screens/actions/action_set.h"
#include "screens/actions/press_guard.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumieno {

class KanaBoardView;
struct ScreenContext;

// The name-entry dialog: asks for the lead character's name. The opener sets
// the prompt, the default name and the position before showing it; OK (Enter
// in the dialog, the close action) is the only way out and stores the name.
// The story opens it while the reader presses on: it takes no press meant
// for the page before it (PressGuard).
//
// For a reader with a game controller (one plugged in as it opens, or used
// in it) the board of kana stands over the dialog's row, which stays where
// it was: the name offered stands on it as in the text box, a controller's
// buttons drive it (the board's own actions, before the dialog's), done
// takes its name as OK does, and leaving it brings the name offered back.
// What it makes shows in the text box too; the keys and the text box are as
// they always are.
class NameEntryDialog : public Window
{
    Q_OBJECT
public:
    explicit NameEntryDialog(ScreenContext& context);

    QLabel& Label4() const { return *m_label4; }
    QLineEdit& Text1() const { return *m_text1; }
    QPushButton& Command2() const { return *m_command2; }

    // An Enter that comes sooner than this after the dialog appeared (or one
    // held down from before it) does not confirm the name: it was meant for
    // the page before.
    static constexpr int kEnterGuardMs = PressGuard::kGuardMs;

    ActionSet& actions() { return m_actions; }

    // The board of kana, once shown (nullptr before), and its actions.
    KanaBoardView* kanaBoard() const { return m_board; }
    ActionSet& boardActions() { return m_boardActions; }
    // How far down the dialog its row (the prompt, the text box and OK)
    // stands: under the board once it is shown, else at the top.
    int rowTop() const;

protected:
    // The default name is selected, so that typing replaces it.
    void onLoad() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command2_Click();
    // Stores the name chosen, and closes.
    void accept(const QString& name);
    void showKanaBoard();
    void offerBoardActions();

    ScreenContext& m_context;
    ActionSet m_actions{ActionScope::NameDialog, this};
    ActionSet m_boardActions{ActionScope::KanaBoard, this};
    KanaBoardView* m_board = nullptr;
    // The default name as the dialog came up.
    QString m_offeredName;
    QLabel* m_label4 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QPushButton* m_command2 = nullptr;
};

} // namespace lumieno
