// Finding names in a game folder as Windows finds them: 10,000 names looked up
// in a folder of 5,000 files (goal: under 50 ms in all), a quarter each as
// written on the disk, in another case, with a trailing space, and missing;
// and what reading the folder's entries once costs; and what reading a
// crowded folder costs, in time and in memory kept. The folder is one copied
// long ago, as a game folder is: its entries are read once and kept.
//
//   lumieno_bench_game_files [--benchmark_...]

#include "platform/files/game_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <stdexcept>
#include <sys/stat.h>
#include <time.h>

namespace {

using namespace lumieno;

constexpr int kFiles = 5'000;
constexpr int kLookups = 10'000;

// The folder's entries as they stood a minute (plus ageSeconds) ago.
void backdate(const QString& path, int ageSeconds = 0)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const timespec times[2] = {{now.tv_sec - 60 - ageSeconds, 0},
                               {now.tv_sec - 60 - ageSeconds, 0}};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        throw std::runtime_error("cannot set the time of " + path.toStdString());
}

// snd/ with 5,000 clips named as an author on Windows left them: "CLIP00000.WAV",
// "Clip00001.wav", in turn.
class GameFolder
{
public:
    GameFolder()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("snd"));
        for (int i = 0; i < kFiles; ++i) {
            QFile file(m_dir.filePath(QStringLiteral("snd/") + onDisk(i)));
            if (!file.open(QIODevice::WriteOnly))
                throw std::runtime_error("cannot write " + file.fileName().toStdString());
        }
        backdate(m_dir.path());
        backdate(snd());
        for (int i = 0; i < kLookups; ++i) {
            const int clip = (i * 7) % kFiles;
            const QString lower = QStringLiteral("clip%1.wav").arg(clip, 5, 10, QLatin1Char('0'));
            switch (i % 4) {
            case 0:
                m_names << onDisk(clip);
                break;
            case 1:
                m_names << lower;
                break;
            case 2:
                m_names << lower + u' ';
                break;
            default:
                m_names << QStringLiteral("none%1.wav").arg(clip, 5, 10, QLatin1Char('0'));
                break;
            }
        }
    }

    static QString onDisk(int i)
    {
        const QString name = QStringLiteral("clip%1.wav").arg(i, 5, 10, QLatin1Char('0'));
        return i % 2 ? QStringLiteral("C") + name.mid(1) : name.toUpper();
    }

    QString path() const { return m_dir.path(); }
    QString snd() const { return m_dir.filePath(QStringLiteral("snd")); }
    const QStringList& names() const { return m_names; }

private:
    QTemporaryDir m_dir;
    QStringList m_names;
};

GameFolder& folder()
{
    static GameFolder game;
    return game;
}

// One iteration is the whole burst of 10,000 lookups.
void BM_LookUpTenThousandNames(benchmark::State& state)
{
    const GameFolder& game = folder();
    int found = 0;
    // The entries are read before the first burst is timed.
    findGameFile(game.path(), {QStringLiteral("snd"), QStringLiteral("clip00000.wav")});
    const int listings = gameFolderListings();
    for (auto _ : state) {
        found = 0;
        for (const QString& name : game.names())
            found += findGameFile(game.path(), {QStringLiteral("snd"), name}).found() ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    if (found != kLookups / 4 * 3)
        state.SkipWithError("not every name that should be found was");
    state.counters["found"] = found;
    state.counters["folder_reads"] = gameFolderListings() - listings;
}

// A lookup that reads the folder's 5,000 entries anew: the first of a burst
// after the folder changed.
void BM_ReadTheFolderOnce(benchmark::State& state)
{
    const GameFolder& game = folder();
    int age = 0;
    for (auto _ : state) {
        state.PauseTiming();
        backdate(game.snd(), ++age % 1000);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            findGameFile(game.path(), {QStringLiteral("snd"), QStringLiteral("clip00001.wav")}));
    }
}

// A folder of many entries, read once for a name in another case, and the
// memory its listing keeps (what kMaxFolderEntries bounds): the argument is
// the number of entries.
void BM_ReadACrowdedFolder(benchmark::State& state)
{
    const int entries = int(state.range(0));
    QTemporaryDir dir;
    const QString snd = dir.filePath(QStringLiteral("snd"));
    QDir().mkpath(snd);
    const int fd = ::open(QFile::encodeName(snd).constData(), O_RDONLY | O_DIRECTORY);
    char name[32];
    for (int i = 0; i < entries; ++i) {
        std::snprintf(name, sizeof name, "CLIP%07d.WAV", i);
        ::close(::openat(fd, name, O_WRONLY | O_CREAT, 0644));
    }
    ::close(fd);
    backdate(dir.path());
    std::snprintf(name, sizeof name, "clip%07d.wav", entries / 2);
    const QString lower = QString::fromLatin1(name);
    double held = 0;
    int age = 0;
    for (auto _ : state) {
        state.PauseTiming();
        backdate(snd, ++age % 1000);
        const size_t before = ::mallinfo2().uordblks;
        state.ResumeTiming();
        benchmark::DoNotOptimize(findGameFile(dir.path(), {QStringLiteral("snd"), lower}));
        state.PauseTiming();
        // The first read adds the listing; later ones replace it. (Where it
        // made the cache let go of the folders of the runs before, this is
        // less than it holds: take a run of one repetition.)
        if (age == 1)
            held = double(::mallinfo2().uordblks) - double(before);
        state.ResumeTiming();
    }
    state.counters["held_bytes"] = held;
    state.counters["bytes_per_entry"] = held / entries;
    // A lookup in the listing kept, in another case.
    const auto start = std::chrono::steady_clock::now();
    constexpr int kLookupsKept = 1000;
    for (int i = 0; i < kLookupsKept; ++i)
        benchmark::DoNotOptimize(findGameFile(dir.path(), {QStringLiteral("snd"), lower}));
    state.counters["kept_lookup_us"] =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count() /
        kLookupsKept;
}

} // namespace

BENCHMARK(BM_LookUpTenThousandNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTheFolderOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadACrowdedFolder)
    ->Arg(10'000)
    ->Arg(kMaxFolderEntries)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK_MAIN();
