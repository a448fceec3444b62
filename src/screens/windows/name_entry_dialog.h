#pragma once

#include "platform/host/window.h"
#include "screens/actions/action_set.h"
#include "screens/actions/press_guard.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumieno {

struct ScreenContext;

// The name-entry dialog: asks for the lead character's name. The opener sets
// the prompt, the default name and the position before showing it; OK (Enter
// in the dialog, the close action) is the only way out and stores the name.
// The story opens it while the reader presses on: it takes no press meant
// for the page before it (PressGuard).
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

protected:
    // The default name is selected, so that typing replaces it.
    void onLoad() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Command2_Click();

    ScreenContext& m_context;
    ActionSet m_actions{ActionScope::NameDialog, this};
    QLabel* m_label4 = nullptr;
    QLineEdit* m_text1 = nullptr;
    QPushButton* m_command2 = nullptr;
};

} // namespace lumieno
