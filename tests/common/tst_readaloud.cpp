/*
 * Checks the read-aloud button of the word, character and idiom panes against a fake voice that
 * logs its calls. A press takes the saved entry text of the pane's kind, fills in the current
 * input, adds the language markup and speaks it, or stops if speech is under way. The end of
 * speech arrives later through the event queue and resets the caption. The saved texts are global
 * and shared by the tests, so init clears those of the word and character panes before each run.
 */
#include "AppError.h"
#include "FakeVoice.h"
#include "ReadAloud.h"

#include <QSignalSpy>
#include <QTest>

using namespace mirulan;

namespace {
// Holds a ReadAloud with its fake voice and the input it reads. The callback keeps a pointer to
// this object and reads input when called, so a Machine must stay where it was built.
struct Machine {
    explicit Machine(PaneKind kind, QString input = {})
    {
        auto v = std::make_unique<test::FakeVoice>();
        // Taken before the move, after which v is null. ReadAloud owns the voice, so this pointer
        // is valid as long as readAloud lives.
        voice = v.get();
        readAloud = std::make_unique<ReadAloud>(kind, std::move(v), [this] { return this->input; });
        this->input = std::move(input);
    }
    test::FakeVoice *voice;
    std::unique_ptr<ReadAloud> readAloud;
    QString input;
};
} // namespace

class TestReadAloud : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        setSavedEntryText(PaneKind::Word, {});
        setSavedEntryText(PaneKind::Character, {});
    }
    void speechTextPerWindow_data();
    void speechTextPerWindow();
    void pressSpeaksAndEndResets();
    void pressWhileSpeakingStopsWithoutEnd();
    void beforeAnyEntryOnlyTheMarkup();
    void connectsAtCreation_data();
    void connectsAtCreation();
    void characterRateBeforeEachPress();
    void failedRateSpeaksNothing();
    void engineUnreachable();
};

void TestReadAloud::speechTextPerWindow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("spoken");
    const QString m = "<LANG LANGID=\"804\">";
    // ～ stands for the headword and is replaced by the input. ① to ⑥ become digits here while ⑦
    // stays; the character pane goes on to ⑨ and the idiom pane changes none.
    QTest::newRow("word: headword mark and ① to ⑥") << int(PaneKind::Word) << "①～国 ⑥～心 ⑦"
                                                    << "中" << m + "1中国 6中心 ⑦";
    QTest::newRow("word: the input even when another entry is shown")
        << int(PaneKind::Word) << "词语： 中国\r\n\r\n解释：～"
        << "长" << m + "词语： 中国\r\n\r\n解释：长";
    QTest::newRow("character: ① to ⑨") << int(PaneKind::Character) << "①～⑦⑨⑩"
                                       << "好" << m + "1好79⑩";
    QTest::newRow("idiom: numbers unchanged") << int(PaneKind::Idiom) << "①～"
                                              << "一心一意" << m + "①一心一意";
}

void TestReadAloud::speechTextPerWindow()
{
    QFETCH(int, kind);
    QFETCH(QString, entry);
    QFETCH(QString, input);
    QFETCH(QString, spoken);
    Machine m{PaneKind(kind), input};
    m.readAloud->setRate(0);
    // Saved after the object is built: the text is read at the press, not at creation.
    setSavedEntryText(PaneKind(kind), entry);
    m.readAloud->press();
    QCOMPARE(m.voice->speaking, spoken);
}

void TestReadAloud::pressSpeaksAndEndResets()
{
    Machine m(PaneKind::Word, "中");
    setSavedEntryText(PaneKind::Word, "中国");
    // Created before the first press so that it counts both changes, to 停止 and back to 朗读.
    QSignalSpy changed(m.readAloud.get(), &ReadAloud::captionChanged);
    QCOMPARE(m.readAloud->caption(), QString("朗读"));
    QCOMPARE(m.readAloud->captionColor(), QColor(Qt::black));
    m.readAloud->press();
    // A press drops the old connection and opens a new one before it speaks, even if there was
    // none yet.
    QCOMPARE(m.voice->log, QStringList({"disconnect", "connect", "speak <LANG LANGID=\"804\">中国"}));
    QCOMPARE(m.readAloud->caption(), QString("停止"));
    QCOMPARE(m.readAloud->captionColor(), QColor(Qt::red));
    m.voice->finishSpeaking();
    QCOMPARE(m.readAloud->caption(), QString("停止")); // the end comes through the event queue
    // Runs the event loop until the queued end has been handled.
    QTRY_COMPARE(m.readAloud->caption(), QString("朗读"));
    QCOMPARE(m.readAloud->captionColor(), QColor(Qt::black));
    QCOMPARE(changed.count(), 2);
}

void TestReadAloud::pressWhileSpeakingStopsWithoutEnd()
{
    Machine m(PaneKind::Word);
    setSavedEntryText(PaneKind::Word, "中国");
    m.readAloud->press();
    m.voice->finishSpeaking(); // an end already on its way when the user stops
    m.readAloud->press();
    QCOMPARE(m.readAloud->caption(), QString("朗读"));
    QVERIFY(m.voice->speaking.isEmpty());
    // Stopping ends with the disconnect: the word pane does not connect again until the next
    // press.
    QCOMPARE(m.voice->log.last(), QString("disconnect"));
    // The next press speaks again, and the stale end does not stop its caption.
    m.readAloud->press();
    // Delivers the end that was queued before the stop. It belongs to the first speech and must
    // not reset the caption of the second.
    QCoreApplication::processEvents();
    QCOMPARE(m.readAloud->caption(), QString("停止"));
}

void TestReadAloud::beforeAnyEntryOnlyTheMarkup()
{
    Machine m(PaneKind::Word);
    // init has emptied the saved text. The press still speaks, and the button goes through the
    // same two captions as with an entry.
    m.readAloud->press();
    QCOMPARE(m.voice->speaking, QString("<LANG LANGID=\"804\">"));
    QCOMPARE(m.readAloud->caption(), QString("停止"));
    m.voice->finishSpeaking();
    QTRY_COMPARE(m.readAloud->caption(), QString("朗读"));
}

void TestReadAloud::connectsAtCreation_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("word") << int(PaneKind::Word) << QStringList{"connect"};
    QTest::newRow("idiom") << int(PaneKind::Idiom) << QStringList{"connect"};
    // The exact log shows that setRate itself does not reach the voice, and that the rate is sent
    // at creation in the character pane but not in the other two.
    QTest::newRow("character, by setting the rate") << int(PaneKind::Character) << QStringList{"connect", "rate 4"};
}

void TestReadAloud::connectsAtCreation()
{
    QFETCH(int, kind);
    QFETCH(QStringList, log);
    Machine m{PaneKind(kind)};
    m.readAloud->setRate(4);
    m.readAloud->connectAtCreation();
    QCOMPARE(m.voice->log, log);
}

void TestReadAloud::characterRateBeforeEachPress()
{
    Machine m(PaneKind::Character, "好");
    m.readAloud->setRate(-3);
    m.readAloud->press();
    m.readAloud->press();
    // The second press stops the speech, yet the character pane connects and sends the rate for it
    // too; just the speak is missing. 好 is not spoken because the saved text is empty and has no ～
    // to replace.
    QCOMPARE(m.voice->log,
        QStringList(
            {"disconnect", "connect", "rate -3", "speak <LANG LANGID=\"804\">", "disconnect", "connect", "rate -3"}));
    QCOMPARE(m.readAloud->caption(), QString("朗读"));
}

void TestReadAloud::failedRateSpeaksNothing()
{
    // Speaking when setting the rate fails (the engine went away): the stop
    // still shows "朗读".
    Machine m(PaneKind::Character);
    m.readAloud->setRate(2);
    m.readAloud->press();
    // Set after the first press, so that speech is under way when the connection fails.
    m.voice->failConnect = true;
    // Caught by hand because the message is checked as well as the type.
    try {
        m.readAloud->press();
        QFAIL("no error");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), QString("speech engine not available"));
    }
    QVERIFY(m.voice->speaking.isEmpty());
    QCOMPARE(m.readAloud->caption(), QString("朗读"));
}

void TestReadAloud::engineUnreachable()
{
    Machine m(PaneKind::Word);
    m.voice->failConnect = true;
    QVERIFY_THROWS_EXCEPTION(AppError, m.readAloud->connectAtCreation());
    QVERIFY_THROWS_EXCEPTION(AppError, m.readAloud->press());
    // A press that fails must not leave the button at 停止, as nothing is being spoken.
    QCOMPARE(m.readAloud->caption(), QString("朗读"));
}

// Needs no GUI, but the application object it creates provides the event queue through which the
// end of speech is delivered.
QTEST_GUILESS_MAIN(TestReadAloud)
#include "tst_readaloud.moc"
