#pragma once

#include "message_page.h"
#include "page_log.h"
#include "platform/display/surface.h"
#include "typing_clock.h"

#include <QFont>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QPainter;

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

    // The text box's font, and one character drawn as the box draws it: the
    // glyph from its cell's top left, never wrapped. The painter has the font
    // and the text colour set, and clips where the text must end; gives the
    // area the glyph inked.
    static QFont textFont();
    static QRect drawCell(QPainter& painter, const QString& character, QPoint cell);

    // Starts typing a message page ("<column digit><separator><speaker>,<line>,
    // <line>...") and returns at once. The name and the balloon marker show
    // first; the characters follow one by one on the typing clock, at the
    // speed read afresh for every character (a whole line at a time at the
    // fastest); typedOut runs once the whole page is on screen.
    void ShowMessage(const QString& text, std::function<void()> typedOut = {});
    bool isTyping() const { return m_clock.isRunning(); }
    // Ends typing at once: nothing more is drawn and typedOut never runs.
    void stopTyping();
    // Draws the rest of the page being typed at once; typedOut runs on the
    // event loop's next turn.
    void typeRestAtOnce() { m_clock.runToEnd(); }
    // While held (a dialog is open over the page), nothing is typed; typing
    // goes on one pause after the release.
    void holdTyping() { m_clock.hold(); }
    void releaseTyping() { m_clock.release(); }

    // Empties the name box and clears the text box to white.
    void clear();
    // A page read past unseen (reading to a line): it goes into the log as
    // if it had been typed, and the window is left as moving on from it
    // leaves it. A waiting page leaves it cleared, with no balloon marker,
    // and nothing is drawn; a passing page is drawn whole at once, its
    // characters under the next page's. Nobody is told of the page.
    void passPage(const QString& text, bool waits);

    Surface& textBox() { return m_textBox; }
    // Draws the text box anew at another device pixel ratio (the window's
    // scale has changed): what was typed stays, at the new resolution, and
    // typing goes on where it was.
    void setPixelRatio(qreal ratio);
    QString name() const { return m_name; }
    int balloonLeft() const { return m_balloonLeft; }
    bool balloonVisible() const { return m_balloonVisible; }
    void setBalloonVisible(bool visible);

    // Called whenever the name or the balloon marker changes, for the view.
    void setChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }

    // The page on screen, as its text was written (the name put in), and
    // whether it is typed out; empty once the box is cleared.
    const MessagePage& page() const { return m_shown; }
    bool isTypedOut() const { return m_typedOut; }
    // Called when a page starts, when it is typed out and when the box is
    // cleared.
    void setPageHandler(std::function<void()> handler) { m_onPage = std::move(handler); }
    // Every page typed since the window was made, as far back as it keeps.
    const PageLog& pageLog() const { return m_log; }
    // The log of another message window (the game window started afresh on
    // a page read): the backlog goes on from it.
    void takeLog(PageLog log) { m_log = std::move(log); }
    void dropLogAfter(qint64 serial) { m_log.dropAfter(serial); }

    // What the window shows, as it was made rather than its pixels: the
    // pages typed into the text box since it was last cleared, oldest first
    // (the page on screen last), the name and the balloon marker. Shown
    // again, every pixel is as it was, at the window's resolution.
    struct Content
    {
        std::vector<MessagePage> typed;
        bool typedOut = false;
        QString name;
        int balloonLeft = 0;
        bool balloonVisible = false;
    };
    // Nothing while more than kPagesKept pages were typed since the box was
    // last cleared, or while a page is being typed.
    std::optional<Content> content() const;
    // Shows it at once, in place of what the window shows, and logs nothing.
    void show(const Content& content);
    static constexpr size_t kPagesKept = 16;

private:
    void changed();
    void pageChanged();
    // The page as it starts: shown, logged, its name and balloon marker up,
    // nothing of it typed yet.
    void beginPage(const QString& text);
    // Typing starts on the page, from its first character.
    void startTyping(const MessagePage& page);
    // Types a character into its cell and shows it.
    void drawCharacter(const QString& character, int x, int top);
    // Paints a glyph into the text box; returns the area it may have touched.
    QRect paintGlyph(const QString& character, QPoint cell);
    // One tick of the typing clock: the next character, or at the fastest
    // speed the rest of the line; false when nothing is left.
    bool typeNext();
    int pause() const;

    GameState& m_state;
    Surface m_textBox;
    QString m_name;
    int m_balloonLeft = 48;
    bool m_balloonVisible = false;
    std::function<void()> m_onChange;
    std::function<void()> m_onPage;
    MessagePage m_shown;
    bool m_typedOut = false;
    bool m_cleared = true; // nothing shown since the last clear()
    PageLog m_log;
    // The pages typed since the last clear(), while there are no more than
    // kPagesKept of them.
    std::vector<MessagePage> m_typed;
    bool m_typedPastKept = false;

    TypingClock m_clock;
    MessagePage m_page;
    qsizetype m_line = 0; // the line being typed
    qsizetype m_unit = 0; // the next UTF-16 unit of it
    qsizetype m_cell = 0; // the cell it goes into

    // What the text box shows since it was last cleared, cell by cell (by
    // line, then column), for drawing it again at another resolution. A page
    // that reads on leaves its characters under the next page's, so a cell
    // keeps the last few glyphs drawn into it, oldest first.
    static constexpr int kGlyphsKept = 4;
    std::map<std::pair<int, int>, QStringList> m_cells;
};

} // namespace lumieno
