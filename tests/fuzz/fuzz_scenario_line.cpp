// Scenario lines executed on the game window's parts over the simulated host:
// the player's interpreter with the real message window and scene compositor.

#include "fuzz_support.h"
#include "platform/cp932.h"
#include "platform/sim_host.h"
#include "platform/timer.h"
#include "present/message_window.h"
#include "present/scene_compositor.h"
#include "script/interpreter.h"
#include "script/stage.h"
#include "state/game_state.h"

#include <QImage>
#include <QtEndian>

using namespace lumieno;

namespace {

class NullStage : public Stage
{
public:
    void setNextMarkerVisible(bool visible) override { m_next = visible; }
    bool isNextMarkerVisible() const override { return m_next; }
    void setKeyPreview(bool) override {}
    void showChapterTitle(const QString&) override {}
    void hideChapterTitle() override {}
    void askCharacterName(const QString&, const QString&) override {}
    void showSettingsDialog() override {}
    void showEndingPanel() override {}
    void showError(const QString&) override {}
    void closeWindow() override {}

private:
    bool m_next = false;
};

void writePicture(const QString& name, QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(fuzz::scratchFolder() + QStringLiteral("/img/") + name, "PNG");
}

QByteArray silentWav(int bytes)
{
    QByteArray wav("RIFF");
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    u32(36 + bytes);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    wav += "data";
    u32(bytes);
    wav += QByteArray(bytes, char(0x80));
    return wav;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::startQt(argc, argv);
    fuzz::writeScratchFile(QStringLiteral("img/.keep"), {});
    writePicture(QStringLiteral("back01"), QSize(600, 400), qRgb(10, 20, 30));
    writePicture(QStringLiteral("back02"), QSize(30, 20), qRgb(10, 20, 30));
    writePicture(QStringLiteral("pibent01"), QSize(600, 400), qRgb(255, 0, 128));
    writePicture(QStringLiteral("ak01"), QSize(200, 400), qRgb(1, 2, 3));
    writePicture(QStringLiteral("ak02"), QSize(50, 900), qRgb(255, 0, 128));
    writePicture(QStringLiteral("ib00"), QSize(200, 400), qRgb(4, 5, 6));
    fuzz::writeScratchFile(QStringLiteral("snd/chime.wav"), silentWav(800));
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
    state.CurrentChapter = static_cast<qint16>((data[0] >> 5) % 6);

    SimHost host(fuzz::scratchFolder());
    NullStage stage;
    MessageWindow messages(host, state);
    SceneCompositor scene(state, messages, fuzz::scratchFolder());
    auto tmWait = host.createTimer();
    auto tmAuto = host.createTimer();
    Interpreter interpreter({host, state, scene, messages, stage, *tmWait, *tmAuto});

    const QString text = decodeCp932(QByteArrayView(data + 1, static_cast<qsizetype>(size - 1)));
    const QStringList lines = text.split(QLatin1Char('\n'));
    int executed = 0;
    for (const QString& line : lines) {
        if (++executed > 64)
            break;
        interpreter.ExecuteLine(line);
        tmWait->setEnabled(false);
        tmAuto->setEnabled(false);
    }
    return 0;
}
