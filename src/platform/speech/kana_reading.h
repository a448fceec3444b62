#pragma once

#include "platform/host/result.h"
#include "readings.h"

#include <QHash>
#include <QString>
#include <memory>

namespace MeCab {
class Lattice;
class Model;
class Tagger;
} // namespace MeCab

namespace lumieno {

// Japanese text as the kana a voice reads aloud, for voices (espeak-ng's
// Japanese among them) that read kana but not kanji. MeCab, with the IPA
// dictionary, splits the text into words in context and gives each its
// pronunciation in katakana (は as a particle ワ, 向こう ムコー). Before it:
//
// - half-width kana are made full-width, full-width digits and letters ASCII;
// - the game's own readings take the words they name (the longest first),
//   and numbers in digits are read as numbers (12 ジューニ, 3.5 サンテンゴ);
//   MeCab reads the words around both in their context;
// - numbers in kanji numerals are read with their sound changes (三百
//   サンビャク).
//
// What the dictionary has no reading for still comes out: kana as it is,
// Latin letters as they are (the voice spells them), a word of kanji
// character by character, each as the dictionary reads it alone; a
// character that has no reading at all (a rare kanji, a picture sign) is
// left out rather than named. The punctuation of a page becomes the pauses
// of the voice: 、 and 。 as they are, ！ and ？ too, … ― 〜 and ・ a short
// pause; brackets and quotes say nothing.
class KanaReading
{
public:
    // The dictionary of Debian's mecab-ipadic-utf8 (some 50 MB, mapped from
    // the disk as it is read), loaded only when reading aloud starts.
    static Result<std::unique_ptr<KanaReading>> load();
    ~KanaReading();

    void setReadings(const Readings& readings);
    QString read(const QString& text);

private:
    KanaReading(MeCab::Model* model, MeCab::Tagger* tagger, MeCab::Lattice* lattice);
    // The reading of a text with no digits and no game words, in context:
    // the spans given are read as given.
    struct Fixed
    {
        qsizetype begin = 0; // in the text
        qsizetype end = 0;
        QString kana;
        bool number = false; // a number, for the counter after it; else a name
    };
    QString parse(const QString& text, const QList<Fixed>& fixed);
    // A word the dictionary has no reading for, character by character.
    QString unknownWord(const QString& surface);
    // How the dictionary reads one character alone; empty when it cannot.
    QString characterReading(QChar character);

    MeCab::Model* m_model;
    MeCab::Tagger* m_tagger;
    MeCab::Lattice* m_lattice;
    // The game's readings by their first character, longest first.
    QHash<QChar, Readings> m_readings;
    QHash<QChar, QString> m_characters;
};

} // namespace lumieno
