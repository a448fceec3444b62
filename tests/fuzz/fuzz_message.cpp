// A message text shown in the message window: the lead character's name, then
// after the first line break the page as the scenario gives it.

#include "fuzz_support.h"
#include "platform/host/sim_host.h"
#include "present/message_window.h"
#include "state/game_state.h"

#include <cstdlib>

using namespace lumieno;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    GameState state;
    ResetGameState(state);
    state.MessageSpeed = static_cast<qint16>(static_cast<int8_t>(data[0]));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1),
                                           static_cast<qsizetype>(size - 1));
    const qsizetype lineBreak = text.indexOf(QLatin1Char('\n'));
    state.CharaName = lineBreak < 0 ? kDefaultName : text.left(lineBreak);
    SimHost host;
    MessageWindow messages(host, state);
    bool typedOut = false;
    messages.ShowMessage(lineBreak < 0 ? text : text.mid(lineBreak + 1), [&] { typedOut = true; });
    // Whatever the page holds, it is typed out in bounded simulated time:
    // what falls outside the text box takes none.
    if (!host.runUntil([&] { return typedOut; }, 60'000))
        std::abort();
    messages.clear();
    return 0;
}
