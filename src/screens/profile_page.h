#pragma once

#include "platform/window.h"

#include <QPixmap>
#include <array>

class QLabel;
class QPushButton;

namespace lumieno {

struct Game;

// The profile page of the lead character: a fixed page of 17 lines over the
// profile picture, closed with "CLOSE" only.
class ProfilePage : public Window
{
    Q_OBJECT
public:
    explicit ProfilePage(Game& game);
    ~ProfilePage() override;

    static constexpr int kLineCount = 17;

    QLabel& Label1(int index) const { return *m_label1.at(index); }
    QPushButton& Command1() const { return *m_command1; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPixmap m_background;
    std::array<QLabel*, kLineCount> m_label1{};
    QPushButton* m_command1 = nullptr;
};

} // namespace lumieno
