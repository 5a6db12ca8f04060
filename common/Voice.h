#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace mirulan {

// The speech engine as the windows use it: five operations.  Tests replace
// the engine through setVoiceFactory.
class Voice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Gets an engine voice.  Throws AppError when the engine cannot be reached.
    virtual void connectEngine() = 0;
    // Releases it: what it was saying stops at once and no end of stream
    // follows for it.  The next operation connects anew.
    virtual void disconnectEngine() = 0;
    virtual bool isConnected() const = 0;
    // −10 (slowest) … 10 (fastest), 0 normal; connects first when needed.
    virtual void setRate(int rate) = 0;
    // Returns at once; the engine speaks in the background.  The text may
    // start with the language markup <LANG LANGID="804">, which is never spoken.
    // Connects first when needed.
    virtual void speak(const QString &text) = 0;

Q_SIGNALS:
    // A spoken text reached its end; delivered through the event queue.
    void endStream();
};

using VoiceFactory = std::function<std::unique_ptr<Voice>()>;
// Installs the factory windows get their voice from (espeak-ng by default);
// an empty one restores the default.  Returns nothing: tests set and reset it.
void setVoiceFactory(VoiceFactory factory);
std::unique_ptr<Voice> createVoice();

// The language markup in front of every spoken text: selects Mandarin.
inline const QString kMandarinMarkup = QStringLiteral("<LANG LANGID=\"804\">");

} // namespace mirulan
