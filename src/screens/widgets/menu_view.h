#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

namespace lumieno {

class MenuButton;

// The reader's menu as the reader sees it: over the whole game window, the
// scene dimmed behind a panel in the settings dialog's colours, with the
// entries in rows under their headings (a heading may carry a value beside
// it: the volume, the voice's speed). Drawn with the window's content, so at
// its scale and resolution. Which entries there are, and what choosing one
// does, is the reader's menu's to say (ReaderMenu); this is the layout, the
// focus among the entries and the clicks.
class MenuView : public QWidget
{
    Q_OBJECT
public:
    struct Entry
    {
        QString text; // on its face
        QString name; // what a screen reader says: the whole name of what it does
        bool enabled = true;
        std::optional<bool> on; // a toggle: on or off
    };
    struct Row
    {
        QString heading;
        QString value;
        std::vector<Entry> entries;
        // Its entries stand at the right end of the row (the way out).
        bool trailing = false;
    };

    explicit MenuView(QWidget* parent);

    // Lays out the rows over the whole of the parent and shows them, the
    // focus on the first entry that can act.
    void showRows(const std::vector<Row>& rows);
    // The same rows with their states and values as they are now; the focus
    // stays where it was. An entry with the focus that can no longer act
    // (the volume at 100 %) gives it to the menu itself, so that a key
    // pressed again chooses nothing else, and the arrows move on from its
    // place.
    void updateRows(const std::vector<Row>& rows);
    // Hides it; the focus goes back where it was before it showed.
    void dismiss();
    bool isOpen() const { return m_open; }

    // The entries, every row's in order, counted through all the rows.
    int entryCount() const { return static_cast<int>(m_buttons.size()); }
    MenuButton& button(int index) const { return *m_buttons.at(static_cast<std::size_t>(index)); }
    // The entry with the focus, or -1.
    int focused() const;
    // Where the focus moves on from: the entry with the focus, or the one
    // that had it last.
    int place() const;
    enum class Move
    {
        Next, // the next entry that can act, row after row, round to the first
        Previous,
        Up, // the nearest entry of the row above that can act, round to the last row
        Down,
        Left, // as Previous, Next
        Right,
    };
    void moveFocus(Move move);
    void focusEntry(int index);

    // The panel, in the view's pixels; a click around it is a click on the
    // window around the menu.
    QRect panel() const { return m_panel; }
    // The values of the rows as shown, for a test and a screen reader.
    QString valueOf(int row) const;
    // The texts the view draws itself (its title, the way out, the rows'
    // headings and values), each in its box, as paintEvent draws them.
    struct Text
    {
        QString text;
        QFont font;
        QRect box;
        int flags;
        QColor colour;
    };
    std::vector<Text> drawnTexts() const;

signals:
    void chosen(int index);
    void rightClicked();
    void clickedAround();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct Placed
    {
        int row;
        int column;
    };
    void build(const std::vector<Row>& rows);
    void apply(const std::vector<Row>& rows);
    int rowTop(int row) const;
    int nearestIn(int row, int fromIndex) const;
    void focusFirst();

    std::vector<Row> m_rows;
    std::vector<MenuButton*> m_buttons;
    std::vector<Placed> m_places;
    QRect m_panel;
    QPointer<QWidget> m_focusBefore;
    int m_place = -1;
    bool m_open = false;
};

} // namespace lumieno
