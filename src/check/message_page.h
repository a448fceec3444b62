#pragma once

#include <QString>
#include <QStringList>

namespace lumieno::check {

// A message page as the message window reads it: a column digit, a separator,
// then the speaker and the lines joined by ",", with every "＠" standing for
// the lead character's name.
struct MessagePage
{
    QString speaker;
    QStringList lines;

    static MessagePage parse(const QString& text, const QString& characterName);
};

// The characters a line types, each in its own 16-pixel cell and each taking
// the typing pause: a character outside the basic plane counts once.
int typedCharacters(const QString& line);

// The name box is 169 pixels wide, in the proportional Gothic face, bold, at
// 19 pixels.
constexpr int kNameBoxWidth = 169;
constexpr int kNameFontPixels = 19;

// The width of the speaker's name in the name box's font. Needs a
// QGuiApplication.
int speakerWidth(const QString& speaker);

} // namespace lumieno::check
