#pragma once

#include "platform/host/sim_host.h"
#include "screens/windows/screen_context.h"
#include "session_store.h"
#include "state/game_state.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

namespace lumieno {

// One message page of a game as the reader sees it once it is typed out.
struct PagePicture
{
    QString file; // "dat/p03"
    int line = 0;
    bool waits = false; // "8": the next-marker is shown
    QString speaker;    // as shown, "＠" standing for the name
    QStringList lines;
    // The whole game window, 605 x 521.
    QImage image;

    QString pictureName() const;
};

// "p03-0120.png" for dat/p03:120: the file's own name and the line in four
// digits.
QString pagePictureName(const QString& file, int line);

// A game in a folder as a new game starts it, with the default name and
// settings, on simulated time, with nothing stored.
struct UnstoredGame
{
    explicit UnstoredGame(const QString& folder);

    SimHost host;
    SessionStore store;
    GameState state;
    ScreenContext context{host, store, state};
};

// Plays the game in the folder as a new game would, with the default name
// and settings and nothing stored, in a real game window drawn off screen on
// simulated time, every chapter from its start at once, and hands over each
// message page when it is typed out, drawn by the window itself; play stops
// there for good when take says so (false). A chapter that stops on an
// error is left there and play goes on with the next one; the errors are
// returned, each as the player would be told it.
//
// Needs a QApplication (on the offscreen platform, no display is used).
QStringList paintPages(const QString& gameFolder,
                       const std::function<bool(const PagePicture&)>& take);

} // namespace lumieno
