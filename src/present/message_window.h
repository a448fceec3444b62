#pragma once

#include "platform/surface.h"

#include <QString>
#include <functional>

namespace lumieno {

class Host;
struct GameState;

// The message panel under the scene: the name box (msg0), the text box (msg1,
// 569 x 81 pixels, text in 16-pixel cells and 18-pixel lines) and the balloon
// marker (huki) over the speaker's column. ShowMessage types a page into it.
class MessageWindow
{
public:
    static constexpr QRgb kTextColour = qRgb(64, 64, 64);

    MessageWindow(Host& host, GameState& state, qreal devicePixelRatio = 1.0);

    // Types a message page ("<column digit><separator><speaker>,<line>,<line>...")
    // and returns when it is complete, or as soon as stopRequested() holds.
    void ShowMessage(const QString& text);

    // Empties the name box and clears the text box to white.
    void clear();

    Surface& textBox() { return m_textBox; }
    QString name() const { return m_name; }
    int balloonLeft() const { return m_balloonLeft; }
    bool balloonVisible() const { return m_balloonVisible; }
    void setBalloonVisible(bool visible);

    // Reading has stopped for good (the game window closed): typing ends at once.
    void setStopCheck(std::function<bool()> check) { m_stopCheck = std::move(check); }
    bool stopRequested() const { return m_stopCheck && m_stopCheck(); }
    // Called whenever the name or the balloon marker changes, for the view.
    void setChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

private:
    void changed();
    void drawCharacter(const QString& character, int x, int top);

    Host& m_host;
    GameState& m_state;
    Surface m_textBox;
    QString m_name;
    int m_balloonLeft = 48;
    bool m_balloonVisible = false;
    std::function<bool()> m_stopCheck;
    std::function<void()> m_onChange;
};

} // namespace lumieno
