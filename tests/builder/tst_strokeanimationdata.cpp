// The stroke-order animations the builder takes from hanzi-writer-data, and
// how they are checked against the dictionary's own stroke order.
#include "StrokeAnimationData.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace mirulan;
using namespace mirulan::data;

namespace {

// A file of the package's form; strokes given as (outline, median) pairs.
void writeCharacter(const QString &dir, const QString &ch, const QByteArray &json)
{
    // Called from a test's body, so a failing QVERIFY returns from this helper alone and the test
    // goes on. The file is closed when it goes out of scope, so the JSON is on disk before the
    // directory is read.
    QFile file(dir + QLatin1Char('/') + ch + QStringLiteral(".json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
}

// The raw strings include the JSON quotes, so they can be joined into a file as they are. A test
// that needs the bare path must cut the first and last character.
const QByteArray kHorizontal = R"("M 150 480 L 874 480 L 874 400 L 150 400 Z")";
const QByteArray kVertical = R"("M 472 800 L 552 800 L 552 -60 L 472 -60 Z")";
// Each median runs along the middle of its outline: y 440 lies between the outline's 400 and 480.
const QByteArray kHorizontalMedian = "[[170,440],[854,440]]";
const QByteArray kVerticalMedian = "[[512,780],[512,-40]]";

// An empty list still gives valid JSON, "medians": [], so a missing median can be tested apart
// from text that does not parse.
QByteArray characterJson(const QList<QByteArray> &outlines, const QList<QByteArray> &medians)
{
    return "{\"strokes\": [" + outlines.join(", ") + "], \"medians\": [" + medians.join(", ")
        + "], \"radStrokes\": []}";
}

} // namespace

class TestStrokeAnimationData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsTheFilesItCanDraw()
    {
        QTemporaryDir dir;
        writeCharacter(dir.path(), QStringLiteral("十"),
            characterJson({kHorizontal, kVertical}, {kHorizontalMedian, kVerticalMedian}));
        writeCharacter(dir.path(), QStringLiteral("一"), characterJson({kHorizontal}, {})); // no median
        writeCharacter(
            dir.path(), QStringLiteral("丨"), characterJson({R"("M 1 2 X 3")"}, {kVerticalMedian})); // bad path
        writeCharacter(dir.path(), QStringLiteral("乙"), "not json");
        writeCharacter(dir.path(), QStringLiteral("package"), "{}"); // the package's own files are no character
        const StrokeDataFiles files = readStrokeDataFiles(dir.path());
        QCOMPARE(files.characters.size(), size_t(1));
        // The three are 一, 丨 and 乙; "package" is skipped without being counted.
        QCOMPARE(files.malformed, 3);
        const StrokeSource &ten = files.characters.at(U'十');
        QCOMPARE(ten.outlines.size(), 2);
        // Points keep the file's order and font units, including a y below zero. The extra
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(ten.medians[1], (QList<QPoint>{QPoint(512, 780), QPoint(512, -40)}));
    }

    void kindsOfStrokeByTheirMedian_data()
    {
        QTest::addColumn<QList<QPoint>>("median"); // font units, y up
        QTest::addColumn<int>("kind");
        QTest::newRow("横") << QList<QPoint>{{170, 440}, {500, 445}, {854, 440}} << 1;
        // Rises 150 over 250 to the right, and still shares kind 1 with the level stroke.
        QTest::newRow("提 counts as 横") << QList<QPoint>{{200, 300}, {450, 450}} << 1;
        QTest::newRow("竖") << QList<QPoint>{{512, 780}, {515, 300}, {512, -40}} << 2;
        // Kinds 3 and 4 both fall; the side tells them apart: here x goes from 600 to 200, in the
        // next row from 400 to 480.
        QTest::newRow("撇") << QList<QPoint>{{600, 700}, {450, 450}, {200, 200}} << 3;
        QTest::newRow("点") << QList<QPoint>{{400, 700}, {480, 600}} << 4;
        QTest::newRow("捺 counts as 点") << QList<QPoint>{{450, 600}, {650, 400}, {900, 250}} << 4;
        QTest::newRow("横折") << QList<QPoint>{{200, 700}, {800, 700}, {780, 200}} << 5;
        // After 680 down, the hook goes only 112 left and 50 up, yet that is enough to make the
        // stroke a turning one.
        QTest::newRow("竖钩's hook") << QList<QPoint>{{512, 780}, {512, 100}, {400, 150}} << 5;
        // The first step, 10 right and 20 up, is steep but tiny beside the 674 to the right that
        // follow.
        QTest::newRow("a wobble at the start is no turn") << QList<QPoint>{{170, 440}, {180, 460}, {854, 440}} << 1;
    }
    void kindsOfStrokeByTheirMedian()
    {
        QFETCH(QList<QPoint>, median);
        QFETCH(int, kind);
        QCOMPARE(strokeKind(median), kind);
    }

    void writesOnlyAnimationsThatAgreeWithTheStrokeOrder()
    {
        StrokeDataFiles files;
        const StrokeSource ten{
            {QString::fromLatin1(kHorizontal.mid(1).chopped(1)), QString::fromLatin1(kVertical.mid(1).chopped(1))},
            {{QPoint(170, 440), QPoint(854, 440)}, {QPoint(512, 780), QPoint(512, -40)}}};
        StrokeSource tenBackwards = ten; // the vertical stroke first
        // Outline and median are matched by index, so both lists must be swapped together.
        std::swap(tenBackwards.outlines[0], tenBackwards.outlines[1]);
        std::swap(tenBackwards.medians[0], tenBackwards.medians[1]);
        files.characters.emplace(U'十', ten);
        files.characters.emplace(U'千', tenBackwards); // as if 千 were 十 written 竖 first: "another order"
        files.characters.emplace(U'干', ten); // 干 has three strokes: the count differs
        files.characters.emplace(U'丄', ten); // no stroke order in the dictionary: kept
        files.characters.emplace(U'〇', ten); // not in the dictionary: left out, not counted
        const std::map<char32_t, QString> orders = {{U'十', QStringLiteral("12")}, {U'千', QStringLiteral("12")},
            {U'干', QStringLiteral("112")}, {U'丄', QString()}};
        StrokeAnimationChecks checks;
        const auto kept = checkedStrokeAnimations(
            files,
            [&](char32_t cp) -> std::optional<QString> {
                // Two different answers: nullopt for a character the dictionary lacks, an empty
                // string for one it has without a stroke order.
                const auto it = orders.find(cp);
                return it == orders.end() ? std::nullopt : std::optional<QString>(it->second);
            },
            &checks);
        QCOMPARE(kept.size(), size_t(2));
        QVERIFY(kept.count(U'十'));
        QVERIFY(kept.count(U'丄'));
        // Five files less 〇. Of these four, 丄 has no order to compare, which leaves three, and 干
        // fails on the count, which leaves two.
        QCOMPARE(checks.characters, 4);
        QCOMPARE(checks.compared, 3);
        QCOMPARE(checks.countAgreeing, 2);
        QCOMPARE(checks.otherOrder, 1);
        // Counts only animations confirmed by an order, here 十. The returned map also holds 丄,
        // which is counted under withoutOrder, hence its size of 2.
        QCOMPARE(checks.kept, 1);
        QCOMPARE(checks.withoutOrder, 1);
        QCOMPARE(checks.disagreements.size(), 2);
        // The 21 comes from the swapped medians: vertical is kind 2, then horizontal is kind 1.
        QVERIFY(checks.disagreements.join(QLatin1Char('\n')).contains(QStringLiteral("千\torder: 12\tanimation: 21")));
        QVERIFY(checks.disagreements.join(QLatin1Char('\n'))
                    .contains(QStringLiteral("干\torder: 112\tanimation: 2 strokes")));
        // What is written unpacks to the same strokes.
        const auto graphic = unpackStrokes(kept.at(U'十'));
        // Must hold before the pointer-like result is dereferenced below.
        QVERIFY(graphic);
        QCOMPARE(graphic->strokeCount(), 2);
    }
};

QTEST_GUILESS_MAIN(TestStrokeAnimationData)
#include "tst_strokeanimationdata.moc"
