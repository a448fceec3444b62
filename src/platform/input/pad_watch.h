#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>

class QFileSystemWatcher;

namespace lumieno {

// Whether a game controller is plugged in, told without SDL, so that SDL and
// what it brings along (some 2.5 MB of memory) are loaded only for a reader
// who has one: the kernel's list of input devices is read for one with the
// buttons of a gamepad or a joystick, and the folder of their device nodes
// is watched (by inotify: nothing runs while nothing is plugged in) for one
// plugged in later.
class PadWatch
{
public:
    static inline const QString kDeviceList = QStringLiteral("/proc/bus/input/devices");
    static inline const QString kDeviceFolder = QStringLiteral("/dev/input");

    explicit PadWatch(QString deviceList = kDeviceList, QString deviceFolder = kDeviceFolder);
    ~PadWatch();

    // Whether the list names a game controller now.
    bool controllerPresent() const;
    // Calls found once, as soon as a game controller is plugged in: at once
    // when one is.
    void whenPresent(std::function<void()> found);

private:
    void look();

    QString m_deviceList;
    QString m_deviceFolder;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    std::function<void()> m_found;
};

// Whether the text of the kernel's list of input devices (as
// /proc/bus/input/devices gives it) holds a game controller: a device with
// a button of a joystick or a gamepad (BTN_JOYSTICK to BTN_THUMBR, 0x120 to
// 0x13f, BTN_SOUTH among them) or the buttons some pads give their d-pad
// (BTN_TRIGGER_HAPPY, 0x2c0 to 0x2ff), as udev tells a joystick. Keyboards,
// mice, touchpads and pens have none of them.
bool listsAGameController(QByteArrayView devices);

} // namespace lumieno
