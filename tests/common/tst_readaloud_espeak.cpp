/*
 * Drives the speech voice from its pure conversions (rate to words per minute, markup to plain
 * text) up to whole texts run through the external engine. Voices built with Output::Memory gather
 * a WAV whose size and peak the tests measure, while a QSignalSpy on endStream tells when a text
 * is over. The engine's path is set through a static function and outlasts a single voice, so the
 * tests that change it set "espeak-ng" again at their end.
 */
#include "AppError.h"
#include "EspeakVoice.h"
#include "WavPeak.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace mirulan;

namespace {

const QString kEntry = QStringLiteral("<LANG LANGID=\"804\">词语： 中国\r\n\r\n解释：中华人民共和国的简称。");

// One markup prefix and twelve copies of a 20-character sentence, 240 characters to speak, so that
// stopCutsItShort can stop it while audio is still coming.
QString longText()
{
    QString text = kMandarinMarkup;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("中国是一个历史悠久的国家，人民勤劳勇敢。");
    return text;
}

} // namespace

class TestReadAloudEspeak : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rateMapping_data();
    void rateMapping();
    void markupIsNeverSpoken();
    void speaksAnEntryToTheEnd();
    void stopCutsItShort();
    void withoutASoundDeviceTheEndStillComes();
    void missingEngine();
    void engineGoneAfterConnecting();
};

void TestReadAloudEspeak::rateMapping_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("wpm");
    QTest::newRow("slowest") << -10 << 80;
    QTest::newRow("normal") << 0 << 175;
    QTest::newRow("fastest") << 10 << 450;
    QTest::newRow("beyond the range") << 30 << 450;
    // Between -10 and 0 the speed falls 95 words over ten steps, 9.5 a step: -2 gives 175 - 19 =
    // 156.
    QTest::newRow("step down") << -2 << 156;
}

void TestReadAloudEspeak::rateMapping()
{
    QFETCH(int, rate);
    QFETCH(int, wpm);
    QCOMPARE(EspeakVoice::wordsPerMinute(rate), wpm);
}

void TestReadAloudEspeak::markupIsNeverSpoken()
{
    QCOMPARE(EspeakVoice::engineText(kMandarinMarkup + "中国"), QString("中国"));
    QCOMPARE(EspeakVoice::engineText(kMandarinMarkup), QString());
}

void TestReadAloudEspeak::speaksAnEntryToTheEnd()
{
    EspeakVoice voice(EspeakVoice::Output::Memory);
    QSignalSpy ended(&voice, &Voice::endStream);
    voice.speak(kEntry);
    QVERIFY(ended.wait(20000));
    QCOMPARE(voice.wav().left(4), QByteArray("RIFF"));
    // A plain WAV header takes 44 bytes, so the samples alone must exceed 16000 bytes. Silence
    // would pass this too, hence the peak check after it.
    QVERIFY2(voice.wav().size() > 44 + 16000, "less than half a second of speech");
    QVERIFY(test::wavPeak(voice.wav()) > 1000);
    // Keeps the event loop running a little longer, so that a second endStream would be counted.
    QTest::qWait(200);
    QCOMPARE(ended.count(), 1); // exactly one end per text
}

void TestReadAloudEspeak::stopCutsItShort()
{
    EspeakVoice voice(EspeakVoice::Output::Memory);
    QSignalSpy ended(&voice, &Voice::endStream);
    voice.speak(longText());
    QVERIFY(ended.wait(60000));
    // The length of the uncut recording, against which the stopped one is measured.
    const qsizetype full = voice.wav().size();

    voice.speak(longText());
    // The stop must fall inside the text: it waits for audio beyond the 44 header bytes.
    QTRY_VERIFY_WITH_TIMEOUT(voice.wav().size() > 44, 20000);
    voice.disconnectEngine();
    const qsizetype cut = voice.wav().size();
    QTest::qWait(500);
    QCOMPARE(ended.count(), 1); // none for the stopped text
    QVERIFY2(cut < full, qPrintable(QString("%1 of %2 bytes").arg(cut).arg(full)));
    QCOMPARE(voice.wav().size(), cut); // nothing more arrives
    QVERIFY(!voice.isConnected());
}

void TestReadAloudEspeak::withoutASoundDeviceTheEndStillComes()
{
    // Uses the default output instead of Memory. The test does not take a device away itself; it
    // asks for exactly one endStream whatever the machine offers.
    EspeakVoice voice;
    QSignalSpy ended(&voice, &Voice::endStream);
    voice.connectEngine();
    voice.setRate(5);
    voice.speak(kMandarinMarkup + "你好");
    QVERIFY(ended.wait(20000));
    QCOMPARE(ended.count(), 1);
}

void TestReadAloudEspeak::missingEngine()
{
    EspeakVoice::setProgram("/nonexistent/espeak-ng");
    EspeakVoice voice;
    try {
        voice.connectEngine();
        QFAIL("connected without an engine");
    } catch (const AppError &e) {
        QCOMPARE(e.message(),
            QStringLiteral(
                "不能朗读：语音引擎 /nonexistent/espeak-ng 不能运行。请重新安装软件包 espeak-ng 和 espeak-ng-data。"));
    }
    QVERIFY(!voice.isConnected());
    EspeakVoice::setProgram("espeak-ng");
    // The same voice must connect after its failed attempt, once the path is right again.
    voice.connectEngine();
    QVERIFY(voice.isConnected());
}

void TestReadAloudEspeak::engineGoneAfterConnecting()
{
    // A stand-in engine that has the voice, then disappears before it speaks.
    QTemporaryDir dir;
    const QString program = dir.filePath("espeak-ng");
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho 'Pty Language Age/Gender VoiceName File Other Languages'\necho ' 5  cmn --/M Chinese "
                 "sit/cmn'\n");
    script.close();
    // Without the execute permission the script could not be started as a program.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EspeakVoice::setProgram(program);
    EspeakVoice voice;
    voice.connectEngine();
    QVERIFY(script.remove());
    QSignalSpy ended(&voice, &Voice::endStream);
    voice.speak(kEntry);
    // The failure has to arrive through the event loop, so a caller's code after speak() runs
    // before its endStream handler.
    QCOMPARE(ended.count(), 0); // never from inside speak()
    QTRY_COMPARE(ended.count(), 1);
    QTest::qWait(100);
    QCOMPARE(ended.count(), 1);
    EspeakVoice::setProgram("espeak-ng");
}

QTEST_GUILESS_MAIN(TestReadAloudEspeak)
#include "tst_readaloud_espeak.moc"
