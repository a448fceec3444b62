#pragma once

#include <QString>

namespace lumieno::check {

// One finding of the scenario checker, printed compiler-style:
// "dat/p03:17: error: ..." followed by the line's text.
struct Diagnostic
{
    enum class Severity
    {
        Error,
        Warning,
        // Plays, but only because of how the program reads the game.
        Note,
    };

    Severity severity = Severity::Error;
    QString file; // as the game folder names it: "dat/p03"
    int line = 0; // 1-based; 0 for the file as a whole
    QString message;
    QString text; // the line's text, empty for the file as a whole
    // The player would stop with an error on this line.
    bool playerStops = false;

    // "dat/p03:17: error: message" (or "warning", "note"), then the line's text indented on its own
    // line when there is one.
    QString format() const;
};

} // namespace lumieno::check
