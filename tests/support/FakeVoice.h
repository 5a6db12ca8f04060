#pragma once

#include "AppError.h"
#include "Voice.h"

#include <QMetaObject>
#include <QStringList>

namespace mirulan::test {

// A voice that records what it is asked to do.  finishSpeaking() ends the
// current text as the engine would: the end of stream comes through the event
// queue, and never for a text that was stopped.
class FakeVoice : public Voice {
public:
    void connectEngine() override
    {
        if (failConnect)
            throw AppError(QStringLiteral("speech engine not available"));
        if (!m_connected)
            log << QStringLiteral("connect");
        m_connected = true;
    }
    void disconnectEngine() override
    {
        log << QStringLiteral("disconnect");
        m_connected = false;
        ++m_stream;
        speaking.clear();
    }
    bool isConnected() const override { return m_connected; }
    void setRate(int rate) override
    {
        connectEngine();
        log << QStringLiteral("rate %1").arg(rate);
    }
    void speak(const QString &text) override
    {
        connectEngine();
        log << QStringLiteral("speak ") + text;
        speaking = text;
        ++m_stream;
    }
    void finishSpeaking()
    {
        const int stream = m_stream;
        QMetaObject::invokeMethod(
            this,
            [this, stream] {
                if (stream != m_stream)
                    return; // stopped meanwhile
                speaking.clear();
                Q_EMIT endStream();
            },
            Qt::QueuedConnection);
    }

    QStringList log;
    QString speaking;
    bool failConnect = false;

private:
    bool m_connected = false;
    int m_stream = 0;
};

} // namespace mirulan::test
