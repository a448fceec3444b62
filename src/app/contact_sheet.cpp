/*
 * Turns a game's pages into PNG files and one HTML sheet that shows them. writePages drives it:
 * paintPages hands over the pages one at a time, and each becomes a picture in the output folder
 * and a figure appended to a scratch file. After the last page writeSheet joins head, figures and
 * tail into the sheet. The PagesWritten being filled is shared by these steps: the page callback
 * counts in it, and the head is made from it, so the sheet has to come last.
 */
#include "contact_sheet.h"

#include "output_folder.h"
#include "page_pictures.h"
#include "platform/files/native_path.h"
#include "platform/files/program_folder.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

namespace lumieno {

namespace {

// Pictures are written with little compression: the sheet of a whole game is
// made in seconds, and the files stay small (the scenes are flat colour).
constexpr int kPngQuality = 80;

const QString kSheetName = QStringLiteral("index.html");

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Leaves the div of the pages, the body and the html element open; the figures follow, and
// sheetTail closes all three.
QString sheetHead(const QString& gameFolder, const PagesWritten& written, int maxPages)
{
    QString html =
        QStringLiteral("<!DOCTYPE html>\n"
                       "<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>%1 — %2 pages</title>\n"
                       "<style>\n"
                       "body { font-family: sans-serif; margin: 1em; background: #ddd; }\n"
                       ".pages { display: flex; flex-wrap: wrap; gap: 12px; }\n"
                       "figure { margin: 0; width: 303px; padding: 6px; background: #fff; }\n"
                       "figure img { display: block; width: 303px; height: auto; }\n"
                       "figcaption { font-size: 13px; margin-top: 4px; }\n"
                       ".where { font-family: monospace; font-weight: bold; }\n"
                       ".speaker { font-weight: bold; }\n"
                       ".errors { background: #fee; padding: 6px; }\n"
                       "</style>\n</head>\n<body>\n"
                       "<h1>%1</h1>\n<p>%2 pages, in reading order.</p>\n")
            .arg(escaped(readablePath(canonicalFolder(gameFolder))))
            .arg(written.pages);
    // With maxPages 2 this reads "The game has more than 2 pages: only the first 2 are here
    // (lumieno-check --max-pages N writes more)."
    if (written.pastMaxPages)
        html += QStringLiteral("<div class=\"errors\">\n<p>The game has %1 (lumieno-check "
                               "--max-pages N writes more).</p>\n</div>\n")
                    .arg(pagesPastTheBound(maxPages, QStringLiteral("is here"),
                                           QStringLiteral("are here")));
    if (!written.errors.isEmpty()) {
        html += QStringLiteral("<div class=\"errors\">\n<p>Reading stopped on an error; the pages "
                               "after it in its chapter are missing:</p>\n");
        for (const QString& error : written.errors)
            html += QStringLiteral("<pre>%1</pre>\n").arg(escaped(error));
        html += QStringLiteral("</div>\n");
    }
    return html + QStringLiteral("<div class=\"pages\">\n");
}

QString sheetFigure(const PagePicture& page)
{
    QStringList text;
    if (!page.speaker.isEmpty())
        text << QStringLiteral("<span class=\"speaker\">%1</span>").arg(escaped(page.speaker));
    // Each line is escaped before the join, so that the br tags put between them stay markup.
    for (const QString& line : page.lines)
        text << escaped(line);
    const QString picture = page.pictureName();
    // All five values go into one arg call, which fills the places in a single pass: a "%1" in the
    // game's own text stays as it is. The width and height give the browser the picture's
    // proportions, so room is kept for pictures that load lazily.
    return QStringLiteral("<figure id=\"%1\"><a href=\"%2\"><img src=\"%2\" width=\"605\" "
                          "height=\"521\" alt=\"%3\" loading=\"lazy\"></a>\n"
                          "<figcaption><span class=\"where\">%3</span>%4<br>%5</figcaption>"
                          "</figure>\n")
        .arg(escaped(QFileInfo(picture).completeBaseName()), escaped(picture),
             escaped(QStringLiteral("%1:%2").arg(page.file).arg(page.line)),
             page.waits ? QStringLiteral(" ▼") : QString(), text.join(QStringLiteral("<br>")));
}

QString sheetTail()
{
    return QStringLiteral("</div>\n</body>\n</html>\n");
}

// Encodes in memory, so that OutputFolder::write gets the whole picture at once. An empty result
// is what writePages takes for a failure.
QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // For PNG the quality sets only how hard the data is compressed, a higher number meaning less;
    // the pixels are kept exactly.
    writer.setQuality(kPngQuality);
    writer.write(image);
    return bytes;
}

// The sheet: its head (the count and the errors, known only at the end),
// the pages kept aside as they come, and its tail.
Status writeSheet(const OutputFolder& out, const QString& gameFolder, const PagesWritten& written,
                  const OutputFolder::Scratch& figures, int maxPages)
{
    Result<OutputFolder::File> sheet = out.create(kSheetName);
    if (!sheet)
        return sheet.failure();
    if (Status head = sheet->write(sheetHead(gameFolder, written, maxPages).toUtf8()); !head)
        return head;
    if (Status pages = figures.copyTo(sheet.value()); !pages)
        return pages;
    if (Status tail = sheet->write(sheetTail().toUtf8()); !tail)
        return tail;
    // Until here every early return gives up the partial file, so an older sheet at the name stays
    // as it was.
    return sheet->commit();
}

} // namespace

// The singular sentence leaves the number out after "first": 1 with "is here" gives "more than 1
// page: only the first is here".
QString pagesPastTheBound(int maxPages, const QString& singular, const QString& plural)
{
    if (maxPages == 1)
        return QStringLiteral("more than 1 page: only the first ") + singular;
    return QStringLiteral("more than %1 pages: only the first %1 %2").arg(maxPages).arg(plural);
}

// Errors in reading are listed and the sheet is still made; a writeError ends the run without a
// sheet, though the pictures already written stay.
PagesWritten writePages(const QString& gameFolder, const QString& outFolder, int maxPages)
{
    PagesWritten written;
    // Opened before the game is read, so a folder that cannot be used is reported at once.
    const Result<OutputFolder> out = OutputFolder::open(outFolder);
    if (!out) {
        written.writeError = out.failure().detail;
        return written;
    }
    Result<OutputFolder::Scratch> figures = out->scratch();
    if (!figures) {
        written.writeError = figures.failure().detail;
        return written;
    }
    written.errors = paintPages(gameFolder, [&](const PagePicture& page) {
        // Tested before the page is written, so the mark means that a further page really exists:
        // with maxPages 2 a game of exactly 2 pages never sets it, and a third page sets it and is
        // not written.
        if (written.pages >= maxPages) {
            written.pastMaxPages = true;
            return false;
        }
        const QByteArray png = pngOf(page.image);
        Status done = png.isEmpty() ? Status(failure(Failure::Reason::NotWritten, QString(),
                                                     QStringLiteral("cannot make the picture %1")
                                                         .arg(out->filePath(page.pictureName()))))
                                    : out->write(page.pictureName(), png);
        // The figure is added only after its picture is in place, so the sheet does not link to
        // one that failed.
        if (done)
            done = figures->write(sheetFigure(page).toUtf8());
        if (!done) {
            written.writeError = done.failure().detail;
            return false;
        }
        ++written.pages;
        return true;
    });
    if (!written.writeError.isEmpty())
        return written;
    if (const Status sheet =
            writeSheet(out.value(), gameFolder, written, figures.value(), maxPages);
        !sheet)
        written.writeError = sheet.failure().detail;
    return written;
}

} // namespace lumieno
