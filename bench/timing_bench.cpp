// Timing of reading as a player meets it, on the real program: the pace of
// typing, a timed wait, the automatic advance, how soon a click on the
// scene opens the settings dialog while a page types and while it waits, and
// how soon a right click on the scene has the reader's menu drawn.
//
// The benchmark runs its own Xvfb and, for each measurement, a small game of
// its own whose chapter 1 it replays from the chapter select with the settings
// it stored before the start. It watches the game window's drawing through the
// X DAMAGE extension and the settings dialog's MapNotify on the root window,
// stamps every event with the steady clock as it arrives, tells the text box
// and the next-marker apart by the damaged rectangles, and clicks through
// XTEST. Run by hand from an optimised build; not run by ctest. It reports and
// always exits 0.
//
//   lumieno_bench_timing [typing] [wait] [auto] [click] [menu]   (none: all five)
//   LUMIENO_BENCH_PROGRAM overrides the program.

#include "game_session.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace lumieno::bench;
using Kind = Sighting::Kind;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Speed 1 ("普通") pauses (1 + 1) x 50 ms after every character.
constexpr double kPauseMs = 100.0;
constexpr int kLineLength = 35; // characters a line shows whole
constexpr int kPageLines = 4;
constexpr int kTypingPages = 2;
constexpr int kWaits = 5;
constexpr int kClicks = 10;
constexpr int kMenuOpenings = 20;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kWaitSeconds = 2;
// The window's first paint and the clearing of the page.
constexpr size_t kPaintsBeforeTyping = 2;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Visible characters, none of them a comma.
constexpr std::string_view kCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string textLine(int length)
{
    return std::string(kCharacters.substr(0, static_cast<size_t>(length)));
}

// One character of its own for the n-th of a row of short pages.
std::string letter(int n)
{
    return std::string(1, kCharacters[static_cast<size_t>(n)]);
}

// A waiting page ("8"), the balloon over the middle column.
std::string waitingPage(const std::vector<std::string>& lines)
{
    std::string page = "8,2,Ann";
    for (const std::string& line : lines)
        page += "," + line;
    return page + "\n";
}

std::string fullPage()
{
    return waitingPage(std::vector<std::string>(kPageLines, textLine(kLineLength)));
}

// Reads on until the next-marker is seen painted blue; returns when. The
// text box's paints seen on the way are kept in textPaints when given.
Clock::time_point waitForNextMarker(GameSession& session, Clock::duration timeout,
                                    std::vector<Clock::time_point>* textPaints = nullptr)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    while (const std::optional<Sighting> sighting = session.next(deadline)) {
        if (sighting->kind == Kind::TextBoxPainted && textPaints)
            textPaints->push_back(sighting->at);
        if (sighting->kind == Kind::NextMarkerPainted && session.nextMarkerShown())
            return sighting->at;
    }
    throw std::runtime_error("timed out waiting for a page to be typed out (next-marker shown)");
}

void clickNextMarker(GameSession& session)
{
    session.pointTo(layout::kNextMarker.centreX(), layout::kNextMarker.centreY());
    session.click();
}

// Clicks the scene and returns the time to the settings dialog being mapped,
// then closes the dialog with OK.
double clickToSettings(GameSession& session, Clock::time_point clickAt)
{
    const Clock::time_point clicked = [&] {
        const Clock::duration left = clickAt - Clock::now();
        if (left > Clock::duration::zero())
            session.idle(left);
        return session.click();
    }();
    const Sighting dialog = session.waitFor(Kind::Mapped, clicked + seconds(5),
                                            "the settings dialog after a click on the scene");
    const double latency = msBetween(clicked, dialog.at);
    session.idle(milliseconds(50));
    session.pointTo(dialog.window, layout::kSettingsOk.centreX(), layout::kSettingsOk.centreY());
    session.click();
    const Clock::time_point deadline = Clock::now() + seconds(5);
    for (;;) {
        const Sighting closed =
            session.waitFor(Kind::Unmapped, deadline, "the settings dialog to close after OK");
        if (closed.window == dialog.window)
            break;
    }
    return latency;
}

// --- the measurements -------------------------------------------------------------

// Two full pages at speed 1: the intervals between the paints of successive
// characters. A page paints the text box once a character, after its clearing
// (unless the first character comes with it) and, on the first page, the
// window's first paint; so its characters are its last 140 paints.
std::vector<double> measureTyping(const std::string& program)
{
    std::string scenario;
    for (int page = 0; page < kTypingPages; ++page)
        scenario += fullPage();
    scenario += waitingPage({"Z"});
    GameSession session(program, scenario, {1, 0, 3});

    const size_t characters = kLineLength * kPageLines;
    std::vector<double> intervals;
    for (int page = 0; page < kTypingPages; ++page) {
        std::vector<Clock::time_point> paints;
        waitForNextMarker(session, seconds(40), &paints);
        if (paints.size() < characters || paints.size() > characters + kPaintsBeforeTyping)
            throw std::runtime_error("page " + std::to_string(page + 1) + " painted the text box " +
                                     std::to_string(paints.size()) + " times for " +
                                     std::to_string(characters) + " characters");
        for (size_t i = paints.size() - characters + 1; i < paints.size(); ++i)
            intervals.push_back(msBetween(paints[i - 1], paints[i]));
        if (page + 1 < kTypingPages)
            clickNextMarker(session);
    }
    return intervals;
}

// "0 2" between one-character pages: from the text box being cleared as the
// page before is left to its next paint, when the wait has ended.
std::vector<double> measureTimedWait(const std::string& program)
{
    std::string scenario;
    for (int page = 0; page <= kWaits; ++page) {
        scenario += waitingPage({letter(page)});
        if (page < kWaits)
            scenario += "0," + std::to_string(kWaitSeconds) + "\n";
    }
    GameSession session(program, scenario, {1, 0, 3});

    std::vector<double> waits;
    for (int wait = 0; wait < kWaits; ++wait) {
        waitForNextMarker(session, seconds(10));
        clickNextMarker(session);
        const Sighting left = session.waitFor(Kind::TextBoxPainted, Clock::now() + seconds(5),
                                              "the page to be left after a click on ▼");
        const Sighting next =
            session.waitFor(Kind::TextBoxPainted, left.at + seconds(kWaitSeconds + 10),
                            "the next page after the timed wait");
        waits.push_back(msBetween(left.at, next.at));
    }
    return waits;
}

// Automatic advance after 2 s: from the next-marker being shown to the text
// box being cleared.
std::vector<double> measureAutoAdvance(const std::string& program)
{
    std::string scenario;
    for (int page = 0; page <= kWaits + 1; ++page)
        scenario += waitingPage({letter(page)});
    GameSession session(program, scenario, {1, 1, kWaitSeconds});

    std::vector<double> advances;
    for (int page = 0; page < kWaits; ++page) {
        const Clock::time_point shown = waitForNextMarker(session, seconds(10));
        const Sighting cleared = session.waitFor(
            Kind::TextBoxPainted, shown + seconds(kWaitSeconds + 10), "the automatic advance");
        advances.push_back(msBetween(shown, cleared.at));
    }
    return advances;
}

struct ClickLatencies
{
    std::vector<double> typing;
    std::vector<double> waiting;
};

// Clicks on the scene while a page waits, then while the next page types: at
// phases spread evenly over the pause after a character, measured from that
// character's paint.
ClickLatencies measureClicks(const std::string& program)
{
    const std::string scenario = waitingPage({"A"}) +
                                 waitingPage({textLine(kLineLength), textLine(kLineLength)}) +
                                 waitingPage({"Z"});
    GameSession session(program, scenario, {1, 0, 3});
    ClickLatencies latencies;

    waitForNextMarker(session, seconds(10));
    for (int click = 0; click < kClicks; ++click) {
        session.pointTo(layout::kSceneClickX, layout::kSceneClickY);
        session.idle(milliseconds(100));
        latencies.waiting.push_back(clickToSettings(session, Clock::now()));
    }

    clickNextMarker(session);
    session.waitFor(Kind::TextBoxPainted, Clock::now() + seconds(5), "the page to be cleared");
    session.waitFor(Kind::TextBoxPainted, Clock::now() + seconds(5), "the first character");
    for (int click = 0; click < kClicks; ++click) {
        session.pointTo(layout::kSceneClickX, layout::kSceneClickY);
        const Sighting character =
            session.waitFor(Kind::TextBoxPainted, Clock::now() + seconds(5), "a character");
        const auto phase =
            std::chrono::duration<double, std::milli>((click + 0.5) * kPauseMs / kClicks);
        latencies.typing.push_back(clickToSettings(
            session, character.at + std::chrono::duration_cast<Clock::duration>(phase)));
    }
    if (session.nextMarkerShown())
        throw std::runtime_error("the page was typed out before the last click");
    return latencies;
}

// Right clicks on the scene at a waiting page: from the click to the first
// drawing of the game window after it (the menu over the whole window),
// each menu closed again with a right click.
std::vector<double> measureMenu(const std::string& program)
{
    GameSession session(program, waitingPage({"A"}) + waitingPage({"B"}), {1, 0, 3});
    waitForNextMarker(session, seconds(10));
    std::vector<double> latencies;
    for (int opening = 0; opening < kMenuOpenings; ++opening) {
        session.pointTo(layout::kSceneClickX, layout::kSceneClickY);
        session.idle(milliseconds(100));
        const Clock::time_point clicked = session.click(3);
        const Clock::time_point deadline = clicked + seconds(5);
        std::optional<Sighting> drawn;
        while ((drawn = session.next(deadline))) {
            if (drawn->kind != Kind::Mapped && drawn->kind != Kind::Unmapped)
                break;
        }
        if (!drawn)
            throw std::runtime_error("no drawing of the game window after a right click");
        latencies.push_back(msBetween(clicked, drawn->at));
        session.idle(milliseconds(200));
        session.click(3);
        session.idle(milliseconds(300));
    }
    if (!session.nextMarkerShown())
        throw std::runtime_error("the page moved on under the menu");
    return latencies;
}

// --- the error of the measurement ---------------------------------------------------

// Round trips of a request with the smallest reply: an event reaches this
// process no later than a reply sent at the same moment would.
std::vector<double> roundTrips()
{
    xcb_connection_t* connection = VirtualDisplay::instance().connection();
    std::vector<double> trips;
    for (int i = 0; i < 200; ++i) {
        const Clock::time_point sent = Clock::now();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        trips.push_back(msBetween(sent, Clock::now()) * 1000.0);
    }
    return trips;
}

// --- the report -----------------------------------------------------------------------

struct Summary
{
    size_t n = 0;
    double mean = 0, median = 0, min = 0, max = 0, sd = 0;
};

Summary summarise(const std::vector<double>& values)
{
    Summary s;
    s.n = values.size();
    if (values.empty())
        return s;
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(s.n);
    s.median = median(values);
    s.min = *std::min_element(values.begin(), values.end());
    s.max = *std::max_element(values.begin(), values.end());
    double squares = 0;
    for (const double v : values)
        squares += (v - s.mean) * (v - s.mean);
    s.sd = s.n > 1 ? std::sqrt(squares / static_cast<double>(s.n - 1)) : 0.0;
    return s;
}

void printRow(const char* what, const Summary& s, const std::string& goal, const char* result)
{
    std::printf("| %s | %zu | %.2f | %.2f | %.2f | %.2f | %.2f | %s | %s |\n", what, s.n, s.mean,
                s.median, s.min, s.max, s.sd, goal.c_str(), result);
}

void printFailure(const char* what, const std::string& reason)
{
    std::printf("| %s | — | | | | | | | NOT MEASURED: %s |\n", what, reason.c_str());
}

std::string format(const char* pattern, double a, double b = 0)
{
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

const char* verdict(bool pass)
{
    return pass ? "pass" : "FAIL";
}

// Runs one measurement; prints its failure as a row instead of stopping.
template <typename Measure, typename Report>
void run(const char* what, Measure measure, Report report)
{
    try {
        report(measure());
    } catch (const std::exception& error) {
        printFailure(what, error.what());
    }
    std::fflush(stdout);
}

void reportWithin(const char* what, const std::vector<double>& samples, double target, double by)
{
    const Summary s = summarise(samples);
    const bool pass = s.min >= target - by && s.max <= target + by;
    printRow(what, s, format("every one %.0f ± %.0f", target, by), verdict(pass));
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> chosen(argv + 1, argv + argc);
    const auto wanted = [&](const char* name) {
        return chosen.empty() || std::find(chosen.begin(), chosen.end(), name) != chosen.end();
    };
    const std::string program = programPath("LUMIENO_BENCH_PROGRAM", LUMIENO_PROGRAM);

    try {
        VirtualDisplay& display = VirtualDisplay::instance();
        const Summary trip = summarise(roundTrips());
        std::printf("lumieno_bench_timing: %s on Xvfb %s\n", program.c_str(),
                    display.name().c_str());
        std::printf("Events are stamped with the steady clock on arrival; an X round trip "
                    "takes %.0f µs (median; min %.0f, max %.0f).\n\n",
                    trip.median, trip.min, trip.max);
    } catch (const std::exception& error) {
        std::printf("lumieno_bench_timing: no display: %s\n", error.what());
        return 0;
    }

    std::printf("| measurement (ms) | n | mean | median | min | max | sd | goal | result |\n");
    std::printf("| --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
    std::fflush(stdout);
    if (wanted("typing"))
        run(
            "typing interval, speed 1", [&] { return measureTyping(program); },
            [](const std::vector<double>& intervals) {
                const Summary s = summarise(intervals);
                const double by = kPauseMs * 0.003;
                printRow("typing interval, speed 1", s,
                         format("mean %.0f ± %.1f (0.3 %%)", kPauseMs, by),
                         verdict(std::abs(s.mean - kPauseMs) <= by));
            });
    if (wanted("wait"))
        run(
            "timed wait \"0 2\"", [&] { return measureTimedWait(program); },
            [](const std::vector<double>& waits) {
                reportWithin("timed wait \"0 2\"", waits, kWaitSeconds * 1000.0, 20.0);
            });
    if (wanted("auto"))
        run(
            "auto-advance, 2 s", [&] { return measureAutoAdvance(program); },
            [](const std::vector<double>& advances) {
                reportWithin("auto-advance, 2 s", advances, kWaitSeconds * 1000.0, 20.0);
            });
    if (wanted("click"))
        run(
            "click to settings dialog", [&] { return measureClicks(program); },
            [](const ClickLatencies& latencies) {
                const Summary waiting = summarise(latencies.waiting);
                const Summary typing = summarise(latencies.typing);
                const double limit = 2.0 * waiting.median + 8.0;
                printRow("click to settings dialog, page waiting", waiting, "(the reference)", "");
                printRow("click to settings dialog, page typing", typing,
                         format("median ≤ 2 × %.2f + 8 = %.2f", waiting.median, limit),
                         verdict(typing.median <= limit));
            });

    if (wanted("menu"))
        run(
            "right click to the menu drawn", [&] { return measureMenu(program); },
            [](const std::vector<double>& latencies) {
                const Summary s = summarise(latencies);
                printRow("right click to the menu drawn, page waiting", s,
                         format("median within a frame (%.1f)", kFrameMs),
                         verdict(s.median <= kFrameMs));
            });

    const Summary delay = summarise(damageDelays());
    if (delay.n > 0)
        std::printf("\nDamage events arrived %.2f to %.2f ms (median %.2f, %zu events) after the "
                    "server's time stamp, which counts whole milliseconds: each time above is "
                    "late by less than the largest of these.\n",
                    delay.min, delay.max, delay.median, delay.n);
    return 0;
}
