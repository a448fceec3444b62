#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace lumieno {

// Why something the game asked for could not be had. The message is for the
// player, in Japanese, and names what failed; the reason, and where there is
// more to say the detail (in English), let a caller that speaks to authors
// (the scenario checker) say it in its own words.
struct Failure
{
    enum class Reason
    {
        Missing,       // no such file
        NotAFile,      // a folder, a named pipe, a device
        Unreadable,    // it exists but cannot be opened or read
        TooLarge,      // over a limit the program sets
        Damaged,       // its content does not hold together
        UnknownFormat, // not a kind of file the program knows
        Invalid,       // a value or a line that is not what it must be
        NotWritten,    // it could not be stored
    };

    Reason reason = Reason::Invalid;
    QString message;
    QString detail;
};

// What an operation gives: its value, or the failure that stopped it.
template <typename T> class [[nodiscard]] Result
{
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_failure(std::move(failure)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return *m_value; }
    T& value() & { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    const T* operator->() const { return &*m_value; }
    T* operator->() { return &*m_value; }

    const Failure& failure() const { return m_failure; }
    const QString& error() const { return m_failure.message; }
    Failure::Reason reason() const { return m_failure.reason; }

private:
    std::optional<T> m_value;
    Failure m_failure;
};

// An operation that gives nothing but may fail.
template <> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure) : m_failed(true), m_failure(std::move(failure)) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }

    const Failure& failure() const { return m_failure; }
    const QString& error() const { return m_failure.message; }
    Failure::Reason reason() const { return m_failure.reason; }

private:
    bool m_failed = false;
    Failure m_failure;
};

using Status = Result<void>;

inline Failure failure(Failure::Reason reason, QString message, QString detail = QString())
{
    return Failure{reason, std::move(message), std::move(detail)};
}

} // namespace lumieno
