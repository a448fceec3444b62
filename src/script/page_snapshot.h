#pragma once

#include "interpreter.h"
#include "line_digest.h"
#include "platform/files/file_stamp.h"
#include "platform/text/text_line_reader.h"
#include "present/message_window.h"
#include "present/scene_makeup.h"
#include "state/game_state.h"

#include <QString>
#include <optional>

namespace lumieno {

// A page that waited, kept so that the game window can come back to it
// exactly as it was: the game state there, what the scene and the message
// window were made of rather than their pixels (the background, the event
// picture, each column's sprite, the cast set; the pages typed into the text
// box), the chapter title, and where reading goes on in the chapter's file.
// Plain values, to copy, keep and write out.
struct PageSnapshot
{
    GameState state;             // CurrentChapter is the page's chapter
    QString text;                // the page as written
    TextLineReader::Position at; // after the page's line
    // The chapter's file as it was read, to tell it from one written since.
    std::optional<FileStamp> file;
    // The lines up to the page, as far as the reader's record takes them.
    std::optional<LineDigest> lines;
    // Nothing where it was not kept: sprites wider than their columns piled
    // up past what is kept, or more pages typed over each other.
    std::optional<SceneMakeup> scene;
    std::optional<MessageWindow::Content> messages;
    Interpreter::ChapterTitle title;
    // The page in the message window's log (PageLog's serial).
    qint64 logSerial = -1;

    qint16 chapter() const { return state.CurrentChapter; }
    int line() const { return at.line; }
    // Drawn from what it is made of; a page that is not is brought back by
    // reading its chapter to its line.
    bool isWhole() const { return scene && messages; }
};

} // namespace lumieno
