#include "place_check.h"

#include "chapter_runner.h"
#include "line_digest.h"
#include "platform/host/host.h"
#include "platform/text/text_line_reader.h"
#include "scenario_command.h"
#include "scenario_path.h"

namespace lumieno {

struct PlaceCheck::Reading
{
    ReadingPlace place;
    TextLineReader reader;
    LineDigest digest;
    int pages = 0;
};

PlaceCheck::PlaceCheck(Host& host, const ReadingPlace& place, std::function<void(Outcome)> done)
    : m_host(host), m_reading(std::make_unique<Reading>()), m_done(std::move(done))
{
    m_reading->place = place;
    const bool opened =
        m_reading->reader.open(scenarioPath(host.programFolder(), place.chapter)).ok();
    m_host.post(m_guard, [this, opened] {
        if (opened)
            readOn();
        else
            finish(false);
    });
}

PlaceCheck::~PlaceCheck() = default;

void PlaceCheck::readOn()
{
    Reading& reading = *m_reading;
    const qint64 sliceEnd = m_host.now() + ChapterRunner::kSliceMs;
    for (int lines = 0; lines < ChapterRunner::kSliceLines && m_host.now() < sliceEnd; ++lines) {
        if (reading.reader.atEnd()) {
            finish(false);
            return;
        }
        const QString line = reading.reader.readLine();
        reading.digest.addLine(line);
        const ScenarioCommand decoded = ScenarioCommand::decode(line);
        const auto* page = decoded.problem ? nullptr : std::get_if<command::Page>(&decoded.command);
        if (page)
            ++reading.pages;
        if (reading.reader.lineNumber() == reading.place.line) {
            finish(page && page->wait && reading.digest.digest() == reading.place.digest);
            return;
        }
    }
    m_host.post(m_guard, [this] { readOn(); });
}

void PlaceCheck::finish(bool matches)
{
    const int page = m_reading->pages;
    m_reading.reset();
    // The one told may let the check go.
    const std::function<void(Outcome)> done = std::move(m_done);
    if (done)
        done({matches, matches ? page : 0});
}

} // namespace lumieno
