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

// The first rows of the list show an idiom each (and the count shows), the
// next row none.
bool listsRows(const QImage &image, int rows)
{
    for (int r = 0; r < rows; ++r)
        if (darkPixels(image, listRow(r)) <= 20)
            return false;
    return darkPixels(image, listRow(rows)) == 0 && darkPixels(image, kCount) > 5;
}

} // namespace

class TestIdiomLookup : public QObject {
    Q_OBJECT

private:
    QString m_shots;
    QTemporaryDir m_programDir;

    QImage shot(const QString &window, const QString &name) { return windowShot(m_shots, window, name); }

private Q_SLOTS:
    void initTestCase()
    {
        m_shots = shotsDir(QStringLiteral("idiomlookup"));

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
        writeListFiles(dir, {{7, QStringLiteral(" 一yī 心xīn 意yì ")}});
    }

    void launcherToIdiomsAndTheAdvancedSearch()
    {
        Session session;
        Program program(m_programDir.path(), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        const QString main = startToLauncher(program, m_shots);
        QVERIFY2(!main.isEmpty(), "no launcher window");
        const QString idiom
            = openFromLauncher(program, main, LauncherLabel::Idiom, kIdiom, m_shots, QStringLiteral("0-idiom"));
        QVERIFY2(!idiom.isEmpty(), "the 成语 hot area opened no idiom window");
        QCOMPARE(windowGeometry(idiom).size(), QSize(695, 504));

        QVERIFY(typeInto(idiom, kInput, QStringLiteral("一")));
        QVERIFY(pressKeys(idiom, {QStringLiteral("Return")}));
        const QImage listed = waitForShot(
            m_shots, idiom, QStringLiteral("1-listed"), [](const QImage &image) { return listsRows(image, 3); });
        for (int r = 0; r < 3; ++r)
            QVERIFY2(darkPixels(listed, listRow(r)) > 20, "an idiom of 一 is missing from the list");
        QCOMPARE(darkPixels(listed, listRow(3)), 0);
        QVERIFY2(darkPixels(listed, kCount) > 5, "no count shown");
        QCOMPARE(darkPixels(listed, kPane), 0);

        QVERIFY(clickAt(idiom, kFirstIdiom.x(), kFirstIdiom.y()));
        // 【成语】, 【拼音】, 【解释】, 【出处】 and 【示例】, an empty line between each.
        const QImage shown = waitForShot(m_shots, idiom, QStringLiteral("2-entry"),
            [](const QImage &image) { return darkPixels(image, kPane) > 400; });
        QVERIFY2(darkPixels(shown, kPane) > 400, "no entry in the pane");

        // The pattern search on the idiom window's own condition: idioms that begin with 高.
        QVERIFY(typeInto(idiom, kInput, QStringLiteral("高")));
        QVERIFY(clickAt(idiom, kAdvancedButton.x(), kAdvancedButton.y()));
        const QString advanced = waitForTitled(program.pid(), kAdvanced);
        QVERIFY2(!advanced.isEmpty(), "高级搜索 opened no window");
        // Both windows are centred: the small one goes aside so that the list shows.
        runTool(QStringLiteral("xdotool"),
            {QStringLiteral("windowmove"), QStringLiteral("--sync"), advanced, QStringLiteral("0"),
                QStringLiteral("0")});
        QVERIFY(waitUntil([&] { return windowGeometry(advanced).topLeft() == QPoint(0, 0); }, kStepTimeoutMs));
        waitForSettled(m_shots, advanced, QStringLiteral("3-advanced"));
        QVERIFY(clickAt(advanced, kConditionRange.x(), kConditionRange.y()));
        QVERIFY(clickAt(advanced, kAabb.x(), kAabb.y()));
        QVERIFY(clickAt(advanced, kSearch.x(), kSearch.y()));
        const QImage aabb = waitForShot(
            m_shots, idiom, QStringLiteral("3-aabb"), [](const QImage &image) { return listsRows(image, 1); });
        QVERIFY2(darkPixels(aabb, listRow(0)) > 20, "no AABB idiom listed");
        QCOMPARE(darkPixels(aabb, listRow(1)), 0); // 高高兴兴 alone
        QVERIFY(!findWindows(kAdvanced, program.pid()).isEmpty()); // a scan leaves it open

        // The chain from 一: clicking into the start field chooses 成语接龙.
        QVERIFY(typeInto(advanced, kStartField, QStringLiteral("一")));
        QVERIFY(clickAt(advanced, kSearch.x(), kSearch.y()));
        const QImage chain = waitForShot(
            m_shots, idiom, QStringLiteral("4-chain"), [](const QImage &image) { return listsRows(image, 3); });
        for (int r = 0; r < 3; ++r)
            QVERIFY2(darkPixels(chain, listRow(r)) > 20, "a link of the chain is missing");
        QCOMPARE(darkPixels(chain, listRow(3)), 0);
    }

    void relatedIdiomsOfTheCharacterWindow()
    {
        Session session;
        Program program(m_programDir.path(), QStringLiteral(MIRULAN_EXECUTABLE_NAME), session.environment());
        const QString main = startToLauncher(program, m_shots);
        QVERIFY2(!main.isEmpty(), "no launcher window");
        const QString character = openFromLauncher(
            program, main, LauncherLabel::Character, kCharacter, m_shots, QStringLiteral("5-character"));
        QVERIFY2(!character.isEmpty(), "the 单字 hot area opened no character window");
        QVERIFY(typeInto(character, kCharacterInput, QStringLiteral("一")));
        QVERIFY(clickAt(character, kRelatedIdioms.x(), kRelatedIdioms.y()));
        const QString idiom = waitForTitled(program.pid(), kIdiom);
        QVERIFY2(!idiom.isEmpty(), "相关成语 opened no idiom window");
        const QImage listed = waitForShot(
            m_shots, idiom, QStringLiteral("5-related"), [](const QImage &image) { return listsRows(image, 3); });
        for (int r = 0; r < 3; ++r)
            QVERIFY2(darkPixels(listed, listRow(r)) > 20, "an idiom of 一 is missing from the list");
        QCOMPARE(darkPixels(listed, listRow(3)), 0);
        QVERIFY2(darkPixels(listed, kCount) > 5, "no count shown");
    }
};

QTEST_MAIN(TestIdiomLookup)
#include "tst_idiomlookup.moc"
