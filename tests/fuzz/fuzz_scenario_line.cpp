// Scenario lines executed on the game window's parts over the simulated host:
// the player's interpreter with the real message window and scene compositor.

#include "check/silent_stage.h"
#include "fuzz_support.h"
#include "platform/host/sim_host.h"
#include "platform/host/timer.h"
#include "platform/sound/wav_file.h"
#include "platform/text/cp932.h"
#include "present/message_window.h"
#include "present/scene_compositor.h"
#include "script/interpreter.h"
#include "script/stage.h"
#include "state/game_state.h"

#include <QImage>

using namespace lumieno;

namespace {

// The names carry no extension, so the format is passed to save explicitly. QImage creates no
// folders, so img/ has to exist before the first call.
void writePicture(const QString& name, QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(fuzz::scratchFolder() + QStringLiteral("/img/") + name, "PNG");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startQt(argc, argv);
    fuzz::writeScratchFile(QStringLiteral("img/.keep"), {});
    writePicture(QStringLiteral("back01"), QSize(600, 400), qRgb(10, 20, 30));
    // Far smaller than back01, as ak02 below is narrower and taller than ak01, so the scene also
    // meets pictures of uneven size.
    writePicture(QStringLiteral("back02"), QSize(30, 20), qRgb(10, 20, 30));
    // Filled entirely with the colour that each run sets as TransparentColor, as is ak02.
    writePicture(QStringLiteral("pibent01"), QSize(600, 400), qRgb(255, 0, 128));
    writePicture(QStringLiteral("ak01"), QSize(200, 400), qRgb(1, 2, 3));
    writePicture(QStringLiteral("ak02"), QSize(50, 900), qRgb(255, 0, 128));
    writePicture(QStringLiteral("ib00"), QSize(200, 400), qRgb(4, 5, 6));
    fuzz::writeScratchFile(QStringLiteral("snd/chime.wav"),
                           wavFile(std::vector<double>(400), 8000));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    GameState state;
    ResetGameState(state);
    state.TransparentColor = qRgb(255, 0, 128);
    state.MessageSpeed = static_cast<qint16>(data[0] % 5) - 1; // -1 to 3
    state.MessageType = data[0] & 0x10 ? 1 : 0;
    state.SoundUse = 1;
    // The top three bits give 0 to 7, and 6 and 7 wrap round to 0 and 1. A first byte of 0xF3 thus
    // means speed 2, type 1 and chapter 1.
    state.CurrentChapter = static_cast<qint16>((data[0] >> 5) % 6);

    SimHost host(fuzz::scratchFolder());
    check::SilentStage stage;
    MessageWindow messages(host, state);
    SceneCompositor scene(state, messages, fuzz::scratchFolder());
    auto tmWait = host.createTimer();
    auto tmAuto = host.createTimer();
    Interpreter interpreter({host, state, scene, messages, stage, *tmWait, *tmAuto});

    const QString text = decodeCp932(QByteArrayView(data + 1, static_cast<qsizetype>(size - 1)));
    const QStringList lines = text.split(QLatin1Char('\n'));
    int executed = 0;
    for (const QString& line : lines) {
        // Bounds the work one input can ask for: lines after the 64th are ignored.
        if (++executed > 64)
            break;
        bool resumed = false;
        // Set before the line runs, so that a resume during ExecuteLine is seen too, and set anew
        // for each line because it captures that line's own flag.
        interpreter.setResumeHandler([&](qint16) { resumed = true; });
        const LineOutcome outcome = interpreter.ExecuteLine(line);
        // A line that goes on by itself comes to its end on the simulated clock.
        if (outcome && outcome->flow == LineStep::Flow::Await &&
            !host.runUntil([&] { return resumed; }, 600'000))
            std::abort();
        // Stops what the line may have left running, so that neither timer fires into the next
        // one.
        tmWait->setEnabled(false);
        tmAuto->setEnabled(false);
    }
    return 0;
}
