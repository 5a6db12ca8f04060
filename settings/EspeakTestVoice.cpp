/*
 * Implements the test voice on espeak-ng and lets a replaceable factory decide which voice
 * createTestVoice returns. The voice list comes from a separate espeak-ng process, while language,
 * rate, volume and speech are forwarded to m_voice.
 */
#include "EspeakTestVoice.h"

#include <QProcess>

namespace mirulan {

namespace {

TestVoiceFactory &factory()
{
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static TestVoiceFactory f;
    return f;
}

} // namespace

void setTestVoiceFactory(TestVoiceFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<TestVoice> createTestVoice()
{
    // An empty factory, which is the initial state, selects the espeak-ng voice.
    if (factory())
        return factory()();
    return std::make_unique<EspeakTestVoice>();
}

EspeakTestVoice::EspeakTestVoice(EspeakVoice::Output output) : m_voice(output)
{
}

QList<TestVoice::Installed> EspeakTestVoice::parseVoiceList(const QByteArray &listing)
{
    QList<Installed> voices;
    const QList<QByteArray> lines = listing.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) { // the first line names the columns
        // Pty Language Age/Gender VoiceName File Other-languages
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        // File is the fifth column and the other languages may be absent, so five fields are the
        // minimum. A blank last line gives one empty field and is skipped.
        if (fields.size() < 5)
            continue;
        const QString language = QString::fromUtf8(fields[1]);
        // The engine names its voices in English; the one the dialog shows, in Chinese.
        const QString description = language == kMandarinLanguage
            ? QStringLiteral("普通话")
            : QString::fromUtf8(fields[3]).replace(QLatin1Char('_'), QLatin1Char(' '));
        voices.append({language, description});
    }
    return voices;
}

QList<TestVoice::Installed> EspeakTestVoice::voices()
{
    QProcess list;
    list.start(QStringLiteral("espeak-ng"), {QStringLiteral("--voices")});
    // Blocks the caller for up to ten seconds. A program that cannot be started also returns
    // false, so both cases give an empty list.
    if (!list.waitForFinished(10000))
        return {};
    return parseVoiceList(list.readAllStandardOutput());
}

void EspeakTestVoice::selectVoice(const Installed &voice)
{
    m_voice.setLanguage(voice.language);
}

void EspeakTestVoice::setRate(int rate)
{
    m_voice.setRate(rate);
}

void EspeakTestVoice::setVolume(int volume)
{
    m_voice.setVolume(volume);
}

void EspeakTestVoice::speak(const QString &text)
{
    m_voice.speak(text);
}

} // namespace mirulan
