#pragma once

#include <QSize>
#include <QtGlobal>

namespace lumieno {

// The text box of the message panel (msg1), 569 x 81 pixels. Every character,
// full-width or half-width, takes a 16-pixel cell; line k (from 1) starts at
// (k - 1) x 18. Text is clipped at x 561 and at the box's bottom, and never
// wraps.
constexpr QSize kTextBoxSize{569, 81};
constexpr int kCellWidth = 16;
constexpr int kLinePitch = 18;
constexpr int kTextRight = 561;
constexpr int kTextBottom = kTextBoxSize.height();

// What shows of a character's cell: all of it, part of it (the 36th character
// of a line keeps one pixel column, the fifth line its top 9 pixels), or
// nothing at all.
enum class CellVisibility
{
    Whole,
    Cut,
    Hidden,
};

// The cell of the character at 0-based position index of 0-based line line.
constexpr CellVisibility cellVisibility(qsizetype index, qsizetype line)
{
    const qint64 left = qint64(index) * kCellWidth;
    const qint64 top = qint64(line) * kLinePitch;
    if (left >= kTextRight || top >= kTextBottom)
        return CellVisibility::Hidden;
    if (left + kCellWidth > kTextRight || top + kLinePitch > kTextBottom)
        return CellVisibility::Cut;
    return CellVisibility::Whole;
}

// How many characters of a line and how many lines show whole: 35 and 4.
constexpr int kWholeCharactersPerLine = kTextRight / kCellWidth;
constexpr int kWholeLines = kTextBottom / kLinePitch;
static_assert(kWholeCharactersPerLine == 35 && kWholeLines == 4);
static_assert(cellVisibility(35, 0) == CellVisibility::Cut);
static_assert(cellVisibility(36, 0) == CellVisibility::Hidden);
static_assert(cellVisibility(0, 4) == CellVisibility::Cut);
static_assert(cellVisibility(0, 5) == CellVisibility::Hidden);

} // namespace lumieno
