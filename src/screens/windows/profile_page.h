#pragma once

#include "picture_window.h"
#include "screens/actions/action_set.h"
#include "screens/widgets/control_at.h"

#include <array>

class QLabel;
class QPushButton;

namespace lumieno {

class Host;

// The profile page of the lead character: a fixed page of 17 lines over the
// profile picture, closed with "CLOSE", or Escape, which presses it.
class ProfilePage : public PictureWindow
{
    Q_OBJECT
public:
    explicit ProfilePage(Host& host);

    static constexpr int kLineCount = 17;

    QLabel& Label1(int index) const { return controlAt(m_label1, index); }
    QPushButton& Command1() const { return *m_command1; }
    ActionSet& actions() { return m_actions; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::array<QLabel*, kLineCount> m_label1{};
    QPushButton* m_command1 = nullptr;
    ActionSet m_actions{ActionScope::ProfilePage, this};
};

} // namespace lumieno
