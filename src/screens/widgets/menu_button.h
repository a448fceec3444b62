#pragma once

#include <QPushButton>

namespace lumieno {

// An entry of the reader's menu: a button in the settings dialog's colours
// (its band's gold, its dark red captions), with a lamp that is lit while
// what it turns on is on, and the focus ring of the program's other
// buttons. Greyed while it cannot act; a screen reader reads it as a
// button, or a toggle button when it turns something on and off.
class MenuButton : public QPushButton
{
    Q_OBJECT
public:
    MenuButton(const QString& caption, QWidget* parent);

    // A toggle (on or off), or a plain button (nullopt).
    void setState(std::optional<bool> on);
    // Where the caption is drawn, and in which font: the button's own, made
    // to fit there.
    QRect captionRect() const;
    QFont captionFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace lumieno
