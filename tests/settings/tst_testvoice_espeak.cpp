/*
 * Checks the voice behind the settings dialog against the real eSpeak engine. One test asks the
 * engine for its voices and another parses a fixed listing, so the parser is tested apart from
 * what is installed. The last renders the same text with different settings and compares length
 * and loudness of the resulting WAV data.
 */
#include "../common/WavPeak.h"
#include "EspeakTestVoice.h"

#include <QSignalSpy>
#include <QTest>

using namespace mirulan;

namespace {

const QString kText = QStringLiteral("欢迎您使用Mirulan汉语电子字典。");

// What the real engine renders for the text with these settings.
QByteArray rendered(int rate, int volume)
{
    // Output goes to memory, so the sound can be fetched with wav().
    EspeakTestVoice voice(EspeakVoice::Output::Memory);
    voice.setRate(rate);
    voice.setVolume(volume);
    // Set up before speak(), so that an early end of the stream is not missed.
    QSignalSpy ended(&voice.engine(), &Voice::endStream);
    voice.speak(kText);
    if (!ended.wait(20000))
        return {};
    return voice.engine().wav();
}

} // namespace

class TestTestVoiceEspeak : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void voiceListHasMandarin();
    void parsesTheListing();
    void rateAndVolumeReachTheEngine();
};

void TestTestVoiceEspeak::voiceListHasMandarin()
{
    EspeakTestVoice voice;
    const QList<TestVoice::Installed> voices = voice.voices();
    QVERIFY(voices.size() > 10);
    QVERIFY(std::any_of(
        voices.begin(), voices.end(), [](const TestVoice::Installed &v) { return v.language == kMandarinLanguage; }));
}

void TestTestVoiceEspeak::parsesTheListing()
{
    // Three lines give two voices, as the header is none. The long name in the last line overruns
    // its column, so the fields cannot be cut at the header's offsets.
    const QByteArray listing
        = "Pty Language       Age/Gender VoiceName          File                 Other Languages\n"
          " 5  af              --/M      Afrikaans          gmw/af\n"
          " 5  cmn             --/M      Chinese_(Mandarin,_latin_as_English) sit/cmn              (zh-cmn 5)(zh 5)\n";
    const QList<TestVoice::Installed> voices = EspeakTestVoice::parseVoiceList(listing);
    QCOMPARE(voices.size(), 2);
    QCOMPARE(voices[0].description, QString("Afrikaans"));
    QCOMPARE(voices[1].language, QString("cmn"));
    // The voice the dialog shows is named in Chinese, not by the engine's English name.
    QCOMPARE(voices[1].description, QStringLiteral("普通话"));
}

void TestTestVoiceEspeak::rateAndVolumeReachTheEngine()
{
    const QByteArray normal = rendered(0, 100);
    const QByteArray fast = rendered(10, 100);
    const QByteArray quiet = rendered(0, 20);
    // 44 bytes are the plain WAV header; the 16000 after it are the half second the message speaks
    // of.
    QVERIFY2(normal.size() > 44 + 16000, "less than half a second of speech");
    QVERIFY2(test::wavPeak(normal) > 1000, "silent");
    // Faster speech is shorter: if normal had 100000 bytes, fast would have to stay under 75000.
    QVERIFY2(fast.size() < normal.size() * 3 / 4, qPrintable(QString("%1 vs %2").arg(fast.size()).arg(normal.size())));
    QVERIFY2(test::wavPeak(quiet) < test::wavPeak(normal) / 2,
        qPrintable(QString("%1 vs %2").arg(test::wavPeak(quiet)).arg(test::wavPeak(normal))));
}

// No window is needed, but the wait for the end of the stream needs the event loop of a core
// application.
QTEST_GUILESS_MAIN(TestTestVoiceEspeak)
#include "tst_testvoice_espeak.moc"
