#include "kana_board.h"

#include "state/chara_name.h"

#include <QStringList>
#include <cstdlib>

namespace lumieno {

namespace {

// The kana of the page of hiragana, a row of the grid each, five columns a
// block; a space is a gap. The page of katakana is the same in katakana.
const QStringList kKanaRows{
    QStringLiteral("あいうえおはひふへほがぎぐげご"), //
    QStringLiteral("かきくけこまみむめもざじずぜぞ"), //
    QStringLiteral("さしすせそや ゆ よだぢづでど"),   //
    QStringLiteral("たちつてとらりるれろばびぶべぼ"), //
    QStringLiteral("なにぬねのわをんー・ぱぴぷぺぽ"), //
    QStringLiteral("ぁぃぅぇぉっゃゅょゎゔゕゖ  "),   //
};

// The row of the keys below: the pages, delete and done, with the columns
// each covers.
struct CommandKey
{
    KanaBoard::Key::Kind kind;
    const char16_t* label;
    int column;
    int span;
};
constexpr CommandKey kCommandKeys[] = {
    {KanaBoard::Key::Kind::Hiragana, u"ひらがな", 0, 4},
    {KanaBoard::Key::Kind::Katakana, u"カタカナ", 4, 4},
    {KanaBoard::Key::Kind::Delete, u"削除", 8, 3},
    {KanaBoard::Key::Kind::Done, u"決定", 11, 4},
};

// Hiragana to katakana: the blocks lie 0x60 apart (ゔ ゕ ゖ to ヴ ヵ ヶ too);
// ー and ・ are the same on both pages.
QChar katakanaOf(QChar c)
{
    return c >= QChar(0x3041) && c <= QChar(0x3096) ? QChar(c.unicode() + 0x60) : c;
}

std::vector<KanaBoard::Key> layOut(KanaBoard::Page page)
{
    std::vector<KanaBoard::Key> keys;
    for (int row = 0; row < static_cast<int>(kKanaRows.size()); ++row) {
        const QString& kana = kKanaRows[row];
        for (int column = 0; column < static_cast<int>(kana.size()); ++column) {
            const QChar c = kana[column];
            if (c == u' ')
                continue;
            keys.push_back({KanaBoard::Key::Kind::Character,
                            QString(page == KanaBoard::Page::Katakana ? katakanaOf(c) : c), row,
                            column, 1});
        }
    }
    for (const CommandKey& key : kCommandKeys)
        keys.push_back(
            {key.kind, QString::fromUtf16(key.label), KanaBoard::kRows - 1, key.column, key.span});
    return keys;
}

// The text without its last character (both halves of a surrogate pair).
void chopCharacter(QString& text)
{
    const qsizetype size = text.size();
    text.chop(size >= 2 && text.at(size - 1).isLowSurrogate() && text.at(size - 2).isHighSurrogate()
                  ? 2
                  : 1);
}

} // namespace

KanaBoard::KanaBoard() = default;

const std::vector<KanaBoard::Key>& KanaBoard::keys() const
{
    static const std::vector<Key> hiragana = layOut(Page::Hiragana);
    static const std::vector<Key> katakana = layOut(Page::Katakana);
    return m_page == Page::Hiragana ? hiragana : katakana;
}

int KanaBoard::keyAt(int row, int column) const
{
    const std::vector<Key>& all = keys();
    for (size_t i = 0; i < all.size(); ++i) {
        const Key& key = all[i];
        if (key.row == row && column >= key.column && column < key.column + key.span)
            return static_cast<int>(i);
    }
    return -1;
}

void KanaBoard::focus(int index)
{
    if (index < 0 || index >= static_cast<int>(keys().size()))
        return;
    m_focus = index;
    m_column = focused().column;
}

void KanaBoard::focusDone()
{
    focus(keyAt(kRows - 1, kColumns - 1));
}

void KanaBoard::moveFocus(Direction direction)
{
    const Key& from = focused();
    if (direction == Direction::Left || direction == Direction::Right) {
        const int step = direction == Direction::Right ? 1 : -1;
        // The next key along the row, round past its end.
        int column = from.column;
        for (int tries = 0; tries < kColumns; ++tries) {
            column = (column + step + kColumns) % kColumns;
            const int next = keyAt(from.row, column);
            if (next >= 0 && next != m_focus) {
                focus(next);
                return;
            }
        }
        return;
    }
    // The row above or below, round past the top and bottom; the key in it
    // nearest to the column kept, the one to the left on a tie.
    const int row = (from.row + (direction == Direction::Down ? 1 : kRows - 1)) % kRows;
    int best = -1;
    int bestDistance = kColumns;
    for (int column = 0; column < kColumns; ++column) {
        const int key = keyAt(row, column);
        if (key >= 0 && std::abs(column - m_column) < bestDistance) {
            best = key;
            bestDistance = std::abs(column - m_column);
        }
    }
    if (best >= 0) {
        const int column = m_column;
        m_focus = best;
        m_column = column;
    }
}

KanaBoard::Outcome KanaBoard::press()
{
    const Key& key = focused();
    switch (key.kind) {
    case Key::Kind::Character:
        return type(key.text);
    case Key::Kind::Hiragana:
    case Key::Kind::Katakana: {
        const Page page = key.kind == Key::Kind::Hiragana ? Page::Hiragana : Page::Katakana;
        if (page == m_page)
            return Outcome::Nothing;
        m_page = page;
        return Outcome::PageTurned;
    }
    case Key::Kind::Delete:
        if (m_text.isEmpty())
            return Outcome::Nothing;
        deleteBack();
        return Outcome::Deleted;
    case Key::Kind::Done:
        return Outcome::Done;
    }
    return Outcome::Nothing;
}

KanaBoard::Outcome KanaBoard::back()
{
    if (m_text.isEmpty())
        return Outcome::Closed;
    deleteBack();
    return Outcome::Deleted;
}

void KanaBoard::deleteBack()
{
    if (m_offered)
        m_text.clear();
    else
        chopCharacter(m_text);
    m_offered = false;
}

KanaBoard::Outcome KanaBoard::type(const QString& character)
{
    QString text = (m_offered ? QString() : m_text) + character;
    int cursor = static_cast<int>(text.size());
    fitTypedName(text, cursor);
    if (text == m_text && !m_offered)
        return Outcome::Nothing;
    m_text = text;
    m_offered = false;
    return Outcome::Typed;
}

void KanaBoard::setText(const QString& text)
{
    m_text = shortenedName(text);
    m_offered = false;
}

void KanaBoard::offer(const QString& name)
{
    m_text = shortenedName(name);
    m_offered = true;
}

QString KanaBoard::name() const
{
    return chosenName(m_text);
}

} // namespace lumieno
