/*
 * Checks how a game controller is told from other input devices in the kernel's list, and how a
 * watch reports one to a callback. The parameterised tests hand list texts straight to
 * listsAGameController. The others give PadWatch a list file and a node folder inside a temporary
 * directory, so the machine's own devices play no part. They write the list before they create a
 * node, because the list has to name the device by the time the watch hears of the node, and then
 * run the event loop.
 */
#include "platform/input/pad_watch.h"
#include "support/case_name.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumieno;

namespace {

// Devices as the kernel lists them in /proc/bus/input/devices, cut to what
// tells them apart.
const QByteArray kKeyboard = "I: Bus=0011 Vendor=0001 Product=0001 Version=ab41\n"
                             "N: Name=\"AT Translated Set 2 keyboard\"\n"
                             "H: Handlers=sysrq kbd event0 leds\n"
                             "B: EV=120013\n"
                             "B: KEY=402000000 3803078f800d001 feffffdfffefffff fffffffffffffffe\n"
                             "\n";
// KEY is a bitmap in 64-bit hex words, highest first, so the first of five words covers keys 256
// to 319. 1f0000 sets bits 16 to 20, keys 272 to 276: mouse buttons, all below BTN_GAMEPAD at 304.
const QByteArray kMouse = "N: Name=\"ImExPS/2 Generic Explorer Mouse\"\n"
                          "H: Handlers=mouse0 event2\n"
                          "B: KEY=1f0000 0 0 0 0\n"
                          "B: REL=143\n"
                          "\n";
// With six words the first covers keys 320 to 383. Its lowest set bit is 5, key 325, which lies
// above the gamepad buttons, and 30000 in the next word gives only keys 272 and 273.
const QByteArray kTouchpad = "N: Name=\"SynPS/2 Synaptics TouchPad\"\n"
                             "B: KEY=e420 30000 0 0 0 0\n"
                             "\n";
// The lowest bit set in the first word is 48, so the key is 256 + 48 = 304, BTN_GAMEPAD.
const QByteArray kXboxPad = "I: Bus=0003 Vendor=045e Product=028e Version=0114\n"
                            "N: Name=\"Microsoft X-Box 360 pad\"\n"
                            "H: Handlers=event19 js0\n"
                            "B: KEY=7cdb000000000000 0 0 0 0\n"
                            "B: ABS=3003f\n"
                            "\n";
// Steam Input's virtual gamepad, made through uinput.
const QByteArray kSteamPad = "I: Bus=0003 Vendor=28de Product=11ff Version=0001\n"
                             "N: Name=\"Microsoft X-Box 360 pad 0\"\n"
                             "B: KEY=7cdb000000000000 0 0 0 0\n"
                             "\n";
// A pad whose d-pad gives BTN_TRIGGER_HAPPY1 to 4.
const QByteArray kHappyPad = "N: Name=\"Generic pad\"\n"
                             "B: KEY=f 0 0 0 0 0 0 0 0 0 0 0\n"
                             "\n";

struct DeviceList
{
    const char* name;
    QByteArray text;
    bool controller;
};

class GameControllerInTheList : public testing::TestWithParam<DeviceList>
{
};

} // namespace

TEST_P(GameControllerInTheList, IsToldByItsButtons)
{
    EXPECT_EQ(listsAGameController(GetParam().text), GetParam().controller);
}

// The pad of extra buttons sets only keys 704 to 707, in the twelfth word from the right, so a
// check of the usual gamepad range alone would miss it. A bitmap that is not hex, or is empty,
// counts as no controller.
INSTANTIATE_TEST_SUITE_P(
    Devices, GameControllerInTheList,
    testing::Values(DeviceList{"Nothing", "", false},
                    DeviceList{"KeyboardMouseAndTouchpad", kKeyboard + kMouse + kTouchpad, false},
                    DeviceList{"AnXboxPadAmongThem", kKeyboard + kXboxPad + kMouse, true},
                    DeviceList{"SteamsVirtualGamepad", kSteamPad, true},
                    DeviceList{"ADpadOfExtraButtons", kMouse + kHappyPad, true},
                    DeviceList{"ADamagedBitmap", "B: KEY=zz 0 0 0 0\nB: KEY=\n", false}),
    CaseName());

namespace {

// A device list and a folder of device nodes of the test's own.
class PadWatchTest : public testing::Test
{
protected:
    PadWatchTest() { QDir().mkpath(folder()); }

    QString list() const { return m_dir.filePath("devices"); }
    QString folder() const { return m_dir.filePath("input"); }
    void listDevices(const QByteArray& text)
    {
        // The file is closed when it goes out of scope, so the whole text is on disk before a
        // caller goes on to plugIn().
        QFile file(list());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    void plugIn(const QString& node)
    {
        // An empty ordinary file is enough: its creation in the folder is what inotify reports.
        QFile file(folder() + "/" + node);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The notifications inotify has queued by now.
    void deliver()
    {
        // processEvents() returns without waiting for new events, so several passes give
        // notifications that lead to further events a chance to be handled.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PadWatchTest, APadPluggedInAlreadyIsFoundAtOnce)
{
    listDevices(kKeyboard + kXboxPad);
    PadWatch watch(list(), folder());
    int found = 0;
    // No events are processed before the check, so the callback has to run inside whenPresent()
    // itself.
    watch.whenPresent([&found] { ++found; });
    EXPECT_EQ(found, 1);
}

TEST_F(PadWatchTest, APadPluggedInLaterIsFoundOnceAndOnlyAPad)
{
    listDevices(kKeyboard + kMouse);
    PadWatch watch(list(), folder());
    int found = 0;
    watch.whenPresent([&found] { ++found; });
    // A mouse plugged in is no pad.
    listDevices(kKeyboard + kMouse + kMouse);
    plugIn("event3");
    deliver();
    EXPECT_EQ(found, 0);
    listDevices(kKeyboard + kMouse + kMouse + kSteamPad);
    plugIn("event4");
    deliver();
    EXPECT_EQ(found, 1);
    // A pad can bring a second node. The list still names a controller, but the callback has had
    // its one call.
    plugIn("js0");
    deliver();
    EXPECT_EQ(found, 1);
}

TEST_F(PadWatchTest, WithoutAListOrAFolderNothingIsFound)
{
    PadWatch watch(m_dir.filePath("no list"), m_dir.filePath("no folder"));
    EXPECT_FALSE(watch.controllerPresent());
    int found = 0;
    watch.whenPresent([&found] { ++found; });
    deliver();
    EXPECT_EQ(found, 0);
}
