// From the launcher's 查义 to the full-text window: a search over the whole
// table, a click on a found word and its red occurrence, and 中止, on the
// real program and its built data.
#include "Database.h"
#include "E2eDriver.h"
#include "ExplanationScan.h"

#include <QDir>
#include <QImage>
#include <QtTest>

using namespace mirulan::e2e;

namespace {

const QString kFullText = QStringLiteral("全文检索");

// Places on the window, relative to its top-left corner.
const QPoint kInput(200, 59);
const QPoint kAllData(60, 163); // 全部数据
const QRect kAllDataMark(44, 162, 20, 26);
const QRect kSearchButton(350, 44, 32, 30); // raised under the mouse
const QRect kList(342, 100, 328, 384);
const QPoint kFirstWord(360, 108);
const QRect kPane(28, 302, 270, 182);
const QPoint kStop(281, 246);
const QRect kNotice(30, 230, 280, 32); // the notice, or the progress bar and 中止 in its place
const QRect kBar(30, 234, 216, 24);
const int kWholeScanTimeoutMs = 60000;
// The first column of the list: its rows are one word each, whatever the
// columns' length (a horizontal scroll bar takes a row off each).
const int kRowHeight = 17;
const int kColumnRows = 21;
QRect listCell(int row)
{
    return QRect(kList.left(), kList.top() + kRowHeight * row, 108, kRowHeight);
}

int redPixels(const QImage &image, const QRect &rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom() && y < image.height(); ++y)
        for (int x = rect.left(); x <= rect.right() && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 170 && c.green() < 90 && c.blue() < 90;
        }
    return n;
}

// The bar is full: the search ran out of rows before its limit.
bool barFull(const QImage &image)
{
    const auto filled = [&](int x) { return image.pixelColor(x, kBar.center().y()).hsvSaturation() > 80; };
    return filled(kBar.left() + 4) && filled(kBar.right() - 4);
}

// Words shown in the list's first column of a stopped search that begin the
// whole answer shown in full: the count, or -1 where one differs from the
// whole answer's or follows an empty row.
int shownPrefix(const QImage &stopped, const QImage &whole)
{
    int shown = 0;
    while (shown < kColumnRows && darkPixels(stopped, listCell(shown)) > 0) {
        if (stopped.copy(listCell(shown)) != whole.copy(listCell(shown)))
            return -1;
        ++shown;
    }
    if (shown < kColumnRows) {
        QRect rest = kList;
        rest.setTop(listCell(shown).top());
        if (darkPixels(stopped, rest) > 0 || darkPixels(stopped, kList.adjusted(listCell(0).width(), 0, 0, 0)) > 0)
            return -1;
    }
    return shown;
}

} // namespace
class TestFullTextLookup : public QObject {
    Q_OBJECT

    QString m_shots;

    QImage shot(const QString &window, const QString &name) { return windowShot(m_shots, window, name); }

private Q_SLOTS:
    void initTestCase()
    {
        m_shots = shotsDir(QStringLiteral("fulltext"));
        if (!QFile::exists(QStringLiteral(MIRULAN_PROGRAM_DIR "/data.db")))
            QSKIP("the program directory holds no built data");
        if (QFile::exists(QStringLiteral(MIRULAN_PROGRAM_DIR "/data/reduced-dictionary.txt")))
            QSKIP("the program directory holds the smaller dictionary (精简词库), built without the source data");
    }

    void searchClickAndStop()
    {
        // What the whole table holds, by a plain walk over it.
        const QString db = QStringLiteral(MIRULAN_PROGRAM_DIR "/data.db");
        qsizetype expected = 0;
        {
            mirulan::DictQuery all(mirulan::Table::Ci, db);
            for (all.openAll(); !all.eof(); all.next())
                expected
                    += mirulan::DecodeJieshi(mirulan::Table::Ci, all.view(QStringLiteral("jieshi"))).contains(u"比喻");
        }
        mirulan::ExplanationScan scan(mirulan::Table::Ci, db);
        QCOMPARE(scan.find(QStringLiteral("比喻")).size(), expected);
        qInfo("比喻 in %lld explanations", qlonglong(expected));
        // The second search is told from the first by its first word.
        QVERIFY(scan.find(QStringLiteral("的")).value(0) != scan.find(QStringLiteral("比喻")).value(0));

        Session session;
        Program program(
            QStringLiteral(MIRULAN_PROGRAM_DIR), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        const QString main = startToLauncher(program, m_shots);
        QVERIFY2(!main.isEmpty(), "no launcher window");
        const QString window
            = openFromLauncher(program, main, LauncherLabel::FullText, kFullText, m_shots, QStringLiteral("0-window"));
        QVERIFY2(!window.isEmpty(), "查义 opened no full-text window");
        QCOMPARE(windowGeometry(window).size(), QSize(695, 504));
        const QImage fresh = shot(window, QStringLiteral("0-fresh"));

        QVERIFY(clickAt(window, kAllData.x(), kAllData.y()));
        QVERIFY2(
            waitForShot(m_shots, window, QStringLiteral("0-all-data"),
                [&](const QImage &image) {
                    return image.copy(kAllDataMark) != fresh.copy(kAllDataMark);
                }).copy(kAllDataMark)
                != fresh.copy(kAllDataMark),
            "全部数据 not chosen");
        QVERIFY(typeInto(window, kInput, QStringLiteral("比喻")));
        QVERIFY(pressKeys(window, {QStringLiteral("Return")}));
        const QImage found = waitForShot(m_shots, window, QStringLiteral("1-found"),
            [](const QImage &image) { return darkPixels(image, kList) > 500; });
        QVERIFY2(darkPixels(found, kList) > 500, "the list shows no words");

        QVERIFY(clickAt(window, kFirstWord.x(), kFirstWord.y()));
        const QImage shown = waitForShot(m_shots, window, QStringLiteral("2-explanation"),
            [](const QImage &image) { return darkPixels(image, kPane) > 100 && redPixels(image, kPane) > 20; });
        QVERIFY2(darkPixels(shown, kPane) > 100, "no explanation in the pane");
        QVERIFY2(redPixels(shown, kPane) > 20, "no red occurrence in the pane");

        // A common text searched to its end: the whole answer, and the
        // window as a search that ends by itself leaves it (the notice back
        // at the row limit, the bar full where the table ran out first).
        // The list holds the new answer once its first row shows a word that
        // is neither the first search's (selected or not) nor highlighted; the
        // search has ended once the notice or the full bar shows with it, and
        // the list has been laid out once the window holds still.
        const auto noticeBack = [&](const QImage &image) { return image.copy(kNotice) == fresh.copy(kNotice); };
        QVERIFY(typeInto(window, kInput, QStringLiteral("的")));
        const QImage firstAnswer = shot(window, QStringLiteral("3-before"));
        const auto newAnswerShown = [&](const QImage &image) {
            const QRect first = listCell(0);
            return darkPixels(image, first) > 0 && highlightPixels(image, first) == 0
                && image.copy(first) != found.copy(first) && image.copy(first) != firstAnswer.copy(first);
        };
        QVERIFY(pressKeys(window, {QStringLiteral("Return")}));
        const QImage whole = waitForStill(
            m_shots, window, QStringLiteral("3-whole"),
            [&](const QImage &image) { return newAnswerShown(image) && (noticeBack(image) || barFull(image)); },
            kWholeScanTimeoutMs);
        QVERIFY2(newAnswerShown(whole), "the list does not show the words of 的");
        QVERIFY2(noticeBack(whole) || barFull(whole), "the search did not end");
        QVERIFY2(darkPixels(whole, kList) > 500, "the list shows no words");

        // The same search and 中止 at once.  On a fast machine the whole
        // table is scanned before the click arrives; on a slow one 中止 ends
        // the scan and keeps what it found so far: words that begin the
        // whole answer, in its order, with the notice back in the bar's place.
        QVERIFY(pressKeys(window, {QStringLiteral("Return")}));
        QVERIFY(clickAt(window, kStop.x(), kStop.y()));
        // The mouse on to the search button, which rises under it once the
        // window has dealt with all that came before.
        QVERIFY(runTool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                QString::number(kSearchButton.center().x()), QString::number(kSearchButton.center().y())})
                    .ok());
        const auto endedWhole = [&](const QImage &image) {
            return image.copy(kNotice) == whole.copy(kNotice) && image.copy(kList) == whole.copy(kList);
        };
        const QImage stopped = waitForStill(m_shots, window, QStringLiteral("4-stopped"), [&](const QImage &image) {
            return image.copy(kSearchButton) != whole.copy(kSearchButton) && (noticeBack(image) || endedWhole(image));
        });
        QVERIFY2(stopped.copy(kSearchButton) != whole.copy(kSearchButton), "the window did not take the mouse");
        QVERIFY2(noticeBack(stopped) || endedWhole(stopped), "中止 left neither the notice nor the ended search");
        const int prefix = shownPrefix(stopped, whole);
        qInfo("中止 kept %d of the whole answer's first %d words%s", prefix, kColumnRows,
            endedWhole(stopped) ? " (the search may have ended first)" : "");
        QVERIFY2(prefix >= 0, "the list after 中止 does not begin the whole answer");
        QVERIFY(program.isRunning());
        QVERIFY(!waitForTitled(program.pid(), kFullText, 2000).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFullTextLookup)
#include "tst_fulltextlookup.moc"
