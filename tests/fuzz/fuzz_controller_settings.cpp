// A settings store file with any contents, its controller section read as
// the program reads it: the buttons' actions, the pads' mapping lines and
// what the reader is told of the lines left out.

#include "fuzz_support.h"
#include "platform/input/mapping_line.h"
#include "platform/store/ini_settings_store.h"
#include "state/controller_settings.h"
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
    const QString root = fuzz::freshStore(fuzz::bytesOf(data, size));

    IniSettingsStore store(root);
    const ControllerSettings settings = readControllerSettings(store);
    // A line kept for SDL is one the check takes again as it is.
    for (const ControllerSettings::PadMapping& pad : settings.padMappings) {
        const Result<QString> again = checkedMappingLine(pad.line);
        if (!again || again.value() != pad.line || !pad.line.endsWith(u','))
            std::abort();
    }
    // What the reader is told fits on the screen: a bounded number of lines,
    // each of them short enough, whatever the store holds.
    const QStringList lines =
        controllerProblemsMessage(settings.problems, store.filePath(kApplication)).split(u'\n');
    if (lines.size() > 2 + 2 * kShownProblems + 1)
        std::abort();
    for (qsizetype i = 2; i < lines.size(); ++i)
        if (lines[i].size() > 300)
            std::abort();
    return 0;
}
