#pragma once

#include <QFont>
#include <QList>
#include <QSize>
#include <Qt>

class QAbstractButton;
class QLabel;

namespace lumieno {

// Fitting a fixed text to the box its layout gives it. The layouts were made
// for the platform's Japanese Gothic faces, whose stand-ins here are wider
// and taller: a text that would be cut in its box keeps its face and size
// where they fit, is narrowed first (as the narrower face would have set it)
// and made smaller only when narrowing alone is not enough. The box never
// moves.
//
// The font at which the ink of text, laid out in a box of the given size
// with the given alignment, stays inside it.
QFont fittedFont(const QFont& font, const QString& text, QSize box, Qt::Alignment alignment);

// A label's text fitted to its contents; again whenever its text changes.
void fitToBox(QLabel& label);
// Option buttons' texts fitted to the room beside their circles, all of a row
// at the size and width the tightest of them needs, so the row reads alike.
void fitToBoxAlike(const QList<QAbstractButton*>& options);

} // namespace lumieno
