#pragma once

#include <QString>
#include <exception>

namespace mirulan {

// An error whose message is meant for the user: event handlers let it escape
// to the guard (Guard.h), which shows the message in an error box.  The
// cause, when the message does not say it (an engine's own text), goes to
// the log beside it.
class AppError : public std::exception {
public:
    explicit AppError(QString message, QString cause = {})
        : m_message(std::move(message)), m_cause(std::move(cause)), m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const noexcept { return m_message; }
    const QString &cause() const noexcept { return m_cause; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QString m_cause;
    QByteArray m_utf8;
};

} // namespace mirulan
