#pragma once

#include <QString>
#include <exception>

namespace mirulan {

// An error whose message is meant for the user: event handlers let it escape
// to the guard (Guard.h), which shows the message in an error box.
class AppError : public std::exception {
public:
    explicit AppError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace mirulan
