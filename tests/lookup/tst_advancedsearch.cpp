#include "AdvancedSearch.h"
#include "Gbk.h"
#include "IdiomFixture.h"
#include "IdiomSearch.h"

#include <QSignalSpy>
#include <QTest>

using namespace mirulan;

namespace {

// The idiom window's side: its search logic and its input and match button.
struct Opener {
    explicit Opener(const QString &path) : idioms(path)
    {
        advanced.attach(&idioms, [this] { return condition; });
    }
    QStringList run(AdvancedMode mode, SearchRange range = SearchRange::CurrentQuery)
    {
        advanced.setMode(mode);
        advanced.setRange(range);
        advanced.search();
        return idioms.model()->names();
    }
    QStringList chain(const QString &start)
    {
        advanced.setStart(start);
        return run(AdvancedMode::Chain);
    }
    IdiomSearch idioms;
    IdiomCondition condition;
    AdvancedSearch advanced;
};

// A character of its own for every link of a long chain.
QString link(int i)
{
    return QString(QChar(char16_t(0x5000 + i)));
}

// Fifty idioms that chain from link(0), each start with two more idioms
// after the one the chain takes; the fourth is stored with a space.
QList<test::IdiomRow> longChainRows()
{
    QList<test::IdiomRow> rows;
    for (int i = 0; i < AdvancedSearch::kChainSteps; ++i)
        rows.append(test::IdiomRow(link(i) + (i == 3 ? " 甲乙" : "甲乙") + link(i + 1)));
    for (int i = 0; i < AdvancedSearch::kChainSteps; ++i)
        rows << test::IdiomRow{link(i) + "丙丁戊"} << test::IdiomRow{link(i) + "丙丁己"};
    return rows;
}

// 起 leads to 甲 (one idiom: a dead end), 乙 and 丙 (none).
QList<test::IdiomRow> backtrackRows()
{
    return {{"起承转甲"}, {"起早贪乙"}, {"起死回丙"}, {"甲第连云"}, {"孤掌难鸣"}, {"双管齐下"}, {"双宿双飞"}};
}

// Three idioms from 春 to 秋 and three back.
QList<test::IdiomRow> cycleRows()
{
    return {{"春一二秋"}, {"春三四秋"}, {"春五六秋"}, {"秋一二春"}, {"秋三四春"}, {"秋五六春"}};
}

} // namespace

class TestAdvancedSearch : public QObject {
    Q_OBJECT
    // A scan over every idiom reads the packed names, or the name index of a
    // file without them.
    static void bothWaysOfReading()
    {
        QTest::addColumn<int>("copy");
        QTest::newRow("packed names") << int(test::NameCopy::AsBuilt);
        QTest::newRow("older file") << int(test::NameCopy::Absent);
    }
private Q_SLOTS:
    void patterns_data();
    void patterns();
    void damagedNameCopyFails();
    void patternOnFourCharacters_data();
    void patternOnFourCharacters();
    void rangeIsTheLastListSearch();
    void rangeOfTheIdiomWindowsCondition();
    void runsSetTheCount();
    void fiftyStepChainClosesTheWindow();
    void fewerThanThreeIdiomsListNothing_data();
    void fewerThanThreeIdiomsListNothing();
    void backtrackAndLeftoverAlternatives();
    void chainNeverRepeatsAnIdiom();
    void chainMessages();
    void chainLeavesTheFileFree_data();
    void chainLeavesTheFileFree();
    void pressingSearchAgainRestarts();
    void closingEndsTheRun();
    void idiomWindowGoingEndsTheRun();
    void idiomWindowSearchingEndsTheScan_data() { bothWaysOfReading(); }
    void idiomWindowSearchingEndsTheScan();
    void windowGoingDuringItsRun();
    void eventsAreHandedOverWithWhatWasFound_data() { bothWaysOfReading(); }
    void eventsAreHandedOverWithWhatWasFound();
    void startField();
};

// The pattern rows and more: two whose GBK form is not their stored text, one
// longer than a short length can say, and sayings longer than four
// characters that begin with a pattern.
QList<test::IdiomRow> patternRowsAndOddNames()
{
    return test::patternRows() << test::IdiomRow{QString::fromUcs4(U"\U00020000\U00020000\U00020001\U00020001")}
                               << test::IdiomRow{QString::fromUcs4(U"\U00020000\U00020001\U00020002\U00020003")}
                               << test::IdiomRow{"长长话说" + QString(200, QChar(u'话'))}
                               << test::IdiomRow{"不打不相识"} << test::IdiomRow{"知人知面不知心"}
                               << test::IdiomRow{"一是一，二是二"} << test::IdiomRow{"高高兴兴的"};
}

void TestAdvancedSearch::patterns_data()
{
    QTest::addColumn<int>("copy");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("names");
    // Only four-character names: the space of 天天 向上, the longer sayings
    // and the short 一一 are out.  Each character GBK lacks is one "?" in
    // the packed names, where the two odd names read alike: they are told
    // apart by their stored text.
    const QString odd = QString::fromUcs4(U"\U00020000\U00020000\U00020001\U00020001");
    const std::pair<const char *, test::NameCopy> copies[] = {{"packed names", test::NameCopy::AsBuilt},
        {"small blocks", test::NameCopy::SmallBlocks}, {"older file", test::NameCopy::Absent}};
    for (const auto &[name, copy] : copies) {
        const char *label = name; // a plain variable the lambda may capture
        const auto row
            = [label](const char *pattern) -> QTestData & { return QTest::addRow("%s, %s", pattern, label); };
        row("AABB") << int(copy) << int(AdvancedMode::Aabb) << QStringList{"高高兴兴", odd};
        row("ABCB") << int(copy) << int(AdvancedMode::Abcb) << QStringList{"得过且过", "abab"};
        row("ABAC") << int(copy) << int(AdvancedMode::Abac) << QStringList{"一心一意", "一五一十", "abab", "一心一意"};
        row("AABC") << int(copy) << int(AdvancedMode::Aabc) << QStringList{"高高兴兴", "井井有条", odd};
        row("ABCC") << int(copy) << int(AdvancedMode::Abcc) << QStringList{"高高兴兴", "忠心耿耿", odd};
    }
}

void TestAdvancedSearch::patterns()
{
    QFETCH(int, copy);
    QFETCH(int, mode);
    QFETCH(QStringList, names);
    test::IdiomFixture db(patternRowsAndOddNames(), test::NameCopy(copy));
    test::RecordingMessages messages;
    Opener w(db.path);
    w.idioms.model()->setNames({"旧的一项"});
    // A fresh idiom window's query selects every idiom.
    QCOMPARE(w.run(AdvancedMode(mode)), names);
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(w.idioms.countText(), QString::number(names.size()));
    QVERIFY(!w.advanced.progressVisible());
    // Once the window has searched, only the rows of its search are scanned,
    // the same way whether the file has the packed copy or not.
    w.idioms.find("一", Match::Prefix);
    const QStringList searched = w.idioms.model()->names();
    QStringList inSearch;
    for (const QString &name : names) {
        if (searched.contains(name))
            inSearch << name;
    }
    QCOMPARE(w.run(AdvancedMode(mode)), inSearch);
}

void TestAdvancedSearch::damagedNameCopyFails()
{
    test::IdiomFixture db(test::patternRows());
    db.change([](sqlite3 *sql) {
        sqlite3_exec(sql, "UPDATE cy_names SET names = substr(names, 1, 5)", nullptr, nullptr, nullptr);
    });
    test::RecordingMessages messages;
    Opener w(db.path);
    QVERIFY(test::errorOf([&] { w.run(AdvancedMode::Aabb); }).contains("damaged"));
    QVERIFY(!w.advanced.isRunning());
}

void TestAdvancedSearch::patternOnFourCharacters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("holds"); // the patterns that hold, of AABB ABCB ABAC AABC ABCC
    QTest::newRow("basic characters") << "高高兴兴" << QStringList{"AABB", "AABC", "ABCC"};
    QTest::newRow("one-byte characters") << "abab" << QStringList{"ABCB", "ABAC"};
    QTest::newRow("one-byte and two-byte ones") << "a一一一" << QStringList{"ABCB", "ABCC"};
    QTest::newRow("a two-byte sign beyond the basic block") << "高高，低" << QStringList{"AABC"};
    QTest::newRow("characters GBK lacks")
        << QString::fromUcs4(U"\U00020000\U00020001\U00020000\U00020002") << QStringList{"ABAC"};
    QTest::newRow("no repetition") << "一举两得" << QStringList{};
    QTest::newRow("a space makes five") << "天天 向上" << QStringList{};
    QTest::newRow("five characters") << "不打不相识" << QStringList{};
    QTest::newRow("seven characters") << "知人知面不知心" << QStringList{};
    QTest::newRow("eight one-byte characters") << "aabbccdd" << QStringList{};
    QTest::newRow("eight characters in eight two-byte units") << "高高兴兴高高兴兴" << QStringList{};
    QTest::newRow("two characters") << "一一" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestAdvancedSearch::patternOnFourCharacters()
{
    QFETCH(QString, name);
    QFETCH(QStringList, holds);
    const std::pair<const char *, IdiomPattern> patterns[]
        = {{"AABB", IdiomPattern::Aabb}, {"ABCB", IdiomPattern::Abcb}, {"ABAC", IdiomPattern::Abac},
            {"AABC", IdiomPattern::Aabc}, {"ABCC", IdiomPattern::Abcc}};
    const QByteArray gbk = gbk::encode(name);
    QStringList found;
    for (const auto &[label, pattern] : patterns) {
        const bool onText = matchesPattern(pattern, QStringView(name));
        // The database's UTF-8 form gives the same answer; the GBK form too,
        // unless it lost characters, where it may only say yes more often.
        QCOMPARE(matchesPattern(pattern, QByteArrayView(name.toUtf8())), onText);
        if (gbk::decode(gbk) == name)
            QCOMPARE(matchesGbkPattern(pattern, gbk), onText);
        else
            QVERIFY(matchesGbkPattern(pattern, gbk) || !onText);
        if (onText)
            found << label;
    }
    QCOMPARE(found, holds);
}

void TestAdvancedSearch::rangeIsTheLastListSearch()
{
    test::IdiomFixture db(test::patternRows());
    test::RecordingMessages messages;
    Opener w(db.path);
    // A fresh window that has shown one idiom: every idiom all the same.
    w.idioms.entryText("高高兴兴");
    QCOMPARE(w.run(AdvancedMode::Abac), QStringList({"一心一意", "一五一十", "abab", "一心一意"}));
    const QStringList inSearch{"一心一意", "一五一十", "一心一意"};
    w.idioms.find("一", Match::Prefix);
    QCOMPARE(w.run(AdvancedMode::Abac), inSearch);
    QCOMPARE(w.run(AdvancedMode::Aabb), QStringList());
    // Showing one of the idioms found, or building a chain, leaves the
    // search the range of the next run.
    w.idioms.entryText("一五一十");
    QCOMPARE(w.run(AdvancedMode::Abac), inSearch);
    QCOMPARE(w.chain("忠"), QStringList());
    QCOMPARE(w.run(AdvancedMode::Abac), inSearch);
    QVERIFY(messages.messages.isEmpty());
}

void TestAdvancedSearch::rangeOfTheIdiomWindowsCondition()
{
    test::IdiomFixture db(test::patternRows());
    test::RecordingMessages messages;
    Opener w(db.path);
    w.idioms.entryText("高高兴兴");
    w.condition = {"一", Match::Prefix};
    QCOMPARE(w.run(AdvancedMode::Abac, SearchRange::IdiomCondition), QStringList({"一心一意", "一五一十", "一心一意"}));
    w.condition = {"心", Match::Contains};
    QCOMPARE(w.run(AdvancedMode::Abac, SearchRange::IdiomCondition), QStringList({"一心一意", "一心一意"}));
    // The condition stays the query's state for a later patternOnlyButton run.
    QCOMPARE(w.run(AdvancedMode::Abcc), QStringList({"忠心耿耿"}));
    QVERIFY(messages.messages.isEmpty());
    w.condition = {"无此成语", Match::Exact};
    QCOMPARE(w.run(AdvancedMode::Abcc, SearchRange::IdiomCondition), QStringList({"忠心耿耿"}));
    QCOMPARE(messages.messages, QList<Message>({{"没有你要查找的成语!", "错误", MessageIcon::Error}}));
    // "_" and "%" in the input are those characters, as in the idiom window:
    // "一_" selects 一_之见 alone, of no pattern; no idiom ends with "%兴".
    w.condition = {"一_", Match::Prefix};
    QCOMPARE(w.run(AdvancedMode::Abac, SearchRange::IdiomCondition), QStringList());
    QCOMPARE(messages.messages.size(), 1);
    w.condition = {"%兴", Match::Suffix};
    QCOMPARE(w.run(AdvancedMode::Aabb, SearchRange::IdiomCondition), QStringList());
    QCOMPARE(messages.messages.size(), 2);
    // A condition too long for the engine's patterns, as the idiom window says.
    w.idioms.find("一", Match::Prefix);
    w.condition = {QString(32767, QChar(u'一')), Match::Contains};
    QVERIFY(test::errorOf([&] { w.run(AdvancedMode::Abac, SearchRange::IdiomCondition); }).isEmpty());
    QCOMPARE(messages.messages.last(), Message({"要查询的内容太长，请缩短后再查!", "错误", MessageIcon::Error}));
    QCOMPARE(w.idioms.model()->names().size(), 6); // untouched
}

void TestAdvancedSearch::runsSetTheCount()
{
    test::IdiomFixture db(backtrackRows() << test::IdiomRow{"双双对对"});
    test::RecordingMessages messages;
    Opener w(db.path);
    QSignalSpy counted(&w.advanced, &AdvancedSearch::listCounted);
    w.idioms.find("双", Match::Prefix);
    QCOMPARE(w.idioms.countText(), QString("3"));
    QCOMPARE(w.run(AdvancedMode::Abac), QStringList({"双宿双飞"}));
    QCOMPARE(w.idioms.countText(), QString("1"));
    QCOMPARE(counted.size(), 1);
    QCOMPARE(w.run(AdvancedMode::Aabb), QStringList({"双双对对"}));
    QCOMPARE(w.idioms.countText(), QString("1"));
    QCOMPARE(w.run(AdvancedMode::Abcb), QStringList());
    QCOMPARE(w.idioms.countText(), QString("0"));
    // A chain that ends at a dead end counts what it built.
    QCOMPARE(w.chain("起"), QStringList({"起死回丙"}));
    QCOMPARE(w.idioms.countText(), QString("1"));
    QCOMPARE(counted.size(), 4);
    // The range gate finding nothing leaves list and count alone.
    w.condition = {"无此成语", Match::Exact};
    QCOMPARE(w.run(AdvancedMode::Aabb, SearchRange::IdiomCondition), QStringList({"起死回丙"}));
    QCOMPARE(w.idioms.countText(), QString("1"));
    QCOMPARE(counted.size(), 4);
    QCOMPARE(messages.messages.size(), 1);
}

void TestAdvancedSearch::fiftyStepChainClosesTheWindow()
{
    test::IdiomFixture db(longChainRows());
    test::RecordingMessages messages;
    Opener w(db.path);
    QSignalSpy closed(&w.advanced, &AdvancedSearch::closeRequested);
    QList<int> progress;
    connect(&w.advanced, &AdvancedSearch::progressChanged, this,
        [&] { progress << (w.advanced.progressVisible() ? w.advanced.progress() : -1); });
    const QStringList chain = w.chain(link(0));
    QCOMPARE(chain.size(), 50);
    QCOMPARE(w.idioms.countText(), QString("50"));
    for (int i = 0; i < 50; ++i)
        QCOMPARE(chain[i], link(i) + "甲乙" + link(i + 1)); // the stored space is gone
    QCOMPARE(closed.size(), 1);
    QCOMPARE(progress.first(), 0);
    QCOMPARE(progress[progress.size() - 2], 100);
    QCOMPARE(progress.last(), -1); // hidden at the end
    QCOMPARE(w.advanced.start(), link(50));
    // The last step's start had three idioms: rows 2 and 3, then row 3 again.
    QCOMPARE(w.advanced.alternatives(), QStringList({link(49) + "丙丁戊", link(49) + "丙丁己", link(49) + "丙丁己"}));
    QVERIFY(messages.messages.isEmpty());
}

void TestAdvancedSearch::fewerThanThreeIdiomsListNothing_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("one idiom") << "孤";
    QTest::newRow("two idioms") << "双";
}

void TestAdvancedSearch::fewerThanThreeIdiomsListNothing()
{
    QFETCH(QString, start);
    test::IdiomFixture db(backtrackRows());
    test::RecordingMessages messages;
    Opener w(db.path);
    QSignalSpy closed(&w.advanced, &AdvancedSearch::closeRequested);
    QCOMPARE(w.chain(start), QStringList());
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(closed.size(), 0);
    QVERIFY(!w.advanced.progressVisible());
    QVERIFY(!w.advanced.isRunning());
}

void TestAdvancedSearch::backtrackAndLeftoverAlternatives()
{
    test::IdiomFixture db(backtrackRows());
    test::RecordingMessages messages;
    Opener w(db.path);
    QSignalSpy closed(&w.advanced, &AdvancedSearch::closeRequested);
    // 起承转甲 ends at a dead end (甲 has one idiom): it gives way to the
    // alternative at position 1, 起死回丙 (起早贪乙 at position 0 is never
    // taken); 丙 is a dead end, the next alternative is already listed and
    // then there is none: the chain ends quietly.
    QCOMPARE(w.chain("起"), QStringList({"起死回丙"}));
    QCOMPARE(w.advanced.alternatives(), QStringList({"起早贪乙", "起死回丙", "起死回丙"}));
    QCOMPARE(w.advanced.start(), QString("丙"));
    // A later run from a dead end uses what the earlier one left.
    QCOMPARE(w.chain("甲"), QStringList({"起死回丙"}));
    QCOMPARE(closed.size(), 0);
    QVERIFY(messages.messages.isEmpty());

    Opener fresh(db.path);
    QCOMPARE(fresh.chain("甲"), QStringList());
}

void TestAdvancedSearch::chainNeverRepeatsAnIdiom()
{
    test::IdiomFixture db(cycleRows());
    test::RecordingMessages messages;
    Opener w(db.path);
    QSignalSpy closed(&w.advanced, &AdvancedSearch::closeRequested);
    // Each step takes the first idiom not in the chain yet; when all of 春's
    // are in it, 春 is a dead end and the alternatives are listed already.
    QCOMPARE(w.chain("春"), QStringList({"春一二秋", "秋一二春", "春三四秋", "秋三四春", "春五六秋", "秋五六春"}));
    QCOMPARE(closed.size(), 0);
    QVERIFY(messages.messages.isEmpty());
}

void TestAdvancedSearch::chainMessages()
{
    test::IdiomFixture db(backtrackRows());
    test::RecordingMessages messages;
    Opener w(db.path);
    w.idioms.model()->setNames({"旧的一项"});
    QCOMPARE(w.chain(""), QStringList()); // the list is cleared before the start is tested
    QCOMPARE(w.chain("龙"), QStringList());
    QCOMPARE(messages.messages,
        QList<Message>({{"请输入成语接龙的首字!", "错误", MessageIcon::Error},
            {"没有查到以龙开头的成语!", "错误", MessageIcon::Error}}));
    QVERIFY(!w.advanced.progressVisible());

    // A database failure ends a chain without a message; elsewhere it is raised.
    Opener missing(db.dir.path() + "missing.db");
    QVERIFY(!test::errorOf([&] { missing.chain("起"); }).isEmpty()); // opening the query
    QVERIFY(!test::errorOf([&] { missing.run(AdvancedMode::Aabb); }).isEmpty());
    QCOMPARE(messages.messages.size(), 2);
}

void TestAdvancedSearch::chainLeavesTheFileFree_data()
{
    QTest::addColumn<bool>("longChain"); // else the backtrack rows
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("stopAt"); // the round of events that closes the window, 0 = none
    QTest::addColumn<int>("length");
    QTest::newRow("complete") << true << link(0) << 0 << AdvancedSearch::kChainSteps;
    QTest::newRow("closed part way") << true << link(0) << 6 << 5;
    QTest::newRow("a dead end") << false << QString("起") << 0 << 1;
    QTest::newRow("no idiom for the start") << false << QString("龙") << 0 << 0;
}

// The chain reads the file in one go; when it ends, however it ends, a
// writer (the updater) can change the file again.
void TestAdvancedSearch::chainLeavesTheFileFree()
{
    QFETCH(bool, longChain);
    QFETCH(QString, start);
    QFETCH(int, stopAt);
    QFETCH(int, length);
    test::IdiomFixture db(longChain ? longChainRows() : backtrackRows());
    test::RecordingMessages messages;
    Opener w(db.path);
    int rounds = 0;
    w.advanced.setSliceMs(0);
    w.advanced.setEventHandler([&] {
        if (++rounds == stopAt)
            w.advanced.stop();
    });
    QCOMPARE(w.chain(start).size(), length);
    QVERIFY(test::canWrite(db.path));
}

void TestAdvancedSearch::pressingSearchAgainRestarts()
{
    test::IdiomFixture db(test::patternRows());
    test::RecordingMessages messages;
    Opener w(db.path);
    int rounds = 0;
    w.advanced.setSliceMs(0); // the events in after every row
    w.advanced.setEventHandler([&] {
        if (++rounds != 3)
            return;
        // "搜索" pressed during the scan, with another pattern chosen.
        w.advanced.setMode(AdvancedMode::Abac);
        w.advanced.search();
        QVERIFY(w.advanced.isRunning()); // the new run waits for the old one to end
    });
    QCOMPARE(w.run(AdvancedMode::Aabb), QStringList({"一心一意", "一五一十", "abab", "一心一意"}));
    QVERIFY(!w.advanced.isRunning());
    QCOMPARE(rounds, 3 + 14); // the new run went over every row again
}

void TestAdvancedSearch::closingEndsTheRun()
{
    test::IdiomFixture db(longChainRows());
    test::RecordingMessages messages;
    Opener w(db.path);
    QSignalSpy closed(&w.advanced, &AdvancedSearch::closeRequested);
    int rounds = 0;
    w.advanced.setSliceMs(0);
    w.advanced.setEventHandler([&] {
        if (++rounds == 6)
            w.advanced.stop();
    });
    const QStringList chain = w.chain(link(0));
    QCOMPARE(chain.size(), 5); // the steps made before the close
    QCOMPARE(closed.size(), 0);
    QVERIFY(!w.advanced.progressVisible());
    QCOMPARE(rounds, 6);

    // A pattern scan closed part way keeps what it found.
    test::IdiomFixture patterns(test::patternRows());
    Opener scanned(patterns.path);
    scanned.advanced.setSliceMs(0);
    rounds = 0;
    scanned.advanced.setEventHandler([&] {
        if (++rounds == 2)
            scanned.advanced.stop();
    });
    // Stopped at the second round of events, after the second name read (in
    // stored order 高高兴兴, then one that does not match; a file without
    // the packed names is read in index order, "abab" first).
    const QStringList kept = scanned.run(AdvancedMode::Aabb);
    QCOMPARE(kept.size(), 1);
    QVERIFY(QStringList({"高高兴兴", "abab", "一一"}).contains(kept.first()));
    QVERIFY(!scanned.advanced.isRunning());
}

void TestAdvancedSearch::idiomWindowGoingEndsTheRun()
{
    test::IdiomFixture db(test::patternRows());
    test::RecordingMessages messages;
    auto idioms = std::make_unique<IdiomSearch>(db.path);
    AdvancedSearch advanced;
    advanced.attach(idioms.get(), [] { return IdiomCondition{}; });
    advanced.setSliceMs(0);
    int rounds = 0;
    advanced.setEventHandler([&] {
        if (++rounds == 2) {
            advanced.detach(); // as the idiom window does before it goes
            idioms.reset();
        }
    });
    advanced.search();
    QCOMPARE(rounds, 2);
    QVERIFY(!advanced.isRunning());
    QVERIFY(!advanced.isAttached());
    advanced.search(); // nothing to work on: nothing happens
    QCOMPARE(rounds, 2);
}

void TestAdvancedSearch::idiomWindowSearchingEndsTheScan()
{
    QFETCH(int, copy);
    test::IdiomFixture db(test::patternRows(), test::NameCopy(copy));
    test::RecordingMessages messages;
    int rounds = 0;
    // The idiom window searches, or shows an idiom, while the events are in
    // (after the first name, a match): its query now holds another statement,
    // which the scan leaves alone.  一心一意 is stored twice, so its statement
    // is left part way.
    const std::function<void(IdiomSearch &)> actions[] = {[](IdiomSearch &idioms) { idioms.find("一", Match::Prefix); },
        [](IdiomSearch &idioms) { idioms.entryText("一心一意"); }};
    for (const auto &action : actions) {
        Opener w(db.path);
        w.advanced.setSliceMs(0);
        rounds = 0;
        w.advanced.setEventHandler([&] {
            if (++rounds == 1)
                action(w.idioms);
        });
        QVERIFY(test::errorOf([&] { w.run(AdvancedMode::Aabb); }).isEmpty());
        QCOMPARE(rounds, 1);
        QVERIFY(!w.advanced.isRunning());
    }
    // The search's list stands as it made it: the scan added nothing after.
    Opener fresh(db.path);
    fresh.advanced.setSliceMs(0);
    rounds = 0;
    fresh.advanced.setEventHandler([&] {
        if (++rounds == 2)
            fresh.idioms.find("一", Match::Prefix);
    });
    fresh.run(AdvancedMode::Aabb);
    QCOMPARE(fresh.idioms.model()->names(),
        QStringList({"一心一意", "一五一十", "一一", "一心一意", "一举两得", "一_之见"}));
    QVERIFY(messages.messages.isEmpty());
}

void TestAdvancedSearch::windowGoingDuringItsRun()
{
    test::IdiomFixture db(test::patternRows());
    IdiomSearch idioms(db.path);
    auto *advanced = new AdvancedSearch;
    advanced->attach(&idioms, [] { return IdiomCondition{}; });
    advanced->setSliceMs(0);
    int rounds = 0;
    advanced->setEventHandler([&] {
        if (++rounds == 2)
            delete advanced;
    });
    advanced->search(); // returns without touching the object again
    QCOMPARE(rounds, 2);
}

void TestAdvancedSearch::eventsAreHandedOverWithWhatWasFound()
{
    QFETCH(int, copy);
    // One more ABAC idiom, last in stored order and late in the index.
    test::IdiomFixture db(test::patternRows() << test::IdiomRow{"自由自在"}, test::NameCopy(copy));
    Opener w(db.path);
    QList<QStringList> seen;
    w.advanced.setEventHandler([&] { seen << w.idioms.model()->names(); });
    w.advanced.setSliceMs(1000 * 1000); // the small table takes less than a slice
    w.run(AdvancedMode::Abac);
    QVERIFY(seen.isEmpty());
    w.advanced.setSliceMs(0);
    const QStringList all = w.run(AdvancedMode::Abac);
    QCOMPARE(seen.size(), 15); // once after each row
    // Whenever the events run, the list holds what was found so far, in
    // stored order, also when the names are read in the order of their index.
    qsizetype before = 0;
    for (const QStringList &names : seen) {
        QVERIFY(names.size() >= before);
        before = names.size();
        qsizetype at = 0;
        for (const QString &name : names) {
            at = all.indexOf(name, at);
            QVERIFY2(at >= 0, qPrintable(names.join(' ')));
            ++at;
        }
    }
    QVERIFY(seen.last().size() >= all.size() - 1);
    QVERIFY(seen[seen.size() / 2].size() < all.size());
}

void TestAdvancedSearch::startField()
{
    AdvancedSearch advanced;
    QVERIFY(AdvancedSearch::startFits(QString("一")));
    QVERIFY(AdvancedSearch::startFits(QString("ab")));
    QVERIFY(!AdvancedSearch::startFits(QString("一a")));
    QVERIFY(!AdvancedSearch::startFits(QString("一二")));
    QCOMPARE(advanced.mode(), AdvancedMode::Aabb);
    QCOMPARE(advanced.range(), SearchRange::CurrentQuery);
    advanced.chooseChain();
    QCOMPARE(advanced.mode(), AdvancedMode::Chain);
}

QTEST_GUILESS_MAIN(TestAdvancedSearch)
#include "tst_advancedsearch.moc"
