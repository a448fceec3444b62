/*
 * Checks one reading place by giving LinesCheck a single mark and narrowing its outcome.
 */
#include "place_check.h"

#include "platform/host/host.h"
#include "scenario_path.h"

namespace lumieno {

PlaceCheck::PlaceCheck(Host& host, const ReadingPlace& place, std::function<void(Outcome)> done)
    : m_check(host, scenarioPath(host.programFolder(), place.chapter), {{place.line, place.digest}},
              [done = std::move(done)](const LinesCheck::Outcome& outcome) {
                  // A matching digest is not enough: the line must also be a page that waits.
                  const bool matches = outcome.matched == 1 && outcome.waits;
                  if (done)
                      done({matches, matches ? outcome.pages : 0});
              })
{
}

} // namespace lumieno
