#pragma once

#include "SavedEntryText.h"
#include "Voice.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace mirulan {

inline const QString kReadCaption = QStringLiteral("朗读");
inline const QString kStopCaption = QStringLiteral("停止");

// How the windows differ in reading aloud.
struct ReadAloudConfig {
    PaneKind kind;
    int circledNumbers; // "①" … up to this one become digits (0: none)
    bool rateBeforeEachPress; // the character window sets the stored rate
};
ReadAloudConfig readAloudConfig(PaneKind kind);

// The text spoken for an entry: "～" becomes the input text, the circled
// numbers "①" … become "1" …, and the Mandarin markup goes in front.
QString speechText(const QString &entryText, const QString &inputText, int circledNumbers);

// The read-aloud button's state machine.  The caption is the state: "朗读"
// (black) idle, "停止" (red) while this window speaks.
class ReadAloud : public QObject {
    Q_OBJECT
public:
    // inputText: the current text of the window's search input.
    ReadAloud(
        PaneKind kind, std::unique_ptr<Voice> voice, std::function<QString()> inputText, QObject *parent = nullptr);
    ~ReadAloud() override;

    // At window creation: the word and idiom windows connect their voice, the
    // character window sets its rate (which connects).  Throws AppError.
    void connectAtCreation();

    // The character window's tts/Rate, set on the voice at every press.
    void setRate(int rate) { m_rate = rate; }

    // A press of the read-aloud button (and of the menu item "朗读").  Throws AppError (engine
    // unreachable).
    void press();

    // Stops speaking (the idiom window does this when it is destroyed).
    void stop();

    const QString &caption() const { return m_caption; }
    QColor captionColor() const;
    bool isSpeaking() const { return m_caption != kReadCaption; }
    Voice *voice() const { return m_voice.get(); }

Q_SIGNALS:
    void captionChanged();

private:
    void SpVoice1EndStream();
    void setCaption(const QString &caption);

    ReadAloudConfig m_config;
    std::unique_ptr<Voice> m_voice;
    std::function<QString()> m_inputText;
    int m_rate = 0;
    QString m_caption = kReadCaption;
};

} // namespace mirulan
