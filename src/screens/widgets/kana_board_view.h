#pragma once

#include "kana_board.h"

#include <QFont>
#include <QWidget>

namespace lumieno {

// The board of kana on the screen (its rules are KanaBoard's): the name
// being made at the top with its length, the keys, the focused one in the
// highlight colour, and a line on what the buttons do. A controller drives
// it through the reader's actions (act()); the keys do the same (the arrows,
// Enter or Space, Backspace, Escape), and a click presses the key under it.
// Drawn with the painter at whatever scale the window is, so text is sharp
// in full screen too: its smallest text is kSmallTextPixels high at scale 1.
class KanaBoardView : public QWidget
{
    Q_OBJECT
public:
    explicit KanaBoardView(QWidget* parent = nullptr);

    KanaBoard& board() { return m_board; }
    const KanaBoard& board() const { return m_board; }

    // An action of the reader's, by its id (controller_mapping.h): the
    // focus moves, press-focused presses the focused key, close deletes the
    // last character (or leaves the board when the name is empty), menu
    // focuses 決定. True when the board took it.
    bool act(const QString& action);

    // The name offered (KanaBoard::offer), or the name as typed elsewhere,
    // shown at once.
    void offer(const QString& name);
    void setText(const QString& text);

    // Where a key of the board is drawn, in the widget's pixels.
    QRect keyRect(int index) const;
    QSize sizeHint() const override;

    static constexpr int kSmallTextPixels = 12;
    static QFont keyFont();
    static QFont smallFont();

signals:
    // Done: the name chosen (the fallback name for a blank one).
    void chosen(const QString& name);
    // Left without choosing a name.
    void closed();
    // The name being made changed on the board (a key typed or deleted).
    void edited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Tells whoever waits on the board that it is done with or left.
    void finish(KanaBoard::Outcome outcome);
    void changed();

    KanaBoard m_board;
};

} // namespace lumieno
