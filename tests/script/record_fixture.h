#pragma once

// The game window on simulated time with the reader's record beside its
// store: a chapter of pictures, sprites, a title, the name and a wait before
// its pages, and the ways to read to a page and stop there.

#include "platform/display/surface_view.h"
#include "platform/host/timer.h"
#include "runner_fixture.h"
#include "screens/actions/press_guard.h"
#include "screens/reader/reader_controls.h"
#include "screens/reader/resume_offer.h"
#include "screens/windows/resume_dialog.h"
#include "state/reading_record.h"
#include "state/reading_settings.h"
#include "support/case_name.h"
#include "support/window_view.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <gtest/gtest.h>

namespace lumieno::testing {

constexpr QRgb kBack1 = qRgb(30, 144, 90);
constexpr QRgb kBack2 = qRgb(200, 40, 40);

// Chapter 1: a cast set, a background, sprites, an overlaid event picture,
// the chapter title and the name prompt before its pages, a wait and a
// passing page, then six more pages.
inline QStringList chapterOne()
{
    QStringList lines{
        QStringLiteral("B 1,2,3"),                  // 1
        QStringLiteral("3 1"),                      // 2
        QStringLiteral("5 1"),                      // 3
        QStringLiteral("8 1 ,はじめの頁"),          // 4: page 1
        QStringLiteral("4 -1"),                     // 5
        QStringLiteral("6 -2"),                     // 6
        QStringLiteral("D"),                        // 7
        QStringLiteral("C"),                        // 8
        QStringLiteral("8 2 ＠,「＠です」,二行目"), // 9: page 2
        QStringLiteral("E"),                        // 10
        QStringLiteral("7 3"),                      // 11
        QStringLiteral("0 3"),                      // 12
        QStringLiteral("9 3 語り手,流れる頁"),      // 13: page 3, passing
        QStringLiteral("3 2"),                      // 14
        QStringLiteral("8 1 ,おわりの頁"),          // 15: page 4
    };
    for (int page = 5; page <= 10; ++page) // lines 16 to 21
        lines << QStringLiteral("8 2 ,%1枚目の頁").arg(page);
    return lines;
}

inline QStringList pages(int count, const QString& text = QStringLiteral("頁%1"))
{
    QStringList lines;
    for (int page = 1; page <= count; ++page)
        lines << QStringLiteral("8 1 ,") + text.arg(page);
    return lines;
}

class ResumeTest : public RunnerTest
{
protected:
    ResumeTest()
    {
        fixture.state().TransparentColor = kColourKey;
        fixture.writeScenario(1, chapterOne());
        fixture.writePicture(QStringLiteral("back01"), {600, 400}, kBack1);
        fixture.writePicture(QStringLiteral("back02"), {600, 400}, kBack2);
        fixture.writePicture(QStringLiteral("pibent01"),
                             keyedPicture({600, 400}, {300, 20, 200, 60}, Qt::yellow));
        for (int code = 1; code <= 3; ++code)
            fixture.writePicture(QStringLiteral("ak0%1").arg(code),
                                 keyedPicture({200, 400}, {40, 100 + 20 * code, 120, 200},
                                              QColor::fromHsv(code * 100, 200, 200)));
        newRun();
    }

    ~ResumeTest() override
    {
        if (window && !window->isUnloaded())
            window->unload();
    }

    QString recordPath() { return fixture.store().pathBeside(kApplication, kReadingRecordSuffix); }

    // A new run of the program: the record as the disk has it.
    void newRun()
    {
        if (window && !window->isUnloaded())
            window->unload();
        record = std::make_unique<ReadingRecord>(recordPath());
        record->setProblemHandler([this](const QString& message) { told << message; });
        context.record = record.get();
    }

    // What a new run would find, with the window still open: what a kill,
    // a crash or the end of the session leaves.
    std::optional<ReadingPlace> placeOnDisk() { return ReadingRecord(recordPath()).place(); }

    // The window opened as the chapter select opens it: the stored settings,
    // a replay.
    void openChosen(qint16 chapter)
    {
        LoadSettings(fixture.state(), fixture.store());
        fixture.state().ReplayMode = 1;
        fixture.state().CurrentChapter = chapter;
        open();
    }
    // A new game, as the title screen opens it.
    void openNewGame()
    {
        ResetGameState(fixture.state());
        open();
    }

    ResumeDialog* question() { return qobject_cast<ResumeDialog*>(fixture.host().topModal()); }
    bool runUntilAsked()
    {
        return fixture.host().runUntil([this] { return question() != nullptr; }, 10'000);
    }
    // Past the moment right after the dialog appears, when Enter is not taken.
    void lookAtTheQuestion() { fixture.host().runFor(PressGuard::kGuardMs); }

    // One run reads chapter 1 to the page on the line and ends there; the
    // next opens the chapter as the chapter select does, and is asked.
    void stopAtThenReopen(int pageLine)
    {
        openChosen(1);
        ASSERT_TRUE(readTo(pageLine));
        window->unload();
        newRun();
        openChosen(1);
        ASSERT_TRUE(runUntilAsked());
    }

    int line() const { return window->runner().currentLine(); }
    ReadingPace pace() const { return window->runner().pace(); }
    // Enter at each waiting page until the page on the line waits.
    bool readTo(int pageLine)
    {
        for (int turns = 0; turns < 100; ++turns) {
            if (!runUntilWaiting())
                return false;
            if (line() == pageLine)
                return true;
            pressKey(*window, Qt::Key_Return);
        }
        return false;
    }

    std::unique_ptr<ReadingRecord> record;
    QStringList told;
};

} // namespace lumieno::testing
