// Errors that the program raises instead of returning a code: a registry (settings store)
// failure or an operating-system failure. They travel as exceptions up to the place where
// Qt delivers events, which shows their text in an error box with the application title and
// lets the event loop go on.
#pragma once

#include <exception>
#include <string>

#include <QString>

class QuelmoraError : public std::exception {
public:
    explicit QuelmoraError(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    // The text shown to the user, as it stands.
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// The settings store failed: a value of the wrong type, a file it cannot parse or write.
// The message names the value or the file.
class RegistryError : public QuelmoraError {
public:
    using QuelmoraError::QuelmoraError;
};

// The operating system refused something (terminating a process, creating a folder).
// The message is the system's own text for the failure.
class OSError : public QuelmoraError {
public:
    using QuelmoraError::QuelmoraError;
    // An OSError with the system's text for errno value `errorNumber`.
    static OSError fromErrno(int errorNumber, const QString& context = {});
};
