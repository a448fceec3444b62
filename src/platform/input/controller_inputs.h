#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace lumieno {

// The names a controller's inputs go by: SDL's names of the standard game
// controller's buttons ("a", "b", "x", "y", "back", "guide", "start",
// "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpup",
// "dpdown", "dpleft", "dpright", "misc1", "paddle1" to "paddle4",
// "touchpad"), its two triggers taken as buttons ("lefttrigger",
// "righttrigger") and the left stick's four directions, named as SDL names
// half an axis: "-leftx" (left), "+leftx" (right), "-lefty" (up) and
// "+lefty" (down). SDL's names work whatever the pad: its mapping database
// turns each pad's own buttons into them.
namespace controller_input {

inline const QString kA = QStringLiteral("a");
inline const QString kB = QStringLiteral("b");
inline const QString kX = QStringLiteral("x");
inline const QString kY = QStringLiteral("y");
inline const QString kBack = QStringLiteral("back");
inline const QString kGuide = QStringLiteral("guide");
inline const QString kStart = QStringLiteral("start");
inline const QString kLeftShoulder = QStringLiteral("leftshoulder");
inline const QString kRightShoulder = QStringLiteral("rightshoulder");
inline const QString kDpadUp = QStringLiteral("dpup");
inline const QString kDpadDown = QStringLiteral("dpdown");
inline const QString kDpadLeft = QStringLiteral("dpleft");
inline const QString kDpadRight = QStringLiteral("dpright");
inline const QString kLeftTrigger = QStringLiteral("lefttrigger");
inline const QString kRightTrigger = QStringLiteral("righttrigger");
inline const QString kStickLeft = QStringLiteral("-leftx");
inline const QString kStickRight = QStringLiteral("+leftx");
inline const QString kStickUp = QStringLiteral("-lefty");
inline const QString kStickDown = QStringLiteral("+lefty");

// SDL's axes the inputs above are read from.
inline const QString kLeftX = QStringLiteral("leftx");
inline const QString kLeftY = QStringLiteral("lefty");

// Every input above, buttons first.
inline const QStringList& all()
{
    static const QStringList names{
        kA,
        kB,
        kX,
        kY,
        kBack,
        kGuide,
        kStart,
        QStringLiteral("leftstick"),
        QStringLiteral("rightstick"),
        kLeftShoulder,
        kRightShoulder,
        kDpadUp,
        kDpadDown,
        kDpadLeft,
        kDpadRight,
        QStringLiteral("misc1"),
        QStringLiteral("paddle1"),
        QStringLiteral("paddle2"),
        QStringLiteral("paddle3"),
        QStringLiteral("paddle4"),
        QStringLiteral("touchpad"),
        kLeftTrigger,
        kRightTrigger,
        kStickLeft,
        kStickRight,
        kStickUp,
        kStickDown,
    };
    return names;
}

inline bool isInput(QStringView name)
{
    return all().contains(name);
}

} // namespace controller_input

} // namespace lumieno
