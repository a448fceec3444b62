#pragma once

#include <QString>
#include <functional>

namespace lumieno {

// The parts of the game window that reading a scenario drives besides the scene
// and the message window: the next-marker, key handling, the chapter title, the
// dialogs it opens, the ending panel, and closing the window. The stage only
// shows: whether a page waits is reading's to know (ChapterRunner::pageState).
class Stage
{
public:
    virtual ~Stage() = default;

    virtual void setNextMarkerVisible(bool visible) = 0;
    virtual void setKeyPreview(bool on) = 0;
    virtual void showChapterTitle(const QString& caption) = 0;
    virtual void hideChapterTitle() = 0;
    // The name-entry dialog, modal, offering defaultName. Returns at once;
    // closed runs when the dialog has closed (not when the game window closes
    // it with itself).
    virtual void askCharacterName(const QString& prompt, const QString& defaultName,
                                  std::function<void()> closed) = 0;
    // The settings dialog, modal. Returns at once; closed runs as above.
    virtual void showSettingsDialog(std::function<void()> closed) = 0;
    virtual void showEndingPanel() = 0;
    // A message box over the game window; returns when the player closed it,
    // true, or false when the window closed it to start reading afresh, with
    // another runner: the reading that told is over.
    virtual bool showError(const QString& message) = 0;
    // Unloads the game window; control goes back to whoever opened it.
    virtual void closeWindow() = 0;
};

} // namespace lumieno
