#include "contact_sheet.h"

#include "page_pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace lumieno {

namespace {

// Pictures are written with little compression: the sheet of a whole game is
// made in seconds, and the files stay small (the scenes are flat colour).
constexpr int kPngQuality = 80;

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

SheetEntry sheetEntry(const PagePicture& page)
{
    return {page.file, page.line, page.waits, page.speaker, page.lines, page.pictureName()};
}

QString contactSheet(const QString& gameFolder, const QList<SheetEntry>& pages,
                     const QStringList& errors)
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
            .arg(escaped(QFileInfo(gameFolder).absoluteFilePath()))
            .arg(pages.size());
    if (!errors.isEmpty()) {
        html += QStringLiteral("<div class=\"errors\">\n<p>Reading stopped on an error; the pages "
                               "after it in its chapter are missing:</p>\n");
        for (const QString& error : errors)
            html += QStringLiteral("<pre>%1</pre>\n").arg(escaped(error));
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("<div class=\"pages\">\n");
    for (const SheetEntry& page : pages) {
        QStringList text;
        if (!page.speaker.isEmpty())
            text << QStringLiteral("<span class=\"speaker\">%1</span>").arg(escaped(page.speaker));
        for (const QString& line : page.lines)
            text << escaped(line);
        html += QStringLiteral("<figure id=\"%1\"><a href=\"%2\"><img src=\"%2\" width=\"605\" "
                               "height=\"521\" alt=\"%3\" loading=\"lazy\"></a>\n"
                               "<figcaption><span class=\"where\">%3</span>%4<br>%5</figcaption>"
                               "</figure>\n")
                    .arg(escaped(QFileInfo(page.picture).completeBaseName()), escaped(page.picture),
                         escaped(QStringLiteral("%1:%2").arg(page.file).arg(page.line)),
                         page.waits ? QStringLiteral(" ▼") : QString(),
                         text.join(QStringLiteral("<br>")));
    }
    html += QStringLiteral("</div>\n</body>\n</html>\n");
    return html;
}

PagesWritten writePages(const QString& gameFolder, const QString& outFolder)
{
    PagesWritten written;
    if (!QDir().mkpath(outFolder)) {
        written.writeError = QStringLiteral("cannot make the folder %1").arg(outFolder);
        return written;
    }
    const QDir out(outFolder);
    QList<SheetEntry> entries;
    written.errors = paintPages(gameFolder, [&](const PagePicture& page) {
        if (!written.writeError.isEmpty())
            return;
        QImageWriter writer(out.filePath(page.pictureName()), "png");
        writer.setQuality(kPngQuality);
        if (!writer.write(page.image)) {
            written.writeError =
                QStringLiteral("cannot write %1: %2").arg(writer.fileName(), writer.errorString());
            return;
        }
        entries << sheetEntry(page);
    });
    written.pages = static_cast<int>(entries.size());
    if (!written.writeError.isEmpty())
        return written;
    QSaveFile index(out.filePath(QStringLiteral("index.html")));
    if (!index.open(QIODevice::WriteOnly) ||
        index.write(contactSheet(gameFolder, entries, written.errors).toUtf8()) < 0 ||
        !index.commit())
        written.writeError =
            QStringLiteral("cannot write %1: %2").arg(index.fileName(), index.errorString());
    return written;
}

} // namespace lumieno
