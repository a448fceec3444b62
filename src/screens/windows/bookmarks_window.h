#pragma once

#include "picture_window.h"
#include "screens/actions/action_set.h"
#include "state/bookmark_shelf.h"

#include <QPixmap>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QLabel;

namespace lumieno {

class BookmarkTile;
class GraphicButton;
class QuestionDialog;

// The bookmarks' window (しおり), on the settings dialog's art: the twelve
// slots of the shelf in three rows of four, each with the picture of its page,
// the chapter and page and when it was kept; beside them the two ways of the
// window (しおりを挟む: keep the page on screen in a slot; しおりから読む: go to
// the page of one), the quick bookmark and 閉じる. Keeping over a slot that
// holds a bookmark asks first. From the title screen only going to a page is
// offered.
//
// Tab and the arrow keys move the focus (the arrows up and down by a row of
// slots), Enter and Space press what has it, Escape, S or a right click close
// the window. A controller's d-pad moves the focus as the arrows do, up and
// down by a row of slots, left and right along the window's order
// (focus-up, -down, -left and -right, bound to no key). The window only shows the shelf and says
// what was chosen; the handlers keep the page or go to it, and close the window when they will.
class BookmarksWindow : public PictureWindow
{
    Q_OBJECT
public:
    enum class Way
    {
        Keep,
        Open,
    };
    // mayKeep: a page waits that may be kept (the game window); without it
    // the window only opens bookmarks.
    BookmarksWindow(Host& host, BookmarkShelf& shelf, bool mayKeep);
    ~BookmarksWindow() override;

    Way way() const { return m_way; }
    void setWay(Way way);
    // The slot chosen: to keep the page in (asked first over a bookmark), or
    // to go to.
    void setKeepHandler(std::function<void(int slot)> handler) { m_onKeep = std::move(handler); }
    void setOpenHandler(std::function<void(int slot)> handler) { m_onOpen = std::move(handler); }
    // Shows every slot as the shelf has it now.
    void showSlots();

    // Slot 0 is the quick bookmark.
    BookmarkTile& tile(int slot) const { return *m_tiles.at(static_cast<size_t>(slot)); }
    GraphicButton& keepButton() const { return *m_keep; }
    GraphicButton& openButton() const { return *m_open; }
    GraphicButton& closeButton() const { return *m_close; }
    // The question whether to keep the page over a bookmark, while it is open.
    QuestionDialog* question() const;
    ActionSet& actions() { return m_actions; }

    static constexpr QSize kSize{744, 480};
    static constexpr int kColumns = 4;

    static QString overwriteQuestion(int slot);

protected:
    void onUnload() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    // The art's corners as they are, its edges and middle stretched.
    void paintEvent(QPaintEvent* event) override;

private:
    void choose(int slot);
    void askToKeepOver(int slot);
    // The focus along the window's order (step 1 or -1), or a row of slots
    // up or down.
    void moveFocus(int step, bool byRow);
    void focusFirst();
    int slotOf(const QWidget* widget) const;

    BookmarkShelf& m_shelf;
    bool m_mayKeep;
    Way m_way = Way::Open;
    QLabel* m_heading = nullptr;
    QLabel* m_hint = nullptr;
    GraphicButton* m_keep = nullptr;
    GraphicButton* m_open = nullptr;
    GraphicButton* m_close = nullptr;
    QButtonGroup* m_ways = nullptr;
    std::array<BookmarkTile*, BookmarkShelf::kSlots + 1> m_tiles{};
    // The order the focus goes round in.
    std::vector<QWidget*> m_order;
    std::function<void(int)> m_onKeep;
    std::function<void(int)> m_onOpen;
    // Kept after it closes until the next one opens: it is still in its own
    // handler then.
    std::unique_ptr<QuestionDialog> m_question;
    QPixmap m_art;
    ActionSet m_actions{ActionScope::BookmarksWindow, this};
};

} // namespace lumieno
