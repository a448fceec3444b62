#pragma once

#include "page_clipboard.h"
#include "read_aloud.h"

#include <QObject>

namespace lumieno {

class ChapterRunner;
class SettingsStore;
class Window;
struct PageEvent;

// Hands each page of the game window, as it begins, to what follows the
// pages beside the story: reading them aloud (which holds the page's
// automatic advance while it speaks) and the clipboard.
//
// It hears of pages through the runner's page handler, its one slot today:
// the player's game window leaves it free, and the author's window and the
// page pictures, which set their own after it, go without reading aloud.
// The constructor is the one place that listens to the runner.
class PageFeed : public QObject
{
public:
    PageFeed(Window& window, ChapterRunner& runner, SettingsStore& store);
    ~PageFeed() override;

    ReadAloud& readAloud() { return m_readAloud; }
    PageClipboard& clipboard() { return m_clipboard; }
    // V: reading aloud on or off; turned on, it reads the page on screen.
    void toggleReadAloud();

private:
    void pageStarted(const PageEvent& event);

    ChapterRunner& m_runner;
    ReadAloud m_readAloud;
    PageClipboard m_clipboard;
};

} // namespace lumieno
