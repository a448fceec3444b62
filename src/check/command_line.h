#pragma once

#include "platform/host/command_options.h"

#include <QString>
#include <QStringList>

namespace lumieno::check {

// The most pages --pages writes unless --max-pages says otherwise: some
// forty times a long game's, and about 2.5 GB of pictures.
constexpr int kDefaultMaxPages = 20'000;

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
    // --max-pages N: how many pages --pages writes at most.
    int maxPages = kDefaultMaxPages;
};

CheckCommand parseCheckCommandLine(const QStringList& words);

QString checkHelpText();

} // namespace lumieno::check
