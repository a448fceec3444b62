#include "platform/host/sim_host.h"
#include "platform/input/pad_script.h"
#include "platform/input/sdl_controllers.h"
#include "platform/input/virtual_pad.h"
#include "support/controller_events.h"
#include "support/qt_print.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumieno;

namespace {

// A virtual pad on SDL's controllers, driven by a script, on a simulated
// host; what the game hears, each as "<time> <kind> <input>".
class PadScriptTest : public testing::Test
{
protected:
    PadScriptTest()
    {
        host.controllers().setHandler([this](const ControllerEvent& event) {
            heard << QString::number(host.now()) + u' ' + describe(event);
        });
        controllers.setBeforePoll([this] { script.step(); });
    }

    SimHost host;
    SdlControllers controllers{host, host.simulatedControllers()};
    VirtualPad pad;
    QStringList complaints;
    PadScript script{pad, [this](const QString& text) { complaints << text; }};
    QStringList heard;
};

} // namespace

// Each command waits for the next read of the pads: a tap's press and
// release come one read apart, and the stick's directions as the pad leans.
TEST_F(PadScriptTest, EachCommandTakesOneReadOfThePads)
{
    script.take("pl");
    script.take("ug\ntap a\npress -le");
    script.take("fty\nrelease -lefty\nunplug\n");
    EXPECT_EQ(script.pending(), 6);
    host.runFor(300);
    const qint64 r = SdlControllers::kIdlePollMs;
    const qint64 f = SdlControllers::kActivePollMs;
    // The pad is plugged in and found at the first read, then read often.
    EXPECT_EQ(heard,
              (QStringList{QStringLiteral("%1 connected lumieno virtual pad").arg(r),
                           QStringLiteral("%1 pressed a").arg(r + f),
                           QStringLiteral("%1 released a").arg(r + 2 * f),
                           QStringLiteral("%1 pressed -lefty").arg(r + 3 * f),
                           QStringLiteral("%1 released -lefty").arg(r + 4 * f),
                           QStringLiteral("%1 disconnected lumieno virtual pad").arg(r + 5 * f)}))
        << heard.join('\n').toStdString();
    EXPECT_TRUE(complaints.isEmpty());
}

TEST_F(PadScriptTest, LinesThatAreNoCommandsAreToldAndSkipped)
{
    script.take("# a comment\n\njump\npress nosuchbutton\naxis leftx far\naxis nosuchaxis 3\n");
    script.take("tap " + QByteArray(PadScript::kMaxLineBytes, 'a') + "\n");
    script.take("plug\n");
    EXPECT_EQ(script.pending(), 1);
    EXPECT_EQ(complaints, (QStringList{"pad script: no such command: jump",
                                       "pad script: no such command: press nosuchbutton",
                                       "pad script: no such command: axis leftx far",
                                       "pad script: no such command: axis nosuchaxis 3",
                                       "pad script: a line longer than 256 bytes, dropped"}));
}

TEST_F(PadScriptTest, ReadsANamedPipeAsItsWritersComeAndGo)
{
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath("pad"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    ASSERT_TRUE(script.listen(dir.filePath("pad")));
    for (const char* line : {"plug\n", "tap b\n"}) {
        // A writer of its own for each line, gone before the pipe is read.
        const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(::write(writer, line, strlen(line)), static_cast<ssize_t>(strlen(line)));
        ::close(writer);
        host.processPendingEvents();
    }
    EXPECT_EQ(script.pending(), 3);
    host.runFor(1000);
    EXPECT_EQ(heard.size(), 3) << heard.join('\n').toStdString();
}

TEST_F(PadScriptTest, OnlyANamedPipeIsListenedTo)
{
    QTemporaryDir dir;
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QByteArray fifo = QFile::encodeName(dir.filePath("pad"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    ASSERT_EQ(::symlink(fifo.constData(), QFile::encodeName(dir.filePath("link")).constData()), 0);

    EXPECT_EQ(script.listen(dir.filePath("plain")).reason(), Failure::Reason::NotAFile);
    EXPECT_EQ(script.listen(dir.filePath("link")).reason(), Failure::Reason::Unreadable);
    EXPECT_EQ(script.listen(dir.filePath("missing")).reason(), Failure::Reason::Unreadable);
}
