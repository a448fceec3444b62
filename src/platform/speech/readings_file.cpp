/*
 * Turns the bytes of a game's readings list into pairs of written form and katakana for the voice,
 * and gathers what is wrong with the list into one message. The bytes are decoded, split at LF and
 * checked line by line: a bad line is dropped and noted while the good ones stay. A list that is
 * there but cannot be read at all gives a problem and no readings. The voice is handed the
 * readings first, then the problem as a notice.
 */
#include "readings_file.h"

#include "kana_text.h"
#include "platform/files/game_files.h"
#include "platform/files/regular_file.h"
#include "platform/text/blanks.h"
#include "platform/text/cp932.h"
#include "platform/text/elide.h"
#include "voice.h"

#include <QHash>
#include <QStringList>

namespace lumieno {

namespace {

const QString kNoun = QStringLiteral("読みのファイル");

// The text of the file: UTF-8 when it is valid UTF-8 (a byte order mark
// left out), code page 932 otherwise.
QString decoded(QByteArrayView bytes)
{
    // A single invalid sequence has the whole file decoded as code page 932; the two encodings are
    // never mixed within one file.
    int invalid = 0;
    QString text = decodeUtf8(bytes, &invalid);
    if (invalid > 0)
        return decodeCp932(bytes);
    if (text.startsWith(QChar(u'\uFEFF')))
        text.remove(0, 1);
    return text;
}

struct LineProblem
{
    int number = 0;
    QString line;
    QString what;
};

// problems must hold at least one entry, as front() is taken unchecked. Only the first is shown in
// full; with three of them the message says that 2 more lines cannot be read.
QString told(const QString& fileName, const QList<LineProblem>& problems)
{
    const LineProblem& first = problems.front();
    // The line and its error go in through one arg call, so that a "%4" written in the line itself
    // is not taken for the place of the error.
    QString text = QStringLiteral("読みのファイルに読めない行があります。\n\nファイル: %1\n"
                                  "行番号: %2\n行: %3\nエラー: %4")
                       .arg(fileName)
                       .arg(first.number)
                       .arg(elided(visibleText(first.line)), first.what);
    if (problems.size() > 1)
        text += QStringLiteral("\n\nほかにも %1 行読めません。").arg(problems.size() - 1);
    return text + QStringLiteral("\n\n読めない行を除いて読み上げます。");
}

} // namespace

ReadingsFile parseReadings(QByteArrayView bytes, const QString& fileName)
{
    ReadingsFile file;
    QList<LineProblem> problems;
    QHash<QString, int> lineOf; // the line that gave a written form its reading
    const QStringList lines = decoded(bytes).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringView line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Counted from 1 over the raw lines, blank ones and comments included, so that the number
        // matches what a text editor shows.
        const int number = static_cast<int>(i + 1);
        const QStringView entry = trimmedBlanks(line);
        if (entry.isEmpty() || entry.startsWith(QLatin1Char('\'')) ||
            entry.startsWith(QLatin1Char('#')))
            continue;
        const auto problem = [&](const QString& what) {
            problems.push_back({number, line.toString(), what});
        };
        // Tested on the whole entry before it is split, so that a replacement character is caught
        // in either half.
        if (entry.contains(QChar(u'\uFFFD'))) {
            problem(
                QStringLiteral("読めない文字があります（UTF-8 かシフト JIS で書いてください）"));
            continue;
        }
        // The first blank ends the written form, so that form can hold no blank itself: "源三", a
        // tab and "げんぞう" split at 2.
        qsizetype split = 0;
        while (split < entry.size() && !isBlank(entry[split]))
            ++split;
        if (split == entry.size()) {
            problem(QStringLiteral("読みがありません（書き方のあとにタブか空白を入れて、"
                                   "読みをひらがなかカタカナで書いてください）"));
            continue;
        }
        // Both halves are folded before the checks, so that forms differing only in width meet as
        // the same word in lineOf.
        const QString written = widthFolded(entry.first(split));
        const QString reading = widthFolded(trimmedBlanks(entry.sliced(split)));
        if (written.size() > kMaxWrittenCharacters) {
            problem(QStringLiteral("書き方が長すぎます（%1 文字まで）").arg(kMaxWrittenCharacters));
            continue;
        }
        if (!isKana(reading)) {
            problem(QStringLiteral("読み「%1」はひらがなかカタカナだけで書いてください")
                        .arg(elided(visibleText(reading), 20)));
            continue;
        }
        // The first line to give a word its reading wins. Only accepted lines enter lineOf, so a
        // rejected line does not block a later good one for the same word.
        if (const auto earlier = lineOf.constFind(written); earlier != lineOf.constEnd()) {
            problem(QStringLiteral("「%1」の読みは %2 行目にもあります（先の行の読みを使います）")
                        .arg(written)
                        .arg(*earlier));
            continue;
        }
        // The loop goes on past the limit, so that each further word is counted among the lines
        // left out.
        if (file.readings.size() >= kMaxReadings) {
            problem(QStringLiteral("読みが多すぎます（%1 語まで）").arg(kMaxReadings));
            continue;
        }
        lineOf.insert(written, number);
        file.readings.push_back({written, toKatakana(reading)});
    }
    if (!problems.isEmpty())
        file.problem = told(fileName, problems);
    return file;
}

ReadingsFile readGameReadings(const QString& gameFolder)
{
    const GameFile found = findGameFile(gameFolder, {QStringLiteral("dat"), kReadingsFileName});
    if (!found.found())
        return {};
    const QString name = found.relative;
    const Result<QByteArray> bytes = readRegularFile(found.path, kNoun, kMaxReadingsFileBytes);
    if (!bytes) {
        QString message = bytes.error();
        // The error may name the full path; the reader is shown the path relative to the game, as
        // in the problems of single lines.
        message.replace(found.path, name);
        return {{}, message + QStringLiteral("\n\nゲームの読みを使わずに読み上げます。")};
    }
    return parseReadings(bytes.value(), name);
}

void giveGameReadings(Voice& voice, const QString& gameFolder)
{
    const ReadingsFile file = readGameReadings(gameFolder);
    // Handed over even when empty, so that readings given to the voice earlier do not stay in use.
    voice.setReadings(file.readings);
    if (!file.problem.isEmpty())
        voice.addNotice(file.problem);
}

} // namespace lumieno
