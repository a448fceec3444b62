#pragma once

#include <QString>
#include <vector>

namespace lumieno {

// The rules of the on-screen board of kana on which a reader with only a
// controller makes a name: the keys and where they stand, the focus and how
// it moves, what pressing a key does to the name being made. Its view is
// KanaBoardView.
//
// Two pages, ひらがな and カタカナ, of the same layout: the kana in three
// blocks of five columns (あ to な, は to わ with ん, ー and ・, the voiced
// and half-voiced kana), a row of small kana, and under them the keys that
// turn the page, 削除 (delete the last character) and 決定 (done).
// The focus moves key by key and wraps around at the edges; moving up or
// down it keeps to the column it came along (a gap in a row is stepped to
// the nearest key there).
//
// The name keeps to the game's limit of kMaxNameLength characters (a key
// pressed once it is reached types nothing), and done with a blank name
// gives the fallback name, as the name dialog's OK does. A name offered to
// the board (the name dialog's default) stands as a text box's selected
// text does: done takes it, the first kana typed replaces it, delete takes
// it away whole.
class KanaBoard
{
public:
    enum class Page
    {
        Hiragana,
        Katakana,
    };

    struct Key
    {
        enum class Kind
        {
            Character,
            Hiragana, // turns to the page of hiragana
            Katakana,
            Delete,
            Done,
        };
        Kind kind;
        QString text; // the character, or the key's label
        int row;
        int column;
        int span; // columns it covers
    };

    // The grid: rows of kColumns columns, the keys below the kana last.
    static constexpr int kColumns = 15;
    static constexpr int kRows = 7;
    static constexpr int kBlockColumns = 5;

    enum class Direction
    {
        Up,
        Down,
        Left,
        Right,
    };

    // What a press did.
    enum class Outcome
    {
        Nothing, // the name is full, or there was nothing to delete
        Typed,
        Deleted,
        PageTurned,
        Done,   // the name is chosen: name() holds it
        Closed, // B with nothing left to delete: the board is left, no name chosen
    };

    // Empty, on the page of hiragana, the focus on あ.
    KanaBoard();

    Page page() const { return m_page; }
    void setPage(Page page) { m_page = page; }
    // The keys of the page shown, the kana in reading order first.
    const std::vector<Key>& keys() const;
    int focusIndex() const { return m_focus; }
    const Key& focused() const { return keys()[static_cast<size_t>(m_focus)]; }
    // The key at a cell of the grid, or -1 for a gap.
    int keyAt(int row, int column) const;

    void moveFocus(Direction direction);
    // Focuses a key (a click on it).
    void focus(int index);
    // Focuses 決定, so that a name made is one press from done.
    void focusDone();

    // Presses the focused key.
    Outcome press();
    // Deletes the last character; with none left, leaves the board.
    Outcome back();

    // The name being made, as typed.
    const QString& text() const { return m_text; }
    void setText(const QString& text);
    // The name offered, cut to the limit, standing until something is typed
    // or deleted.
    void offer(const QString& name);
    bool isOffered() const { return m_offered; }
    // The name as the game keeps it once done: the fallback name when blank.
    QString name() const;

private:
    Outcome type(const QString& character);
    // The last character, or the whole of a name offered.
    void deleteBack();

    Page m_page = Page::Hiragana;
    int m_focus = 0;
    // The column the focus keeps to moving up and down.
    int m_column = 0;
    QString m_text;
    bool m_offered = false;
};

} // namespace lumieno
