/*
 * Runs the full-text search, both as a bare FullTextScan and through FullTextWindow, over a
 * generated dictionary and compares the outcome with a plain loop over the same rows. headwordOf
 * and explanationOf feed both data.db and the expected lists from walked(), so the two cannot
 * drift apart. Words and state changes arrive through the event loop, which is why most results
 * are awaited with QTRY macros. Tests that act in the middle of a scan hold it with a ScanGate and
 * must arrange its release before the action that ends or replaces the scan. Memory exhaustion is
 * tried in a forked child, whose exit status carries the verdict.
 */
#include "Database.h"
#include "DatabaseWriter.h"
#include "FullTextScan.h"
#include "FullTextWindow.h"
#include "Guard.h"
#include "RecordingHelp.h"
#include "TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QSemaphore>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mirulan;
using mirulan::test::ProgramDirFixture;
using mirulan::test::RecordingMessages;
using mirulan::ui::FullTextWindow;

namespace {

// The other numbers here lean on this one: row 2500 has to exist, and the smallest share the
// window offers, a third or 1000 rows, has to pass the 512 rows at which ScanGate holds a scan.
constexpr int kRows = 3000;

// Row i: 词i, with 比喻 in every fifth row; 重复 stored twice, both matching.
QString headwordOf(int i)
{
    return i == 7 || i == 2500 ? QStringLiteral("重复") : QStringLiteral("词%1").arg(i);
}
// Rows 2, 7, 12 up to 2997 make 600 matches for 比喻. Row 2500 leaves remainder 0 and is let in by
// name, so that the second 重复 matches too: 601 in the whole table.
QString explanationOf(int i)
{
    QString text = QStringLiteral("第%1条。").arg(i);
    if (i % 5 == 2 || i == 2500)
        text += QStringLiteral("多用于比喻，也作比喻义。");
    return text;
}

// The expected list for a scan of the first rows, in row order and with repeats kept. Comparing
// with it also checks that several scanning threads give their words in table order. A count
// beyond the table is cut to kRows.
QStringList walked(const QString &needle, int rows)
{
    QStringList words;
    for (int i = 0; i < std::min(rows, kRows); ++i)
        if (explanationOf(i).contains(needle))
            words << headwordOf(i);
    return words;
}

// Holds a scan on its scanning thread once it has tested a second stretch of
// rows (so that the first one's words have arrived), until release().
class ScanGate {
public:
    // The function captures this gate, so the gate must live as long as a scan may still call it.
    // The exchange lets just the first call at 512 rows or more wait; later calls, including those
    // of a following search, run straight through. The wait gives up after 10 seconds, so a test
    // that forgets the release ends instead of hanging.
    std::function<void(qint64)> observer()
    {
        return [this](qint64 rows) {
            if (rows >= 512 && !m_held.exchange(true))
                m_gate.tryAcquire(1, 10000);
        };
    }
    // Lets the held scan go on after ms, from another thread, while the
    // user-interface thread waits for the scan to end.
    void releaseAfter(int ms)
    {
        // Call this once for a gate: assigning to a thread that is still joinable ends the
        // process.
        m_releaser = std::thread([this, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            m_gate.release();
        });
    }
    // Turns true just before the wait begins and stays true after the release, so it tells that
    // the gate was reached, not that the scan is waiting now.
    bool held() const { return m_held; }
    // The releasing thread uses m_gate, so it is joined before the members go; destroying a
    // joinable std::thread would also end the process.
    ~ScanGate()
    {
        if (m_releaser.joinable())
            m_releaser.join();
    }

private:
    QSemaphore m_gate;
    // Set on the scanning thread and read on the user-interface thread, hence atomic.
    std::atomic<bool> m_held = false;
    std::thread m_releaser;
};

QStringList listed(const QListView *list)
{
    QStringList words;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        words << list->model()->index(i, 0).data().toString();
    return words;
}

} // namespace

// The tests share data.db, which is written once and then just read; each makes its own window or
// scan, so their order does not matter.
class TestFullTextWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramDirFixture> m_dir;

    // Return starts the search before this comes back, so callers can check the row limit or the
    // cleared entry at once.
    void type(FullTextWindow &w, const QString &text)
    {
        w.searchEdit->setText(text);
        QTest::keyClick(w.searchEdit, Qt::Key_Return);
    }
    // A scan on one thread, held by the gate once its first words are listed.
    void startHeldScan(FullTextWindow &w, ScanGate &gate, const QString &needle)
    {
        // With more threads the gate would hold one of them while the others went on to the end.
        w.scan().setThreadCount(1);
        w.scan().setRowObserver(gate.observer());
        type(w, needle);
        // The wait runs the event loop, without which the first words would not reach the list.
        // Both conditions are needed: the gate proves the scan is unfinished, the row count that
        // there is something to keep or replace.
        QTRY_VERIFY(gate.held() && w.wordList->model()->rowCount() > 0);
    }
    // isVisible() is true only when the window itself is shown, so a test calls show() before
    // asking this or finishedShown().
    static bool idleShown(const FullTextWindow &w)
    {
        return w.noticeLabel->isVisible() && w.progressBar->isHidden() && w.stop->isHidden();
    }
    static bool finishedShown(const FullTextWindow &w)
    {
        return w.noticeLabel->isHidden() && w.progressBar->isVisible() && w.stop->isVisible();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_dir = std::make_unique<ProgramDirFixture>();
        data::DatabaseWriter writer(m_dir->path() + QStringLiteral("data.db"), databasePassword());
        for (int i = 0; i < kRows; ++i)
            writer.addCi(headwordOf(i), explanationOf(i));
        writer.finish();
    }
    void cleanupTestCase() { m_dir.reset(); }

    // A table longer than the limit: exactly the first limit rows, then the
    // idle display.  A shorter one: every row, and the finished display.
    void limit_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<qint64>("limit");
        // One thread and several must give the same list in the same order.
        for (const int threads : {1, 4}) {
            const QByteArray t = QByteArray::number(threads) + " threads, ";
            // Rows 0 to 1000 are scanned, which gives 200 matches, the last of them row 997.
            QTest::newRow(t + "limit inside the table") << threads << qint64(1001);
            // Row 0 does not match, so the expected list is empty, yet the scan must still end as
            // Idle.
            QTest::newRow(t + "limit of one row") << threads << qint64(1);
            // The boundary: a limit equal to the table counts as running out of rows, so Finished
            // is expected, not Idle.
            QTest::newRow(t + "limit exactly the table") << threads << qint64(kRows);
            QTest::newRow(t + "limit beyond the table") << threads << qint64(340000);
        }
    }
    void limit()
    {
        QFETCH(int, threads);
        QFETCH(qint64, limit);
        FullTextScan scan;
        scan.setThreadCount(threads);
        QList<FullTextScan::State> ends;
        connect(&scan, &FullTextScan::ended, this, [&ends](FullTextScan::State s) { ends << s; });
        // No real report is negative, so -1 left over would show that no progress was told.
        qint64 lastProgress = -1;
        connect(&scan, &FullTextScan::progressed, this, [&lastProgress](qint64 rows) { lastProgress = rows; });
        scan.start(QStringLiteral("比喻"), limit);
        // Holds even for a limit of one row, since the end is told later, through the event loop.
        QCOMPARE(scan.state(), FullTextScan::State::Scanning);
        QTRY_COMPARE(ends.size(), 1);
        const bool shorter = limit >= kRows;
        QCOMPARE(ends[0], shorter ? FullTextScan::State::Finished : FullTextScan::State::Idle);
        // The smaller number is taken before the cast, so 340000 becomes 3000 and the expected
        // list covers the whole table.
        QCOMPARE(scan.words(), walked(QStringLiteral("比喻"), int(std::min<qint64>(limit, kRows))));
        if (shorter)
            QCOMPARE(lastProgress, limit); // the bar ends full
    }

    void radioButtonsChooseTheLimit_data()
    {
        // These are object names, looked up with findChild; a name that matches no radio button
        // gives a null pointer.
        QTest::addColumn<QString>("button");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("1/3 数据") << "firstThirdButton" << qint64(kRows / 3);
        QTest::newRow("2/3 数据") << "twoThirdsButton" << qint64(kRows * 2 / 3);
        QTest::newRow("全部数据") << "allDataButton" << qint64(kRows);
    }
    void radioButtonsChooseTheLimit()
    {
        QFETCH(QString, button);
        QFETCH(qint64, limit);
        FullTextWindow w;
        w.show();
        QVERIFY(w.firstThirdButton->isChecked());
        w.findChild<QRadioButton *>(button)->click();
        type(w, QStringLiteral("比喻"));
        // The window turns the chosen share into rows of this table: 1000, 2000 or 3000, with 200,
        // 400 and 601 matches for 比喻.
        QCOMPARE(w.scan().rowLimit(), limit);
        QCOMPARE(w.progressBar->maximum(), int(limit));
        QTRY_VERIFY(w.scan().state() != FullTextScan::State::Scanning);
        // Shares of the table: a part of it ends at its limit, the whole of
        // it runs out of rows with the bar full.
        if (limit < kRows) {
            QVERIFY(idleShown(w));
        } else {
            QVERIFY(finishedShown(w));
            QCOMPARE(w.progressBar->value(), int(limit));
        }
        QCOMPARE(listed(w.wordList), walked(QStringLiteral("比喻"), int(limit)));
    }

    void wordStoredTwiceIsListedTwice()
    {
        FullTextWindow w;
        // The second 重复 is row 2500, beyond both smaller shares, so the whole table must be
        // chosen.
        w.allDataButton->click(); // 全部数据: the whole fixture
        w.show();
        type(w, QStringLiteral("也作比喻义"));
        QTRY_VERIFY(w.scan().state() == FullTextScan::State::Finished);
        QCOMPARE(listed(w.wordList).count(QStringLiteral("重复")), 2);
        QCOMPARE(listed(w.wordList), walked(QStringLiteral("也作比喻义"), kRows));
    }

    void stopKeepsWhatWasFound()
    {
        FullTextWindow w;
        w.show();
        ScanGate gate;
        startHeldScan(w, gate, QStringLiteral("比喻"));
        const QStringList before = listed(w.wordList);
        // Comes before the click, because stopping waits for the scanning thread, which is still
        // held at the gate.
        gate.releaseAfter(50);
        w.stop->click();
        QCOMPARE(w.scan().state(), FullTextScan::State::Idle);
        QVERIFY(idleShown(w));
        // Runs the event loop, so that words still queued from the stopped scan would show up in
        // the list.
        QTest::qWait(100);
        QCOMPARE(listed(w.wordList), before); // nothing of the stopped scan came afterwards
        const QStringList all = walked(QStringLiteral("比喻"), kRows);
        QVERIFY(before.size() < all.size());
        // What was kept is an unbroken beginning of the full result, with no gap or reordering.
        QCOMPARE(before, all.mid(0, before.size()));
    }

    void newSearchDuringAScanRestarts()
    {
        FullTextWindow w;
        w.allDataButton->click(); // 全部数据: the whole fixture
        w.show();
        ScanGate gate;
        startHeldScan(w, gate, QStringLiteral("比喻"));
        gate.releaseAfter(50);
        // The new text matches rows 12, 120 to 129 and 1200 to 1299, 111 in all. A word left from
        // the search for 比喻 would break the exact comparison below.
        type(w, QStringLiteral("第12"));
        QTRY_VERIFY(w.scan().state() == FullTextScan::State::Finished);
        QTest::qWait(50);
        QCOMPARE(listed(w.wordList), walked(QStringLiteral("第12"), kRows));
        QVERIFY(finishedShown(w));
    }

    void closeDuringAScan()
    {
        // On the heap, since WA_DeleteOnClose deletes the window; the QPointer turns null when
        // that happens.
        QPointer<FullTextWindow> w = new FullTextWindow;
        w->setAttribute(Qt::WA_DeleteOnClose); // as the directory opens it
        w->show();
        ScanGate gate;
        startHeldScan(*w, gate, QStringLiteral("比喻"));
        gate.releaseAfter(50);
        w->closeToolButton->click();
        // Closing only posts the deletion, and it is carried out here, without waiting for the
        // event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        QTest::qWait(100); // nothing arrives for the window that is gone
    }

    // The first occurrence of the text now in the input, in red, the caret at
    // its start; a text the explanation lacks colours nothing.
    void resultClickColoursTheFirstOccurrence_data()
    {
        QTest::addColumn<QString>("inputAtClick");
        QTest::addColumn<int>("redAt");
        // Counted from 0 in 第2条。多用于比喻，也作比喻义。 the first 比喻 begins at 7 and the second at 12; 用于
        // begins at 5.
        QTest::newRow("text searched") << QStringLiteral("比喻") << 7;
        QTest::newRow("input changed, text present") << QStringLiteral("用于") << 5;
        QTest::newRow("input changed, text absent") << QStringLiteral("无此文字") << -1;
        QTest::newRow("input emptied") << QString() << -1;
    }
    void resultClickColoursTheFirstOccurrence()
    {
        QFETCH(QString, inputAtClick);
        QFETCH(int, redAt);
        FullTextWindow w;
        w.allDataButton->click(); // 全部数据: the whole fixture
        w.show();
        type(w, QStringLiteral("比喻"));
        QTRY_VERIFY(w.scan().state() == FullTextScan::State::Finished);
        // Changes the input without Return, so the list of the earlier search stays and the click
        // works with the new text.
        w.searchEdit->setText(inputAtClick);
        const QModelIndex first = w.wordList->model()->index(0, 0); // 词2: "第2条。多用于比喻，也作比喻义。"
        QCOMPARE(first.data().toString(), QStringLiteral("词2"));
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the list itself.
        QTest::mouseClick(w.wordList->viewport(), Qt::LeftButton, {}, w.wordList->visualRect(first).center());
        QCOMPARE(w.explanationView->toPlainText(), explanationOf(2));
        QTextCursor probe(w.explanationView->document());
        QList<int> red;
        for (int i = 0; i < w.explanationView->toPlainText().size(); ++i) {
            // charFormat() describes the character before the cursor, so position i + 1 reads
            // character i.
            probe.setPosition(i + 1);
            if (probe.charFormat().foreground().color() == QColor(Qt::red))
                red << i;
        }
        if (redAt < 0) {
            QVERIFY(red.isEmpty());
            return;
        }
        // For 比喻 this is 7 and 8; colour on the second occurrence would add 12 and 13.
        QList<int> expected;
        for (int i = 0; i < inputAtClick.size(); ++i)
            expected << redAt + i;
        QCOMPARE(red, expected); // the first occurrence only
        QCOMPARE(w.explanationView->textCursor().position(), redAt);
        QVERIFY(!w.explanationView->textCursor().hasSelection());
    }

    // The notice, and the count of the words found as they come.
    void noticeAndCount()
    {
        FullTextWindow w;
        w.allDataButton->click(); // 全部数据: the whole fixture
        w.show();
        QCOMPARE(w.noticeLabel->text(), QStringLiteral("因加密的原因,全文检索速度较慢,请稍候!"));
        QVERIFY(w.count->text().isEmpty());
        // The count lies beside the controls, never over one.
        for (QWidget *control : std::initializer_list<QWidget *>{w.search, w.searchEdit, w.wordList, w.closeToolButton})
            QVERIFY(!w.count->geometry().intersects(control->geometry()));
        type(w, QStringLiteral("比喻"));
        QTRY_VERIFY(w.scan().state() == FullTextScan::State::Finished);
        const qsizetype found = walked(QStringLiteral("比喻"), kRows).size();
        QCOMPARE(w.count->text(), QStringLiteral("词语数：%1").arg(found));
        // The same 601 rows match this text too, so a count carried over from the first search
        // would show as 1202.
        type(w, QStringLiteral("也作比喻义"));
        QTRY_VERIFY(w.scan().state() == FullTextScan::State::Finished);
        QCOMPARE(w.count->text(), QStringLiteral("词语数：%1").arg(walked(QStringLiteral("也作比喻义"), kRows).size()));
        type(w, QStringLiteral("无此文字"));
        QTRY_VERIFY(w.scan().state() == FullTextScan::State::Finished);
        // A search that finds nothing says 0, unlike the empty label before the first search.
        QCOMPARE(w.count->text(), QStringLiteral("词语数：0"));
    }

    // The entry shown belongs to the list a new search replaces.
    void newSearchClearsTheEntry()
    {
        FullTextWindow w;
        w.allDataButton->click(); // 全部数据: the whole fixture
        w.show();
        type(w, QStringLiteral("比喻"));
        QTRY_VERIFY(w.scan().state() == FullTextScan::State::Finished);
        const QModelIndex first = w.wordList->model()->index(0, 0);
        QTest::mouseClick(w.wordList->viewport(), Qt::LeftButton, {}, w.wordList->visualRect(first).center());
        QCOMPARE(w.explanationView->toPlainText(), explanationOf(2));
        type(w, QStringLiteral("第12"));
        // Checked with no wait: the entry goes when the search starts, not when its first word
        // arrives.
        QVERIFY(w.explanationView->toPlainText().isEmpty());
    }

    void f1WithTheFocusInTheList()
    {
        test::RecordingHelp help;
        FullTextWindow w;
        w.show();
        w.wordList->setFocus();
        QTest::keyClick(w.wordList, Qt::Key_F1);
        QCOMPARE(help.addresses, QStringList{m_dir->path() + QStringLiteral("help.chm::/全文检索.htm")});
        QCOMPARE(help.owners.value(0), &w);
    }

    void emptyInputIsRefused()
    {
        RecordingMessages messages;
        FullTextWindow w;
        w.show();
        type(w, QString());
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].text, QStringLiteral("请输入要查询的内容!"));
        QCOMPARE(messages.messages[0].title, QStringLiteral("提示"));
        QCOMPARE(messages.messages[0].icon, MessageIcon::Information);
        // The refusal comes before a scan is started, so the state is still the one the window
        // opened with.
        QCOMPARE(w.scan().state(), FullTextScan::State::Idle);
        QVERIFY(idleShown(w));
    }

    // With the address space used up no scanning thread can be had: the
    // search says that memory ran out and ends, never left shown running.
    void noThreadForTheScanIsSaid()
    {
        FullTextScan scan(m_dir->path() + QStringLiteral("data.db"));
        // The limit on address space cannot harm the test program when a child takes it. The child
        // reports by exit status and leaves with _exit, so it does not return into the test
        // runner.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            QStringList failures;
            QList<FullTextScan::State> ends;
            connect(&scan, &FullTextScan::failed, this, [&failures](const QString &m) { failures << m; });
            connect(&scan, &FullTextScan::ended, this, [&ends](FullTextScan::State s) { ends << s; });
            // Threads that hold every stack the process keeps for reuse, so
            // that the scan's thread needs a fresh one.
            std::promise<void> release;
            // The holders must be running before the address space is measured, so that their
            // stacks count as in use.
            std::shared_future<void> released = release.get_future().share();
            std::vector<std::thread> holders;
            holders.reserve(64);
            for (int i = 0; i < 64; ++i)
                holders.emplace_back([released] { released.wait(); });
            QFile statm(QStringLiteral("/proc/self/statm"));
            statm.open(QIODevice::ReadOnly);
            const rlim_t inUse
                = rlim_t(statm.readAll().split(' ').constFirst().toULongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
            // Filled by getrlimit first, so that the hard limit is passed back unchanged and just
            // the soft one is lowered.
            rlimit limit{};
            ::getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = inUse + (2 << 20); // less than a thread's stack
            ::setrlimit(RLIMIT_AS, &limit);
            try {
                scan.start(QStringLiteral("比喻"), 100);
            } catch (...) {
                ::_exit(3);
            }
            // Not before start() has returned: a holder that ended earlier could leave its stack
            // for the scan's thread. No event loop runs in the child, so the failure and the end
            // must both be told within start().
            release.set_value();
            for (std::thread &holder : holders)
                holder.join();
            const bool said = failures
                == QStringList{QStringLiteral("内存不足，无法完成这项操作。请关闭一些窗口或其他程序后再试。")};
            ::_exit(
                said && ends == QList{FullTextScan::State::Idle} && scan.state() == FullTextScan::State::Idle ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // False when a signal ended the child, so a crash is told apart from exit 1, a wrong
        // message or state, and exit 3, an exception out of start().
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    void databaseFailureIsReported()
    {
        RecordingMessages messages;
        // No file of this name is written to the fixture's directory, so the scan starts and then
        // fails to open its database.
        FullTextScan scan(m_dir->path() + QStringLiteral("missing.db"));
        QStringList failures;
        connect(&scan, &FullTextScan::failed, this, [&failures](const QString &m) { failures << m; });
        scan.start(QStringLiteral("比喻"), 100);
        QTRY_COMPARE(failures.size(), 1);
        QVERIFY(!failures[0].isEmpty());
        // Here the thread did start, and the scan ends as Finished; without a thread it ends as
        // Idle.
        QCOMPARE(scan.state(), FullTextScan::State::Finished);
    }
};

// Makes a full widget application, which the windows need. The include after it brings in the
// generated code for a Q_OBJECT class defined in a source file.
QTEST_MAIN(TestFullTextWindow)
#include "tst_fulltextwindow.moc"
