// Keeps bookmarks in the config folder's shelf, and prints what becomes of
// them: for a config folder on a disk that fills up in between, or becomes
// read-only.
//
//   fault_full_disk_bookmarks CONFIG_ROOT keep   keeps slots 1 and 2
//   fault_full_disk_bookmarks CONFIG_ROOT again  keeps over slot 1 and in slot 3,
//       printing each failure ("told <message>"), then what a new run reads
//       of slots 1 to 3 ("<slot> <line>", "<slot> empty", "<slot> picture")

#include "platform/store/ini_settings_store.h"
#include "reading_sets.h"
#include "state/bookmark_shelf.h"
#include "state/game_state.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

using namespace lumieno;

namespace {

Bookmark bookmarkAt(int page)
{
    Bookmark bookmark;
    bookmark.place = fault::placeOf(page);
    bookmark.page = page + 1;
    bookmark.keptAt = 1'714'566'840'000;
    return bookmark;
}

void keep(BookmarkShelf& shelf, int slot, int page)
{
    const Status kept =
        shelf.keep(slot, bookmarkAt(page), QByteArray(2048, static_cast<char>('a' + page)));
    if (!kept)
        std::printf("told %s\n", QString(kept.error()).replace(u'\n', u' ').toUtf8().constData());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: fault_full_disk_bookmarks CONFIG_ROOT keep|again\n");
        return 2;
    }
    const IniSettingsStore store(QString::fromLocal8Bit(argv[1]));
    const QString folder = store.pathBeside(kApplication, kBookmarkFolderSuffix);
    BookmarkShelf shelf(folder);
    shelf.setProblemHandler([](const QString& message) {
        std::printf("problem %s\n", QString(message).replace(u'\n', u' ').toUtf8().constData());
    });
    if (std::strcmp(argv[2], "keep") == 0) {
        keep(shelf, 1, 1);
        keep(shelf, 2, 2);
        return 0;
    }
    keep(shelf, 1, 5);
    keep(shelf, 3, 6);
    BookmarkShelf again(folder);
    for (int slot = 1; slot <= 3; ++slot) {
        const std::optional<Bookmark> read = again.at(slot);
        if (read)
            std::printf("%d %d%s\n", slot, read->place.line,
                        again.pictureOf(slot).isEmpty() ? "" : " picture");
        else
            std::printf("%d empty\n", slot);
    }
    return 0;
}
