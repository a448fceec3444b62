// The reader's record as the player keeps it, page by page: the one write of
// the place and the pages read each time a page waits (goal: under 1 ms, one
// write a page), with the demo game read and with a chapter of 100,000 pages
// read; the look-up that tells skipping whether a page is read; the digest of
// a line, which reading adds to every line while a record is kept; the check
// of a chapter's pages read against its file before it is read again, for a
// chapter of 100,000 pages read whole; and the memory the pages read take,
// for the demo game and for a generated game of 100,000 pages (goal: a
// chapter of 100,000 lines in 16 KB at most).
//
// The record is written into a temporary folder of TMPDIR (or /tmp), flushed
// to the disk there as the config folder would be: run it where that is the
// same kind of disk as the reader's home.
//
//   lumieno_bench_reading_record [--benchmark_...]

#include "platform/host/sim_host.h"
#include "platform/text/text_line_reader.h"
#include "script/line_digest.h"
#include "script/lines_check.h"
#include "script/scenario_pages.h"
#include "script/scenario_path.h"
#include "state/reading_record.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace lumieno;

ReadingPlace placeAt(qint16 chapter, int line)
{
    return {chapter,
            line,
            QByteArray(ReadingPlace::kDigestBytes, 'd'),
            QStringLiteral("レヴィアタン"),
            1,
            0,
            3,
            1,
            0};
}

// What a digest of the lines up to a page gives the record; its bytes matter
// to nothing measured here.
const QByteArray kDigest(ReadingPlace::kDigestBytes, 'd');

// The pages read once the whole demo game has been read.
ReadPages demoGameRead()
{
    ReadPages pages;
    for (qint16 chapter = 0; chapter <= 5; ++chapter) {
        const Result<ScenarioPages> read =
            readScenarioPages(scenarioPath(QStringLiteral(LUMIENO_DEMO_GAME), chapter));
        if (!read)
            throw std::runtime_error("cannot read the demo game: " + read.error().toStdString());
        for (const int line : read->pages)
            pages.mark(chapter, line, kDigest);
    }
    return pages;
}

// A generated game of 100,000 pages, one a line, read whole: in one chapter,
// or spread over the six.
ReadPages generatedGameRead(int chapters)
{
    ReadPages pages;
    const int perChapter = 100'000 / chapters;
    for (qint16 chapter = 0; chapter < chapters; ++chapter) {
        for (int line = 1; line <= perChapter; ++line)
            pages.mark(chapter, line, kDigest);
    }
    return pages;
}

// A page waits: its place and the pages read go to the disk in one write.
void pageWaits(benchmark::State& state, int readLines)
{
    QTemporaryDir folder;
    ReadingRecord record(folder.filePath(QStringLiteral("lumieno/lumieno.reading")));
    // What was read before: the chapter's lines up to here.
    for (int line = 1; line <= readLines; ++line)
        record.pageRead(3, line, kDigest);
    int line = readLines;
    for (auto _ : state)
        record.pageWaits(placeAt(3, ++line));
    state.counters["writes_per_page"] =
        benchmark::Counter(double(record.writeCount()) / double(state.iterations()));
    state.counters["file_bytes"] = double(QFileInfo(record.path()).size());
}

void BM_PageWaits_DemoGameSized(benchmark::State& state)
{
    pageWaits(state, 600);
}
BENCHMARK(BM_PageWaits_DemoGameSized)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PageWaits_After100000Pages(benchmark::State& state)
{
    pageWaits(state, 100'000);
}
BENCHMARK(BM_PageWaits_After100000Pages)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Skipping asks of every page it comes to.
void BM_IsRead(benchmark::State& state)
{
    const ReadPages pages = generatedGameRead(1);
    int line = 0;
    for (auto _ : state) {
        line = line % 120'000 + 1;
        benchmark::DoNotOptimize(pages.contains(0, line));
    }
}
BENCHMARK(BM_IsRead);

// A line of a chapter as long as a page of the demo game's.
void BM_LineDigest(benchmark::State& state)
{
    LineDigest digest;
    const QString line =
        QStringLiteral("8 2 ＠,「それで、今日はどこへ行くの？」,「まだ決めていないよ」");
    for (auto _ : state)
        digest.addLine(line);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LineDigest);

// Before a chapter with pages read is read again, its file is read up to
// its last page read and held against the marks: here a generated chapter of
// 100,000 pages, read whole, that has not changed.
void BM_CheckPagesRead_100000Pages(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("p03"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the chapter");
        for (int page = 1; page <= 100'000; ++page)
            file.write(QByteArrayLiteral("8 2 ,") + QByteArray::number(page) + "\r\n");
    }
    // The chapter read as the player reads it, every page read.
    ReadPages pages;
    TextLineReader reader;
    if (!reader.open(path))
        throw std::runtime_error("cannot read the chapter");
    LineDigest digest;
    while (!reader.atEnd()) {
        digest.addLine(reader.readLine());
        pages.mark(3, reader.lineNumber(), digest.digest());
    }
    std::vector<LinesCheck::Mark> marks;
    for (const ReadPages::Mark& mark : pages.marks(3))
        marks.push_back({mark.line, mark.digestView().toByteArray()});

    SimHost host;
    int matched = 0;
    for (auto _ : state) {
        bool done = false;
        const LinesCheck check(host, path, marks, [&](const LinesCheck::Outcome& outcome) {
            matched = outcome.matched;
            done = true;
        });
        host.runUntil([&] { return done; });
    }
    if (matched != static_cast<int>(marks.size()))
        throw std::runtime_error("the unchanged chapter did not match");
    state.counters["marks"] = double(marks.size());
    state.SetItemsProcessed(state.iterations() * 100'000);
}
BENCHMARK(BM_CheckPagesRead_100000Pages)->Unit(benchmark::kMillisecond);

void memoryOf(benchmark::State& state, const ReadPages& pages)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(pages.memoryBytes());
    state.counters["bytes"] = double(pages.memoryBytes());
    state.counters["file_bytes"] = double(encodeReadingFile({std::nullopt, pages}).size());
}

void BM_Memory_DemoGame(benchmark::State& state)
{
    memoryOf(state, demoGameRead());
}
BENCHMARK(BM_Memory_DemoGame)->Iterations(1);

void BM_Memory_100000PagesInOneChapter(benchmark::State& state)
{
    memoryOf(state, generatedGameRead(1));
}
BENCHMARK(BM_Memory_100000PagesInOneChapter)->Iterations(1);

void BM_Memory_100000PagesInSixChapters(benchmark::State& state)
{
    memoryOf(state, generatedGameRead(6));
}
BENCHMARK(BM_Memory_100000PagesInSixChapters)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
