#pragma once

#include "EspeakVoice.h"
#include "TestVoice.h"

namespace mirulan {

// The dialog's test voice on espeak-ng: its voice list (espeak-ng --voices),
// speed and volume passed to the engine.
class EspeakTestVoice : public TestVoice {
public:
    explicit EspeakTestVoice(EspeakVoice::Output output = EspeakVoice::Output::SoundDevice);

    QList<Installed> voices() override;
    void selectVoice(const Installed &voice) override;
    void setRate(int rate) override;
    void setVolume(int volume) override;
    void speak(const QString &text) override;

    EspeakVoice &engine() { return m_voice; }

    // The voices of a listing of espeak-ng --voices.
    static QList<Installed> parseVoiceList(const QByteArray &listing);

private:
    EspeakVoice m_voice;
};

} // namespace mirulan
