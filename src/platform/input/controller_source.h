#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace lumieno {

// What a game controller did, as the game hears it.
struct ControllerEvent
{
    enum class Kind
    {
        // An input (a button, a trigger or a direction of the left stick,
        // named as in controller_inputs.h) went down, was held down long
        // enough to repeat, or came up.
        Pressed,
        Repeated,
        Released,
        // A controller was plugged in or taken away (its name in controller).
        Connected,
        Disconnected,
    };
    Kind kind;
    QString input;
    QString controller;
    bool operator==(const ControllerEvent&) const = default;
};

// The game controllers, as the host gives them to the game: every pad
// plugged in speaks through this one source. An input held down repeats as a
// key does (see ControllerInput for the pace): only the one pressed last,
// and what acts on a repeat is the game's choice, as with keys. A pad taken
// away lets go of whatever it held, so nothing stays pressed; plugging one in
// or out changes nothing else.
class ControllerSource
{
public:
    virtual ~ControllerSource() = default;

    using Handler = std::function<void(const ControllerEvent&)>;
    // Whoever listens (one at a time); an empty handler stops listening.
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // The names of the controllers plugged in now, in the order they came.
    virtual QStringList connected() const = 0;

protected:
    void tell(const ControllerEvent& event)
    {
        if (m_handler)
            m_handler(event);
    }

private:
    Handler m_handler;
};

} // namespace lumieno
