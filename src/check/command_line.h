#pragma once

#include "platform/command_options.h"

#include <QString>
#include <QStringList>

namespace lumieno::check {

// What the checker's command line asks for: the game folder to check (empty
// for the checker's own folder), or help, the version or a usage error.
struct CheckCommand
{
    CommandAction action = CommandAction::Run;
    QString folder;
    QString error; // UsageError: what is wrong, for the user
    // --pages OUT_DIR: a picture of every page into that folder instead of
    // the check.
    QString pagesFolder;
};

CheckCommand parseCheckCommandLine(const QStringList& words);

QString checkHelpText();

} // namespace lumieno::check
