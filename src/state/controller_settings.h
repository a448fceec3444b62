#pragma once

#include "controller_mapping.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lumieno {

class SettingsStore;

// The reader's own settings of the game controllers, in a section of their
// own of the store, which only the reader writes (the program only reads
// it):
//
//   [controller]
//   a=next-page              ; an input (controller_inputs.h) while reading
//   window.a=press-focused   ; ... and in a window; "" binds it to nothing
//   mapping1=03000000...,My Pad,a:b1,b:b0,...   ; any key that starts with
//                            ; "mapping": a pad in SDL's format (mapping_line.h)
//   enabled=0                ; no controllers at all (the module is not loaded)
//
// A line that cannot be used is left out, and the reader told about it.
inline const QString kControllerSection = QStringLiteral("controller");
inline const QString kKeyControllerEnabled = QStringLiteral("enabled");
inline const QString kControllerWindowPrefix = QStringLiteral("window.");
inline const QString kControllerMappingPrefix = QStringLiteral("mapping");

struct ControllerSettings
{
    bool enabled = true;
    ControllerMapping mapping;
    // The pads' mapping lines, checked, as SDL is to take them, each with
    // its key.
    struct PadMapping
    {
        QString key;
        QString line;
        bool operator==(const PadMapping&) const = default;
    };
    std::vector<PadMapping> padMappings;

    // A line of the section left out, and why.
    struct Problem
    {
        QString key;
        QString value;
        QString what;
        bool operator==(const Problem&) const = default;
    };
    std::vector<Problem> problems;
};

// Reads the section. Never writes.
ControllerSettings readControllerSettings(SettingsStore& store);

// What the reader is told of the lines left out, for a message box: the
// store's file, then each line as written (cut if long) with what is wrong,
// at most kShownProblems of them and then how many more; "" when none.
QString controllerProblemsMessage(const std::vector<ControllerSettings::Problem>& problems,
                                  const QString& storeFile);
constexpr int kShownProblems = 4;

} // namespace lumieno
