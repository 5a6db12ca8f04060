#pragma once

#include "AppError.h"
#include "Messages.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace mirulan::test {

// Records every message box instead of showing it; answers with `answer`.
// Installed for its lifetime.
class RecordingMessages : public MessageSink {
public:
    RecordingMessages();
    ~RecordingMessages() override;
    MessageAnswer show(const Message &message) override;

    QList<Message> messages;
    MessageAnswer answer = MessageAnswer::Ok;

private:
    MessageSink *m_previous;
};

// A temporary program directory (option.ini, data/, data.db ...) that the
// program uses for its lifetime.
class ProgramDirFixture {
public:
    ProgramDirFixture();
    ~ProgramDirFixture();
    QString path() const; // with a trailing "/"
    // Writes data/dataN.dat, scrambled with the key the program uses for it.
    void writeList(int n, const QString &plainText) const;
    void writeListGbk(int n, const QByteArray &plainGbk) const;

private:
    QTemporaryDir m_dir;
};

// The message of the AppError that the action throws; empty when it throws
// none, so that a test can tell "no error" from "an error without text".
inline QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const AppError &e) {
        return e.message().isEmpty() ? QStringLiteral("(empty message)") : e.message();
    }
    return {};
}

} // namespace mirulan::test
