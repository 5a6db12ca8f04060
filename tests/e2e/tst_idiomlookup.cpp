// From the launcher to the idiom window and its advanced search, and from the
// character window's 相关成语: the real program on a small dictionary of its
// own, so that the test knows what each list must hold.
#include "Database.h"
#include "DatabaseWriter.h"
#include "E2eDriver.h"
#include "Gbk.h"
#include "ListFile.h"

#include <QDir>
#include <QImage>
#include <QtTest>

using namespace mirulan;
using namespace mirulan::e2e;

namespace {

const QString kMain = QStringLiteral("Mirulan汉语电子字典");
const QString kIdiom = QStringLiteral("成语查询");
const QString kAdvanced = QStringLiteral("高级搜索");
const QString kCharacter = QStringLiteral("单字查询");

// Places on the idiom window, relative to its top-left corner.
const QPoint kInput(220, 59);
const QRect kList(28, 150, 394, 304);
const QPoint kFirstIdiom(28 + 45, 150 + 10);
const QRect kCount(90, 470, 120, 24);
const QRect kPane(448, 58, 205, 392);
const QPoint kAdvancedButton(385, 483);

// On the advanced search window.
const QPoint kAabb(74, 46);
const QPoint kStartField(88, 118);
const QPoint kConditionRange(86, 220);
const QPoint kSearch(173, 277);

// On the character window.
const QPoint kCharacterInput(117, 64);
const QPoint kRelatedIdioms(91, 282);

// Row r of the first column of the idiom window's list.
QRect listRow(int r)
{
    return QRect(kList.left(), kList.top() + 20 * r + 3, 120, 14);
}

// The labels down the launcher picture (800 × 600, centred in the window): 单字 is 0, 成语 2.
QPoint launcherLabel(const QRect &mainWindow, int index)
{
    return {(mainWindow.width() - 800) / 2 + 48 + 75, (mainWindow.height() - 600) / 2 + 170 + 66 * index + 26};
}

// The launcher is the big window whose title begins with the application title.
QString waitForLauncher(qint64 pid)
{
    QString main;
    waitUntil([&] {
        const ToolResult r = runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                 QStringLiteral("--pid"), QString::number(pid),
                                                                 QStringLiteral("--name"), QLatin1Char('^') + kMain});
        for (const QByteArray &id : r.out.split('\n'))
            if (!id.trimmed().isEmpty() && windowGeometry(QString::fromLatin1(id.trimmed())).width() >= 800)
                main = QString::fromLatin1(id.trimmed());
        return !main.isEmpty();
    }, 15000, 100);
    return main;
}

} // namespace

class TestIdiomLookup : public QObject {
    Q_OBJECT

private:
    QString m_shots;
    QTemporaryDir m_programDir;

    QImage shot(const QString &window, const QString &name) { return windowShot(m_shots, window, name); }

    // Replaces what the focused field holds.
    static bool retype(const QString &window, const QPoint &field, const QString &text)
    {
        return clickAt(window, field.x(), field.y()) && pressKeys(window, {QStringLiteral("ctrl+a")}) && typeText(window, text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_shots = QDir::temp().filePath(QStringLiteral("mirulan-e2e-idiomlookup"));
        QDir().mkpath(m_shots);
        qInfo("screenshots in %s", qPrintable(m_shots));

        const QString dir = m_programDir.path() + QLatin1Char('/');
        QVERIFY(layOutProgramDir(dir));
        data::DatabaseWriter writer(dir + QStringLiteral("data.db"), databasePassword());
        writer.addZi(QStringLiteral("一"), QStringLiteral("【一】数目，最小的正整数。"));
        // 一 begins three idioms; the chain from it runs 一心一意, 意气风发,
        // 发扬光大, finds 大 a dead end and ends on 发愤图强.
        const QList<QStringList> idioms = {
            {"一心一意", "yī xīn yī yì", "只有一个心眼儿，没有别的考虑。", "《三国志》", "她一心一意地工作。"},
            {"一五一十", "yī wǔ yī shí", "比喻叙述时从头到尾，没有遗漏。", "", ""},
            {"一丝不苟", "yī sī bù gǒu", "形容办事认真，连最细微的地方也不马虎。", "", ""},
            {"意气风发", "yì qì fēng fā", "形容精神振奋，气概豪迈。", "", ""},
            {"意味深长", "yì wèi shēn cháng", "意思深远，耐人寻味。", "", ""},
            {"意在言外", "yì zài yán wài", "意思含蓄在言词之外。", "", ""},
            {"发扬光大", "fā yáng guāng dà", "使美好的事物在原有的基础上更加发展和提高。", "", ""},
            {"发人深省", "fā rén shēn xǐng", "启发人深刻思考。", "", ""},
            {"发愤图强", "fā fèn tú qiáng", "下定决心，努力谋求强盛。", "", ""},
            {"大公无私", "dà gōng wú sī", "一心为公，没有私心。", "", ""},
            {"大器晚成", "dà qì wǎn chéng", "比喻能担当重任的人要经过长期的锻炼。", "", ""},
            {"高高兴兴", "gāo gāo xìng xìng", "形容愉快而兴奋。", "", ""},
            {"高山流水", "gāo shān liú shuǐ", "比喻知己或知音。", "", ""},
        };
        for (const QStringList &i : idioms)
            writer.addCy(i[0], i[1], i[2], i[3], i[4]);
        writer.finish();
        for (int n = 1; n <= 8; ++n) {
            const QByteArray plain = n == 7 ? gbk::encode(u" 一yī 心xīn 意yì ") : QByteArray();
            data::writeListFile(dir + QStringLiteral("data/data%1.dat").arg(n), plain, n == 7 ? pinyinTableKey() : listKey());
        }
    }

    void launcherToIdiomsAndTheAdvancedSearch()
    {
        Session session;
        Program program(m_programDir.path(), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        QVERIFY(program.start());
        const QString main = waitForLauncher(program.pid());
        if (main.isEmpty())
            shot(QStringLiteral("root"), QStringLiteral("0-no-launcher"));
        QVERIFY2(!main.isEmpty(), "no launcher window");
        QTest::qWait(500);

        const QPoint hot = launcherLabel(windowGeometry(main), 2);
        QVERIFY(clickAt(main, hot.x(), hot.y()));
        const QString idiom = waitForWindow(kIdiom, 10000, program.pid());
        QVERIFY2(!idiom.isEmpty(), "the 成语 hot area opened no idiom window");
        QCOMPARE(windowGeometry(idiom).size(), QSize(695, 504));
        QTest::qWait(300);

        QVERIFY(clickAt(idiom, kInput.x(), kInput.y()));
        QVERIFY(typeText(idiom, QStringLiteral("一")));
        QVERIFY(pressKeys(idiom, {QStringLiteral("Return")}));
        QTest::qWait(500);
        const QImage listed = shot(idiom, QStringLiteral("1-listed"));
        for (int r = 0; r < 3; ++r)
            QVERIFY2(darkPixels(listed, listRow(r)) > 20, "an idiom of 一 is missing from the list");
        QCOMPARE(darkPixels(listed, listRow(3)), 0);
        QVERIFY2(darkPixels(listed, kCount) > 5, "no count shown");
        QCOMPARE(darkPixels(listed, kPane), 0);

        QVERIFY(clickAt(idiom, kFirstIdiom.x(), kFirstIdiom.y()));
        QTest::qWait(500);
        const QImage shown = shot(idiom, QStringLiteral("2-entry"));
        // 【成语】, 【拼音】, 【解释】, 【出处】 and 【示例】, an empty line between each.
        QVERIFY2(darkPixels(shown, kPane) > 400, "no entry in the pane");

        // The pattern search on the idiom window's own condition: idioms that begin with 高.
        QVERIFY(retype(idiom, kInput, QStringLiteral("高")));
        QVERIFY(clickAt(idiom, kAdvancedButton.x(), kAdvancedButton.y()));
        const QString advanced = waitForWindow(kAdvanced, 10000, program.pid());
        QVERIFY2(!advanced.isEmpty(), "高级搜索 opened no window");
        // Both windows are centred: the small one goes aside so that the list shows.
        runTool(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), advanced, QStringLiteral("0"), QStringLiteral("0")});
        QTest::qWait(300);
        QVERIFY(clickAt(advanced, kConditionRange.x(), kConditionRange.y()));
        QVERIFY(clickAt(advanced, kAabb.x(), kAabb.y()));
        QVERIFY(clickAt(advanced, kSearch.x(), kSearch.y()));
        QTest::qWait(500);
        const QImage aabb = shot(idiom, QStringLiteral("3-aabb"));
        QVERIFY2(darkPixels(aabb, listRow(0)) > 20, "no AABB idiom listed");
        QCOMPARE(darkPixels(aabb, listRow(1)), 0); // 高高兴兴 alone
        QVERIFY(!findWindows(kAdvanced, program.pid()).isEmpty()); // a scan leaves it open

        // The chain from 一: clicking into the start field chooses 成语接龙.
        QVERIFY(retype(advanced, kStartField, QStringLiteral("一")));
        QVERIFY(clickAt(advanced, kSearch.x(), kSearch.y()));
        QTest::qWait(700);
        const QImage chain = shot(idiom, QStringLiteral("4-chain"));
        for (int r = 0; r < 3; ++r)
            QVERIFY2(darkPixels(chain, listRow(r)) > 20, "a link of the chain is missing");
        QCOMPARE(darkPixels(chain, listRow(3)), 0);
    }

    void relatedIdiomsOfTheCharacterWindow()
    {
        Session session;
        Program program(m_programDir.path(), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        QVERIFY(program.start());
        const QString main = waitForLauncher(program.pid());
        QVERIFY2(!main.isEmpty(), "no launcher window");
        QTest::qWait(500);

        const QPoint hot = launcherLabel(windowGeometry(main), 0);
        QVERIFY(clickAt(main, hot.x(), hot.y()));
        const QString character = waitForWindow(kCharacter, 10000, program.pid());
        QVERIFY2(!character.isEmpty(), "the 单字 hot area opened no character window");
        QTest::qWait(300);
        QVERIFY(clickAt(character, kCharacterInput.x(), kCharacterInput.y()));
        QVERIFY(typeText(character, QStringLiteral("一")));
        QVERIFY(clickAt(character, kRelatedIdioms.x(), kRelatedIdioms.y()));
        const QString idiom = waitForWindow(kIdiom, 10000, program.pid());
        QVERIFY2(!idiom.isEmpty(), "相关成语 opened no idiom window");
        QTest::qWait(500);
        const QImage listed = shot(idiom, QStringLiteral("5-related"));
        for (int r = 0; r < 3; ++r)
            QVERIFY2(darkPixels(listed, listRow(r)) > 20, "an idiom of 一 is missing from the list");
        QCOMPARE(darkPixels(listed, listRow(3)), 0);
        QVERIFY2(darkPixels(listed, kCount) > 5, "no count shown");
    }
};

QTEST_MAIN(TestIdiomLookup)
#include "tst_idiomlookup.moc"
