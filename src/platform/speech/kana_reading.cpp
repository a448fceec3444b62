/*
 * Turns Japanese text into katakana and pauses in three steps. The text is folded to one width,
 * the spans whose reading is already settled (the game's words and numbers in digits) are marked,
 * and MeCab then splits the sentence with those spans held as fixed words. The nodes it returns
 * are joined into the reading, with runs of kanji numerals gathered and read as one number. Words
 * without a usable pronunciation are read character by character through a second, cached lookup.
 * The model, tagger and main lattice live as long as the object, and each parse reuses that
 * lattice.
 */
#include "kana_reading.h"

#include "kana_text.h"
#include "number_reading.h"

#include <QFileInfo>
#include <algorithm>
#include <mecab.h>
#include <string>
#include <vector>

namespace lumieno {

namespace {

// Debian's IPA dictionary in UTF-8, named outright: the system's default
// dictionary may be another (JUMAN's), whose entries say other things. No
// resource file is read but the dictionary's own.
const QString kDictionary = QStringLiteral("/var/lib/mecab/dic/ipadic-utf8");
// The pronunciation is the ninth field of an IPA dictionary entry.
constexpr qsizetype kPronunciationField = 8;

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiLetterOrDigit(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

bool isKanji(char32_t c)
{
    // The last range lies beyond 16 bits, where a character takes two UTF-16 units; unknownWord
    // leaves those out.
    return (c >= U'\u4E00' && c <= U'\u9FFF') || (c >= U'\u3400' && c <= U'\u4DBF') ||
           (c >= U'\uF900' && c <= U'\uFAFF') || (c >= 0x20000 && c <= 0x3134F);
}

// The pause a punctuation mark or a sign becomes, empty for one that says
// nothing (brackets, quotes, spaces); nothing for what is no such mark.
std::optional<QString> pauseOf(const QString& surface)
{
    // A surface may hold several marks, and each adds its own pause: "……" gives "、、" and "」。"
    // gives "。". One character outside these sets makes the whole surface no mark. An empty
    // surface gives an empty pause, not nothing.
    static const QString kComma = QStringLiteral("、，,");
    static const QString kStop = QStringLiteral("。．.");
    static const QString kShort = QStringLiteral("…‥―─—〜～~・:;：；");
    static const QString kSilent =
        QStringLiteral("「」『』（）()［］[]【】〈〉《》〔〕\"'“”‘’ 　\t");
    QString pauses;
    for (const QChar c : surface) {
        if (kComma.contains(c))
            pauses += QStringLiteral("、");
        else if (kStop.contains(c))
            pauses += QStringLiteral("。");
        else if (c == QChar(u'！') || c == QLatin1Char('!'))
            pauses += QStringLiteral("！");
        else if (c == QChar(u'？') || c == QLatin1Char('?'))
            pauses += QStringLiteral("？");
        else if (kShort.contains(c))
            pauses += QStringLiteral("、");
        else if (!kSilent.contains(c))
            return std::nullopt;
    }
    return pauses;
}

bool endsInKana(const QString& text)
{
    // The middle dot counts as kana for isKana but has no vowel to lengthen, so it is excluded.
    // The long vowel mark itself passes, so a second one in a row is kept.
    return !text.isEmpty() && isKana(QStringView(text).last(1)) && text.back() != QChar(u'・');
}

// The UTF-8 offset of every UTF-16 position of the text (and of its end).
std::vector<qsizetype> utf8Offsets(const QString& text)
{
    // For "aあ" the offsets are 0, 1 and 4. Both halves of a surrogate pair get the offset where
    // their four bytes start. Unpaired surrogates have been replaced in read before the text comes
    // here.
    std::vector<qsizetype> offsets(static_cast<size_t>(text.size()) + 1);
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        offsets[static_cast<size_t>(i)] = bytes;
        const char16_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            offsets[static_cast<size_t>(i + 1)] = bytes;
            bytes += 4;
            ++i;
            continue;
        }
        bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    }
    offsets.back() = bytes;
    return offsets;
}

} // namespace

Result<std::unique_ptr<KanaReading>> KanaReading::load()
{
    // Checked before MeCab is started, so that a missing dictionary gets a message naming the
    // package to install rather than MeCab's own error.
    if (!QFileInfo(kDictionary + QStringLiteral("/sys.dic")).isFile())
        return failure(Failure::Reason::Missing,
                       QStringLiteral("日本語の読みに使う MeCab の IPA 辞書がありません（%1）。\n"
                                      "Debian のパッケージ mecab-ipadic-utf8 を入れてください。")
                           .arg(kDictionary));
    // The empty /dev/null stands in for the resource file, and -d names the dictionary.
    const std::string arguments = "-r /dev/null -d " + kDictionary.toStdString();
    MeCab::Model* model = MeCab::createModel(arguments.c_str());
    if (!model)
        return failure(Failure::Reason::Unreadable,
                       QStringLiteral("MeCab の辞書を読み込めません: %1")
                           .arg(QString::fromUtf8(MeCab::getLastError())));
    MeCab::Tagger* tagger = model->createTagger();
    MeCab::Lattice* lattice = model->createLattice();
    // Deleting a null pointer does nothing, so this covers either of the two failing.
    if (!tagger || !lattice) {
        delete lattice;
        delete tagger;
        delete model;
        return failure(
            Failure::Reason::Unreadable,
            QStringLiteral("MeCab を使えません: %1").arg(QString::fromUtf8(MeCab::getLastError())));
    }
    // The constructor is private, out of reach of std::make_unique. The new object takes over all
    // three pointers.
    return std::unique_ptr<KanaReading>(new KanaReading(model, tagger, lattice));
}

KanaReading::KanaReading(MeCab::Model* model, MeCab::Tagger* tagger, MeCab::Lattice* lattice)
    : m_model(model), m_tagger(tagger), m_lattice(lattice)
{
}

KanaReading::~KanaReading()
{
    // The lattice and the tagger were made by the model, so the model goes last.
    delete m_lattice;
    delete m_tagger;
    delete m_model;
}

void KanaReading::setReadings(const Readings& readings)
{
    // The new readings replace the old ones entirely. The written form is folded just as read
    // folds its text, or a word written in half-width kana would never match. Entries with an
    // empty side are dropped: an empty written form has no first character to file it under.
    m_readings.clear();
    for (const Reading& reading : readings) {
        const QString written = widthFolded(reading.written);
        if (!written.isEmpty() && !reading.kana.isEmpty())
            m_readings[written.front()].push_back({written, toKatakana(reading.kana)});
    }
    for (Readings& starting : m_readings)
        std::stable_sort(starting.begin(), starting.end(), [](const Reading& a, const Reading& b) {
            // Longest first lets read take the first match it meets. The stable sort keeps words
            // of equal length in the order given.
            return a.written.size() > b.written.size();
        });
}

QString KanaReading::read(const QString& text)
{
    // MeCab passes over white space and control characters between words,
    // and then loses the place of a word given its reading after them: an
    // ideographic space stands in, a word of its own that says nothing. A
    // surrogate without its pair is no character.
    QString folded = widthFolded(text);
    // Each replacement is one unit for one unit, so the length of the text does not change. A
    // proper surrogate pair is stepped over whole.
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const char16_t u = folded[i].unicode();
        if (u <= 0x20 || (u >= 0x7F && u <= 0x9F))
            folded[i] = QChar(u'\u3000');
        else if (QChar::isHighSurrogate(u) && i + 1 < folded.size() &&
                 folded[i + 1].isLowSurrogate())
            ++i;
        else if (QChar::isSurrogate(u))
            folded[i] = QChar(u'\uFFFD');
    }
    QList<Fixed> fixed;
    // The walk jumps to the end of each span it takes, so the spans come out in order and never
    // overlap. The game's words are tried before digits, so a word that begins with a digit wins
    // over the number; but no word is looked for inside a run of digits already taken.
    qsizetype i = 0;
    while (i < folded.size()) {
        if (const auto words = m_readings.constFind(folded[i]); words != m_readings.constEnd()) {
            const auto word = std::find_if(words->begin(), words->end(), [&](const Reading& r) {
                return QStringView(folded).sliced(i).startsWith(r.written);
            });
            if (word != words->end()) {
                fixed.push_back({i, i + word->written.size(), word->kana});
                i += word->written.size();
                continue;
            }
        }
        if (isAsciiDigit(folded[i])) {
            qsizetype end = i;
            while (end < folded.size() && isAsciiDigit(folded[end]))
                ++end;
            // The point belongs to the number only with a digit behind it: "3.5" is one span,
            // while in "3." the point is left to become a pause. In "1.2.3" the spans are "1.2"
            // and "3".
            if (end + 1 < folded.size() && folded[end] == QLatin1Char('.') &&
                isAsciiDigit(folded[end + 1])) {
                ++end;
                while (end < folded.size() && isAsciiDigit(folded[end]))
                    ++end;
            }
            fixed.push_back({i, end, numberReading(QStringView(folded).sliced(i, end - i)), true});
            i = end;
            continue;
        }
        ++i;
    }
    QString reading = parse(folded, fixed);
    // A long vowel mark lengthens the kana before it; alone it says nothing.
    QString spoken;
    spoken.reserve(reading.size());
    for (const QChar c : reading) {
        // The test looks at what has been kept so far, not at the raw reading, so a whole run of
        // marks at the start is dropped.
        if (c == QChar(u'ー') && !endsInKana(spoken))
            continue;
        spoken += c;
    }
    return spoken;
}

QString KanaReading::parse(const QString& text, const QList<Fixed>& fixed)
{
    const QByteArray sentence = text.toUtf8();
    // The spans count UTF-16 units but MeCab counts bytes, so each border is translated through
    // this table.
    const std::vector<qsizetype> offsets = utf8Offsets(text);
    // Each span read as given is one word of its own to the words around
    // it: a number (with its counter after it) or a name; the features must
    // live until the parse is read.
    std::vector<std::string> features;
    // Room for all of them at once: if the vector grew in the loop, its strings would move and the
    // pointers already given to the lattice would dangle.
    features.reserve(static_cast<size_t>(fixed.size()));
    QHash<qsizetype, const Fixed*> fixedAt; // by UTF-8 offset
    m_lattice->clear();
    // Constraints are kept without the partial mode, which would read the
    // sentence as lines of words and features.
    m_lattice->set_request_type(MECAB_ONE_BEST);
    m_lattice->set_sentence(sentence.constData(), static_cast<size_t>(sentence.size()));
    for (const Fixed& span : fixed) {
        const qsizetype begin = offsets[static_cast<size_t>(span.begin)];
        const qsizetype end = offsets[static_cast<size_t>(span.end)];
        // The nine fields of an entry of the IPA dictionary.
        const QString kind =
            span.number ? QStringLiteral("名詞,数,*") : QStringLiteral("名詞,固有名詞,一般");
        // The kind fills three fields, the stars four, and the kana the last two, so the ninth
        // field holds the pronunciation as in a dictionary entry.
        features.push_back(QStringLiteral("%1,*,*,*,*,%2,%2").arg(kind, span.kana).toStdString());
        m_lattice->set_feature_constraint(static_cast<size_t>(begin), static_cast<size_t>(end),
                                          features.back().c_str());
        // The pointers lead into the caller's list, which must not change while the nodes are
        // read.
        fixedAt.insert(begin, &span);
    }
    // Without a parse there are no words, so the whole text is read character by character.
    if (!m_tagger->parse(m_lattice))
        return unknownWord(text);

    QString reading;
    // Kanji numerals are read together once their run ends; until then the
    // dictionary's readings of them stand by.
    QString numerals;
    // Used when the run is no well-formed number, such as 三四百, where two digits stand side by side
    // before a unit.
    QString numeralReadings;
    const auto endNumerals = [&] {
        if (numerals.isEmpty())
            return;
        // MeCab may split 三百 into 三 and 百. Joined they give 300, which numberReading turns into
        // サンビャク with its sound change.
        const std::optional<qint64> value = kanjiNumberValue(numerals);
        reading += value ? numberReading(QString::number(*value)) : numeralReadings;
        numerals.clear();
        numeralReadings.clear();
    };
    const char* const start = m_lattice->sentence();
    for (const MeCab::Node* node = m_lattice->bos_node(); node; node = node->next) {
        if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE)
            continue;
        const QString surface = QString::fromUtf8(node->surface, node->length);
        const QStringList fields = QString::fromUtf8(node->feature).split(QLatin1Char(','));
        // An entry with fewer fields gives an empty pronunciation, which isKana refuses, so the
        // word goes on to unknownWord.
        const QString pronunciation =
            fields.size() > kPronunciationField ? fields[kPronunciationField] : QString();
        // The node's place in the sentence, in bytes, finds the span; the lengths are compared in
        // UTF-16 units. A node that only starts where a span does is read like any other word.
        if (const auto span = fixedAt.constFind(node->surface - start);
            span != fixedAt.constEnd() && surface.size() == (*span)->end - (*span)->begin) {
            // Numerals still waiting stand before this word, so they must be written out first to
            // keep the order.
            endNumerals();
            reading += (*span)->kana;
            continue;
        }
        // Both the dictionary's word class and the characters must agree; other words of this
        // class keep their dictionary reading.
        const bool numeral =
            fields.size() > 1 && fields[0] == QStringLiteral("名詞") &&
            fields[1] == QStringLiteral("数") &&
            std::all_of(surface.begin(), surface.end(), [](QChar c) { return isKanjiNumeral(c); });
        if (numeral) {
            numerals += surface;
            numeralReadings += isKana(pronunciation) ? pronunciation : QString();
            continue;
        }
        endNumerals();
        // Asked before the pronunciation, because isKana accepts the middle dot and would let it
        // through as kana instead of a pause.
        if (const std::optional<QString> pause = pauseOf(surface)) {
            reading += *pause;
            continue;
        }
        if (node->stat == MECAB_NOR_NODE && isKana(pronunciation)) {
            reading += pronunciation;
            continue;
        }
        reading += unknownWord(surface);
    }
    // A text may end in numerals, with no later word to write them out.
    endNumerals();
    return reading;
}

QString KanaReading::unknownWord(const QString& surface)
{
    QString reading;
    for (qsizetype i = 0; i < surface.size();) {
        // A surrogate pair is joined into one code point, so it is judged as a single character
        // and its halves are never read apart.
        const char32_t c = surface.at(i).isHighSurrogate() && i + 1 < surface.size()
                               ? QChar::surrogateToUcs4(surface[i], surface[i + 1])
                               : surface[i].unicode();
        const qsizetype units = c > 0xFFFF ? 2 : 1;
        const QString character = surface.sliced(i, units);
        i += units;
        if (isKana(character)) {
            reading += toKatakana(character);
        } else if (isAsciiLetterOrDigit(c)) {
            reading += character;
        } else if (const std::optional<QString> pause = pauseOf(character)) {
            reading += *pause;
        } else if (isKanji(c) && units == 1) {
            // Only kanji of one UTF-16 unit fit the QChar lookup. A longer one, or a character no
            // branch takes, adds nothing.
            reading += characterReading(character.front());
        }
    }
    return reading;
}

QString KanaReading::characterReading(QChar character)
{
    // Empty results are cached too, so a character without a reading is not parsed again each time
    // it appears.
    if (const auto known = m_characters.constFind(character); known != m_characters.constEnd())
        return *known;
    QString reading;
    const QByteArray utf8 = QString(character).toUtf8();
    // A lattice of its own is needed: parse is still walking the nodes of m_lattice when it calls
    // unknownWord, and reusing that one would destroy them.
    if (MeCab::Lattice* lookup = m_model->createLattice()) {
        lookup->set_sentence(utf8.constData(), static_cast<size_t>(utf8.size()));
        if (m_tagger->parse(lookup)) {
            // The first word must be a known one and cover all bytes of the character (three for
            // 漢), or the reading would not be that of the character.
            const MeCab::Node* node = lookup->bos_node()->next;
            if (node && node->stat == MECAB_NOR_NODE &&
                node->length == static_cast<unsigned short>(utf8.size())) {
                const QStringList fields = QString::fromUtf8(node->feature).split(QLatin1Char(','));
                if (fields.size() > kPronunciationField && isKana(fields[kPronunciationField]))
                    reading = fields[kPronunciationField];
            }
        }
        delete lookup;
    }
    m_characters.insert(character, reading);
    return reading;
}

} // namespace lumieno
