#pragma once

#include "page_clipboard.h"
#include "read_aloud.h"

#include "platform/host/listeners.h"

#include <QObject>
#include <QString>

namespace lumieno {

class ChapterRunner;
class SettingsStore;
class Window;
struct PageEvent;

// Hands each page of the game window, as it begins, to what follows the
// pages beside the story: reading them aloud (which holds the page's
// automatic advance while it speaks) and the clipboard. Once the first page
// of a chapter is typed out, what reading the chapter in left free goes back
// to the system.
//
// It listens to the runner's pages and pace (the constructor is the one
// place that does); the author's window and the page pictures make no feed,
// so they go without reading aloud.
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
    Listening m_pages;
    Listening m_pace;
    QString m_chapterTyped;
};

} // namespace lumieno
