#pragma once

#include "Voice.h"

#include <QByteArray>
#include <QPointer>
#include <QProcess>

namespace mirulan {

// Speech through espeak-ng and its Mandarin voice "cmn".  Every utterance is
// one espeak-ng process reading the text from stdin, so windows speak at the
// same time without waiting for each other, and killing the process silences
// it at once.  Without a sound device espeak-ng ends at once: the audio goes
// nowhere and the end of stream still comes.
class EspeakVoice : public Voice {
    Q_OBJECT
public:
    enum class Output {
        SoundDevice, // the normal case
        Memory, // WAV into wav(): lets tests hear what would be said
    };

    explicit EspeakVoice(Output output = Output::SoundDevice, QObject *parent = nullptr);
    ~EspeakVoice() override;

    // Throws AppError when espeak-ng or its cmn voice is missing.
    void connectEngine() override;
    void disconnectEngine() override;
    bool isConnected() const override { return m_connected; }
    void setRate(int rate) override;
    void speak(const QString &text) override;
    // 0 … 100 (100 normal): espeak-ng's amplitude.
    void setVolume(int volume);
    // Another of espeak-ng's voices by its language code ("cmn" by default).
    void setLanguage(const QString &language);

    // Output::Memory: the WAV bytes of the current (or last) utterance so far.
    const QByteArray &wav() const { return m_wav; }

    // The words per minute espeak-ng gets for a rate of −10 … 10 (80 … 450, 175 normal).
    static int wordsPerMinute(int rate);
    // The text espeak-ng reads: the language markup removed.
    static QString engineText(const QString &text);
    // The program run; tests point it elsewhere to see the failure path.
    static void setProgram(const QString &program);

private:
    void stopProcess();
    void finishStream(QProcess *process);

    Output m_output;
    bool m_connected = false;
    int m_rate = 0;
    int m_volume = 100;
    QString m_language = QStringLiteral("cmn");
    QPointer<QProcess> m_process;
    QByteArray m_wav;
    quint64 m_stream = 0; // the text being spoken; ends of older ones are dropped
};

} // namespace mirulan
