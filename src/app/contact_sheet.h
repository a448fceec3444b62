#pragma once

#include <QString>
#include <QStringList>

namespace lumieno {

struct PagePicture;

// One page on the contact sheet: where it is, what it says, and its picture.
struct SheetEntry
{
    QString file; // "dat/p03"
    int line = 0;
    bool waits = false;
    QString speaker;
    QStringList lines;
    QString picture; // "p03-0120.png", beside the sheet
};

SheetEntry sheetEntry(const PagePicture& page);

// index.html: every page's picture in reading order with its file:line and its
// text under it, the errors that stopped reading first. All text is escaped.
QString contactSheet(const QString& gameFolder, const QList<SheetEntry>& pages,
                     const QStringList& errors);

// What lumieno-check --pages wrote.
struct PagesWritten
{
    int pages = 0;
    QStringList errors; // a chapter stopped on an error
    QString writeError; // a file could not be written; nothing more was
};

// Writes a PNG of every page of the game (PagePicture::pictureName) and the
// contact sheet index.html into the output folder, which is made if need be.
PagesWritten writePages(const QString& gameFolder, const QString& outFolder);

} // namespace lumieno
