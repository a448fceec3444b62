/*
 * Reads a scenario file again from its start and compares the running digest with the stored
 * marks, in order. The constructor opens the file and posts the first turn; readOn then posts
 * itself until finish ends the check. The turns share one Reading, which finish frees before it
 * reports.
 */
#include "lines_check.h"

#include "chapter_runner.h"
#include "line_digest.h"
#include "platform/host/host.h"
#include "platform/text/text_line_reader.h"
#include "scenario_command.h"

namespace lumieno {

struct LinesCheck::Reading
{
    std::vector<Mark> marks;
    TextLineReader reader;
    LineDigest digest;
    size_t next = 0; // the mark to reach
    int pages = 0;
    Outcome outcome;
};

LinesCheck::LinesCheck(Host& host, const QString& path, std::vector<Mark> marks,
                       std::function<void(Outcome)> done)
    : m_host(host), m_reading(std::make_unique<Reading>()), m_done(std::move(done))
{
    m_reading->marks = std::move(marks);
    const bool opened = m_reading->reader.open(path).ok();
    // Posted even when opening failed, so that done never runs inside the constructor.
    m_host.post(m_guard, [this, opened] {
        if (opened)
            readOn();
        else
            finish();
    });
}

LinesCheck::~LinesCheck() = default;

void LinesCheck::readOn()
{
    Reading& reading = *m_reading;
    const qint64 sliceEnd = m_host.now() + ChapterRunner::kSliceMs;
    for (int lines = 0; lines < ChapterRunner::kSliceLines && m_host.now() < sliceEnd; ++lines) {
        if (reading.next >= reading.marks.size() || reading.reader.atEnd()) {
            finish();
            return;
        }
        const QString line = reading.reader.readLine();
        reading.digest.addLine(line);
        const ScenarioCommand decoded = ScenarioCommand::decode(line);
        const auto* page = decoded.problem ? nullptr : std::get_if<command::Page>(&decoded.command);
        if (page)
            ++reading.pages;
        const Mark& mark = reading.marks[reading.next];
        if (reading.reader.lineNumber() < mark.line)
            continue;
        // Two marks on one line end here: once the first matches, the next line read is already
        // past the second. An empty digest is refused because startsWith would accept it.
        if (reading.reader.lineNumber() > mark.line || mark.digest.isEmpty() ||
            !reading.digest.digest().startsWith(mark.digest)) {
            finish();
            return;
        }
        ++reading.next;
        // Set only on a match, so pages counted after the last matching mark stay out of it.
        reading.outcome = {static_cast<int>(reading.next), page && page->wait, reading.pages};
    }
    m_host.post(m_guard, [this] { readOn(); });
}

void LinesCheck::finish()
{
    // Copied before the reset frees it.
    const Outcome outcome = m_reading->outcome;
    m_reading.reset();
    // The one told may let the check go.
    const std::function<void(Outcome)> done = std::move(m_done);
    if (done)
        done(outcome);
}

} // namespace lumieno
