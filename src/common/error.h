#pragma once

#include <QString>

#include <exception>

// A failure inside a command, carrying the German text the user is shown. The
// command boundary catches it and shows it once; the state stays as it was.
class TLError : public std::exception
{
public:
    explicit TLError(QString message = {}) : m_message(std::move(message)) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return "TLError"; }

private:
    QString m_message;
};
