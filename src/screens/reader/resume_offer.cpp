/*
 * Decides how a chapter starts when a reading place is kept for it. make() gives an offer only for
 * a place in the current chapter, and its constructor starts the check that reports to checked().
 * From there a message box leads to startAsUsual(), or the dialog's answer leads to answered().
 * Each of these steps asks isOver() first, since the window can close or the runner stop while one
 * is awaited.
 */
#include "resume_offer.h"

#include "platform/host/message_box.h"
#include "screens/windows/game_window.h"
#include "screens/windows/resume_dialog.h"
#include "screens/windows/screen_context.h"
#include "state/game_state.h"
#include "state/reading_record.h"

namespace lumieno {

std::unique_ptr<ResumeOffer> ResumeOffer::make(GameWindow& window, ScreenContext& context)
{
    if (!context.record)
        return nullptr;
    const std::optional<ReadingPlace> place = context.record->place();
    if (!place || place->chapter != context.state.CurrentChapter)
        return nullptr;
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<ResumeOffer>(new ResumeOffer(window, context, *place));
}

ResumeOffer::ResumeOffer(GameWindow& window, ScreenContext& context, ReadingPlace place)
    : m_window(window), m_context(context), m_place(std::move(place))
{
    m_check = std::make_unique<PlaceCheck>(
        context.host, m_place, [this](PlaceCheck::Outcome outcome) { checked(outcome); });
}

ResumeOffer::~ResumeOffer() = default;

bool ResumeOffer::isOver() const
{
    return m_window.isUnloaded() || m_window.runner().isStopped();
}

void ResumeOffer::checked(PlaceCheck::Outcome outcome)
{
    if (isOver())
        return;
    if (!outcome.matches) {
        m_context.record->dropPlace();
        auto box =
            std::make_unique<MessageBox>(m_context.host, kChangedText, QStringLiteral("ルミエノ"));
        box->adjustSize();
        box->centreOnScreen();
        m_window.openDialog(std::move(box), [this] { startAsUsual(); });
        return;
    }
    auto dialog = std::make_unique<ResumeDialog>(m_context.host, m_place.chapter, outcome.page);
    dialog->setAnswerHandler([this](bool goOn) { answered(goOn); });
    // No close handler is given: only an answer moves things on, so a dialog closed without one
    // leaves the place in the record.
    m_window.openDialog(std::move(dialog), nullptr);
}

void ResumeOffer::answered(bool goOn)
{
    // Closing the game window takes the question with it, unanswered.
    if (isOver())
        return;
    if (!goOn) {
        m_context.record->dropPlace();
        startAsUsual();
        return;
    }
    // The kept state goes in before reading runs to the line, so the pages passed on the way are
    // read with it.
    m_place.applyTo(m_context.state);
    m_window.readToPage(m_place.line);
}

void ResumeOffer::startAsUsual()
{
    if (!isOver())
        m_window.runner().Load();
}

} // namespace lumieno
