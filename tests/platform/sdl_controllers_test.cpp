// The controllers through SDL's real game-controller path: virtual joysticks
// inside SDL stand for the pads, with SDL's own mapping database (and the
// reader's mapping lines) turning their raw buttons, hats and axes into the
// standard names the program maps to the reader's actions.

#include "platform/host/sim_host.h"
#include "platform/input/controller_inputs.h"
#include "platform/input/mapping_line.h"
#include "platform/input/sdl_controllers.h"
#include "platform/store/ini_settings_store.h"
#include "state/controller_settings.h"
#include "support/case_name.h"
#include "support/controller_events.h"
#include "support/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>

using namespace lumieno;

namespace {

// GUIDs as SDL makes them on Linux for real pads (bus, vendor, product,
// version), as they appear in SDL's database.
const char* const kSteamVirtualGamepad = "03000000de280000ff11000001000000";

// The elements a mapping line binds, with their bindings ("a" -> "b0").
std::map<QString, QString> bindingsOf(const QString& line)
{
    std::map<QString, QString> bindings;
    const QStringList fields = line.split(u',', Qt::SkipEmptyParts);
    for (qsizetype i = 2; i < fields.size(); ++i) {
        const qsizetype colon = fields[i].indexOf(u':');
        if (colon > 0)
            bindings[fields[i].left(colon)] = fields[i].mid(colon + 1);
    }
    return bindings;
}

QString databaseLine(const char* guid)
{
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    const QString line = mapping ? QString::fromUtf8(mapping) : QString();
    SDL_free(mapping);
    return line;
}

// A joystick inside SDL that SDL knows no mapping of, with as many buttons,
// hats and axes as a pad of the database has: what the kernel gives SDL of
// a real pad before the database names its parts. Like a USB pad, it has a
// vendor and a product (SDL 2.26 matches no mapping to a GUID without them);
// pads of one product share their mappings.
class RawPad
{
public:
    explicit RawPad(const char* name, Uint16 product = 1, int buttons = 16, int axes = 6,
                    int hats = 1)
    {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.nbuttons = static_cast<Uint16>(buttons);
        desc.naxes = static_cast<Uint16>(axes);
        desc.nhats = static_cast<Uint16>(hats);
        desc.name = name;
        desc.vendor_id = 0x1209;
        desc.product_id = product;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        m_joystick = SDL_JoystickOpen(index);
        char guid[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(m_joystick), guid, sizeof guid);
        m_guid = QString::fromLatin1(guid);
        m_instance = SDL_JoystickInstanceID(m_joystick);
    }
    ~RawPad() { unplug(); }

    void unplug()
    {
        if (!m_joystick)
            return;
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == m_instance)
                SDL_JoystickDetachVirtual(index);
    }

    const QString& guid() const { return m_guid; }
    // A line of the database for another pad, made this pad's.
    QString lineLike(const QString& databaseLine) const { return m_guid + databaseLine.mid(32); }

    // Sets the raw part a binding names ("b3", "h0.4", "a2", "-a1"): a
    // button down (value 1) or up (0), a hat at a direction (its bit) or
    // centred (0), an axis at a value.
    void set(const QString& binding, int value)
    {
        if (binding.startsWith(u'b'))
            SDL_JoystickSetVirtualButton(m_joystick, binding.mid(1).toInt(),
                                         static_cast<Uint8>(value));
        else if (binding.startsWith(u'h'))
            SDL_JoystickSetVirtualHat(m_joystick, binding.mid(1).section(u'.', 0, 0).toInt(),
                                      static_cast<Uint8>(value));
        else
            SDL_JoystickSetVirtualAxis(m_joystick, binding.mid(binding.indexOf(u'a') + 1).toInt(),
                                       static_cast<Sint16>(value));
    }

private:
    SDL_Joystick* m_joystick = nullptr;
    QString m_guid;
    SDL_JoystickID m_instance = -1;
};

// SDL's controllers on a simulated host, with what the game hears.
class SdlControllersTest : public testing::Test
{
protected:
    SdlControllersTest()
    {
        host.controllers().setHandler([this](const ControllerEvent& event) {
            heard.push_back(event);
            at.push_back(host.now());
        });
    }

    void SetUp() override { ASSERT_TRUE(controllers.started()) << SDL_GetError(); }

    // The pads read once more.
    void read() { host.runFor(controllers.pollInterval()); }
    // The inputs pressed, one each, in the order heard.
    QStringList pressed() const
    {
        QStringList inputs;
        for (const ControllerEvent& event : heard)
            if (event.kind == ControllerEvent::Kind::Pressed)
                inputs << event.input;
        return inputs;
    }

    SimHost host;
    SdlControllers controllers{host, host.simulatedControllers()};
    std::vector<ControllerEvent> heard;
    std::vector<qint64> at;
};

} // namespace

// The names the program knows are SDL's own: every button and trigger SDL
// names is one of them.
TEST_F(SdlControllersTest, EveryButtonSdlNamesIsAnInputOfTheProgram)
{
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(controller_input::isInput(QString::fromLatin1(name))) << name;
    }
    for (const QString& trigger : {controller_input::kLeftTrigger, controller_input::kRightTrigger})
        EXPECT_NE(SDL_GameControllerGetAxisFromString(trigger.toLatin1().constData()),
                  SDL_CONTROLLER_AXIS_INVALID);
}

namespace {

struct KnownPad
{
    const char* name;
    const char* guid;
};

class PadInTheDatabase : public SdlControllersTest, public testing::WithParamInterface<KnownPad>
{
};

} // namespace

// Steam's virtual gamepad (what Steam Input and the Steam Deck show a game),
// pads wired and wireless: SDL's database that Debian's SDL 2.26 carries
// binds every part of them the reader's buttons use.
TEST_P(PadInTheDatabase, BindsEveryPartTheReaderUses)
{
    const QString line = databaseLine(GetParam().guid);
    ASSERT_FALSE(line.isEmpty()) << "SDL has no mapping for " << GetParam().guid;
    const std::map<QString, QString> bindings = bindingsOf(line);
    for (const char* part : {"a", "b", "x", "y", "leftshoulder", "rightshoulder", "start", "back",
                             "dpup", "dpdown", "dpleft", "dpright", "leftx", "lefty"})
        EXPECT_TRUE(bindings.contains(QString::fromLatin1(part)))
            << part << " in " << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Pads, PadInTheDatabase,
    testing::Values(KnownPad{"SteamVirtualGamepad", kSteamVirtualGamepad},
                    KnownPad{"Xbox360Wired", "030000005e0400008e02000014010000"},
                    KnownPad{"Xbox360WirelessReceiver", "030000005e040000a102000000010000"},
                    KnownPad{"XboxOneBluetooth", "050000005e040000e002000003090000"},
                    KnownPad{"DualShock4Wired", "030000004c050000cc09000011810000"},
                    KnownPad{"DualShock4Bluetooth", "050000004c050000cc09000000810000"},
                    KnownPad{"DualSenseWired", "030000004c050000e60c000011810000"},
                    KnownPad{"SwitchProWired", "030000007e0500000920000011810000"}),
    CaseName());

namespace {

// Each of the reader's buttons on Steam's virtual gamepad, and what it asks
// for while reading and in a window.
struct ButtonAction
{
    const char* name;
    const char* input;
    const char* reading;
    const char* window;
};

class ButtonOfSteamsPad : public SdlControllersTest,
                          public testing::WithParamInterface<ButtonAction>
{
};

} // namespace

// The pad's raw part for each input is the one SDL's database gives Steam's
// pad: pressing it goes through SDL's mapping to the standard name, then
// through the default mapping to the reader's action.
TEST_P(ButtonOfSteamsPad, BringsItsAction)
{
    RawPad pad("steam pad");
    const Result<QString> line =
        checkedMappingLine(pad.lineLike(databaseLine(kSteamVirtualGamepad)));
    ASSERT_TRUE(line) << line.error().toStdString();
    ASSERT_TRUE(controllers.addMapping(line.value()));
    read();
    ASSERT_EQ(host.controllers().connected(), QStringList{"Steam Virtual Gamepad"});

    // What the database binds the input to, and how far to work it.
    const QString input = QString::fromLatin1(GetParam().input);
    const bool halfAxis = input.startsWith(u'-') || input.startsWith(u'+');
    const QString binding = bindingsOf(line.value()).at(halfAxis ? input.mid(1) : input);
    int down = 1, up = 0;
    if (binding.startsWith(u'h'))
        down = binding.section(u'.', 1).toInt();
    else if (binding.contains(u'a'))
        down = input.startsWith(u'-') ? -32768 : 32767, up = halfAxis ? 0 : -32768;
    pad.set(binding, down);
    read();
    pad.set(binding, up);
    read();

    ASSERT_EQ(pressed(), QStringList{input});
    EXPECT_EQ(heard.back(), (ControllerEvent{ControllerEvent::Kind::Released, input, QString()}));
    const ControllerMapping mapping;
    EXPECT_EQ(mapping.action(ControllerContext::Reading, input), GetParam().reading);
    EXPECT_EQ(mapping.action(ControllerContext::Window, input), GetParam().window);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonOfSteamsPad,
    testing::Values(ButtonAction{"A", "a", "next-page", "press-focused"},
                    ButtonAction{"B", "b", "close", "close"},
                    ButtonAction{"X", "x", "skip-read", ""},
                    ButtonAction{"Y", "y", "auto-advance", ""},
                    ButtonAction{"LeftShoulder", "leftshoulder", "back-page", ""},
                    ButtonAction{"RightShoulder", "rightshoulder", "skip-all", ""},
                    ButtonAction{"Start", "start", "menu", "menu"},
                    ButtonAction{"Back", "back", "full-screen", "full-screen"},
                    ButtonAction{"DpadUp", "dpup", "focus-up", "focus-up"},
                    ButtonAction{"DpadDown", "dpdown", "focus-down", "focus-down"},
                    ButtonAction{"DpadLeft", "dpleft", "focus-left", "focus-left"},
                    ButtonAction{"DpadRight", "dpright", "focus-right", "focus-right"},
                    ButtonAction{"StickUp", "-lefty", "focus-up", "focus-up"},
                    ButtonAction{"StickDown", "+lefty", "focus-down", "focus-down"},
                    ButtonAction{"StickLeft", "-leftx", "focus-left", "focus-left"},
                    ButtonAction{"StickRight", "+leftx", "focus-right", "focus-right"},
                    ButtonAction{"LeftStickPressed", "leftstick", "", ""},
                    ButtonAction{"LeftTrigger", "lefttrigger", "", ""}),
    CaseName());

// Reading idle costs four reads a second; a pad plugged in is read at its
// own report rate, and a press is heard at the next read.
TEST_F(SdlControllersTest, ReadsOftenOnlyWhileAPadIsPluggedIn)
{
    EXPECT_EQ(controllers.pollInterval(), SdlControllers::kIdlePollMs);
    RawPad pad("plain pad");
    ASSERT_TRUE(controllers.addMapping(pad.guid() + ",plain pad,a:b0,b:b1,"));
    EXPECT_EQ(controllers.pollInterval(), SdlControllers::kActivePollMs);
    read();
    const qint64 pressedAt = host.now() + 3;
    host.at(pressedAt, [&pad] { pad.set("b0", 1); });
    host.runFor(20);
    ASSERT_EQ(pressed(), QStringList{"a"});
    EXPECT_GT(at.back(), pressedAt);
    EXPECT_LE(at.back(), pressedAt + SdlControllers::kActivePollMs);
    pad.unplug();
    read();
    EXPECT_TRUE(host.controllers().connected().isEmpty());
    EXPECT_EQ(controllers.pollInterval(), SdlControllers::kIdlePollMs);
}

// A second pad plugged in while X is held for skipping, the first taken away
// with X still down, then plugged in again: the hold ends when its pad goes,
// and nothing else happens but the pads coming and going.
TEST_F(SdlControllersTest, PadsComingAndGoingWhileAButtonIsHeld)
{
    auto first = std::make_unique<RawPad>("first pad");
    ASSERT_TRUE(controllers.addMapping(first->guid() + ",first pad,x:b2,a:b0,"));
    read();
    first->set("b2", 1);
    read();
    RawPad second("second pad", 2);
    ASSERT_TRUE(controllers.addMapping(second.guid() + ",second pad,a:b0,"));
    read();
    first.reset();
    read();
    second.set("b0", 1);
    read();
    second.set("b0", 0);
    read();
    first = std::make_unique<RawPad>("first pad");
    read();

    using Kind = ControllerEvent::Kind;
    EXPECT_EQ(heard, (std::vector<ControllerEvent>{
                         {Kind::Connected, "", "first pad"},
                         {Kind::Pressed, "x", ""},
                         {Kind::Connected, "", "second pad"},
                         {Kind::Released, "x", ""},
                         {Kind::Disconnected, "", "first pad"},
                         {Kind::Pressed, "a", ""},
                         {Kind::Released, "a", ""},
                         {Kind::Connected, "", "first pad"},
                     }));
    EXPECT_EQ(host.controllers().connected(), (QStringList{"second pad", "first pad"}));
}

// The reader's store names a pad SDL does not know in a good line and in a
// damaged one, and maps a button to an action that does not exist: the
// damaged lines are left out and said, the good one makes the pad work.
TEST_F(SdlControllersTest, ThePadOfAGoodLineWorksBesideDamagedOnes)
{
    RawPad pad("odd pad", 3, 8, 2, 0);
    QTemporaryDir config;
    QDir().mkpath(config.path() + "/lumieno");
    QFile ini(config.path() + "/lumieno/lumieno.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[controller]\n"
                             "mapping1=%1,odd pad,a:b7,b:b6,leftx:a0,lefty:a1\n"
                             "mapping2=%1,odd pad,a:z7\n"
                             "y=jump\n")
                  .arg(pad.guid())
                  .toUtf8());
    ini.close();
    IniSettingsStore store(config.path());
    const ControllerSettings settings = readControllerSettings(store);
    ASSERT_EQ(settings.padMappings.size(), 1u);
    ASSERT_EQ(settings.problems.size(), 2u);
    EXPECT_EQ(settings.problems[0].key, "mapping2");
    EXPECT_EQ(settings.problems[1].key, "y");

    EXPECT_TRUE(controllers.addMapping(settings.padMappings[0].line));
    read();
    pad.set("b7", 1);
    read();
    pad.set("a1", -32768);
    read();
    EXPECT_EQ(pressed(), (QStringList{"a", "-lefty"}));
    EXPECT_EQ(settings.mapping.action(ControllerContext::Reading, "y"), "auto-advance");
}
