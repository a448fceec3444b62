#pragma once

#include "check/command_line.h"

#include <QString>
#include <QStringList>

namespace lumieno {

// What lumieno-check --pages wrote.
struct PagesWritten
{
    int pages = 0;
    QStringList errors; // a chapter stopped on an error
    QString writeError; // a file could not be written; nothing more was
    // The game has more pages than the bound: the first of them were
    // written, with the contact sheet.
    bool pastMaxPages = false;
};

// Writes a PNG of every page of the game (PagePicture::pictureName) and the
// contact sheet index.html of them all (every page's picture in reading
// order with its file:line and its text under it, the errors that stopped
// reading first, all text escaped) into the output folder, which is made if
// need be. Each file is written safely (OutputFolder): a link planted at a
// name is left alone and stops the run, as any file that cannot be written
// does, at once, with nothing half-written left. No more than maxPages
// pages are written; the memory taken stays the same however many.
PagesWritten writePages(const QString& gameFolder, const QString& outFolder,
                        int maxPages = check::kDefaultMaxPages);

// What is said of a game cut at maxPages pages: "more than 2 pages: only the
// first 2 " and the plural verb, "more than 1 page: only the first " and the
// singular.
QString pagesPastTheBound(int maxPages, const QString& singular, const QString& plural);

} // namespace lumieno
