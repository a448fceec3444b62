#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace lumieno {

struct GameState;

// Where the reader stopped: the page that waited last, in its chapter, with
// the game state there, so that reading can go on from it with exactly that
// state. The digest is that of the chapter's lines up to the page (see
// LineDigest): a file changed since no longer matches it.
struct ReadingPlace
{
    qint16 chapter = 0;
    int line = 0;
    QByteArray digest;
    QString name;
    qint16 speed = 0;
    qint16 type = 0;
    qint16 timer = 0;
    qint16 sound = 0;
    qint16 replay = 0;

    // The page on the line of the chapter being read, as the state has it.
    static ReadingPlace at(const GameState& state, int line, QByteArray digest);
    // The state as it was there: the chapter, the name, the display
    // settings and the replay mode. The cast set is the chapter's to load.
    void applyTo(GameState& state) const;
    // Values the program itself could have kept: a line from 1, a digest of
    // kDigestBytes, a name of at most kMaxNameLength characters, and the
    // chapter, the display settings and the replay mode in their ranges
    // (kChapterRange and the others, game_state.h).
    bool isValid() const;
    static constexpr int kDigestBytes = 32;

    bool operator==(const ReadingPlace&) const = default;
};

// How the question of going on names a chapter: プロローグ, 第1章 to 第4章,
// エピローグ.
QString chapterName(qint16 chapter);
// A page of a chapter as the reader is told of it: 第2章の23ページ目.
QString pageName(qint16 chapter, int page);

} // namespace lumieno
