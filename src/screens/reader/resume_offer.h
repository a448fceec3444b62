#pragma once

#include "script/chapter_runner.h"
#include "script/place_check.h"
#include "state/reading_place.h"

#include <memory>

namespace lumieno {

class GameWindow;
class ResumeDialog;
struct ScreenContext;

// What the game window does when it opens on the chapter of the place the
// reader stopped at: it makes sure the place still fits the chapter's file
// (PlaceCheck), then asks whether to go on from there (ResumeDialog). Yes
// brings the window to that page with the state kept there (the name, the
// display settings, the replay mode; the scene, the sprites, the cast set
// and the chapter title as reading leaves them: ChapterRunner::readToLine);
// no lets the place go and starts the chapter as usual. A place that no
// longer fits is let go with a short message, and the chapter starts as
// usual once it is closed. Closing the window meanwhile keeps the place.
class ResumeOffer
{
public:
    // The offer for the window's chapter, or nothing when no place is kept
    // in it (the window then starts as usual).
    static std::unique_ptr<ResumeOffer> make(GameWindow& window, ScreenContext& context);
    ~ResumeOffer();

    ResumeOffer(const ResumeOffer&) = delete;
    ResumeOffer& operator=(const ResumeOffer&) = delete;

    static inline const QString kChangedText =
        QStringLiteral("前回の続きの場所は、シナリオが変わったため使えません。\n"
                       "章のはじめから読みます。");

private:
    ResumeOffer(GameWindow& window, ScreenContext& context, ReadingPlace place);
    void checked(PlaceCheck::Outcome outcome);
    void answered(bool goOn);
    void startAsUsual();
    bool isOver() const;

    GameWindow& m_window;
    ScreenContext& m_context;
    ReadingPlace m_place;
    std::unique_ptr<PlaceCheck> m_check;
};

} // namespace lumieno
