#pragma once

#include <QLabel>

namespace lumieno {

// The small tag in the message panel's upper right corner that tells how the
// story moves on by itself: "スキップ" while skipping, "オート" in automatic
// advance, both at once when both are on; hidden when neither is. It is a
// label of the window's content, so it is drawn at the window's scale, and
// assistive technology reads it by its text.
class ReadingIndicator : public QLabel
{
    Q_OBJECT
public:
    explicit ReadingIndicator(QWidget* content);

    // Right of the name box, above the text box, inside the panel's frame.
    static constexpr QRect kGeometry{440, 408, 156, 18};

    void setSkipping(bool on);
    void setAutoAdvance(bool on);
    bool isSkipping() const { return m_skipping; }
    bool isAutoAdvance() const { return m_autoAdvance; }

private:
    void showState();

    bool m_skipping = false;
    bool m_autoAdvance = false;
};

} // namespace lumieno
