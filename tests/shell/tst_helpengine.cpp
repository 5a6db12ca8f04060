/*
 * Tests the help system from the loading of its library up to the viewer window. HelpEngine opens
 * a .chm file and hands out a HelpFile, with a separate reader program doing the work, so a crash
 * or hang on a damaged file reaches the caller as a HelpProblem. An engine that cannot be loaded
 * raises an AppError, while a missing file or page is reported in the viewer's own page. The help
 * service, the program directory and the reader path are global, so a test sets them before it
 * asks for help and cleanup() puts them back. Most tests need the help.chm and the reader from the
 * build's program directory.
 */
#include "ProductInfo.h"
#include "AppError.h"
#include "Guard.h"
#include "Database.h"
#include "Help.h"
#include "HelpContents.h"
#include "HelpEngine.h"
#include "HelpViewer.h"
#include "IdiomPattern.h"
#include "ProgramDir.h"
#include "TestSupport.h"
#include "buildsettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <dlfcn.h>

using namespace mirulan;

namespace {

// These texts are compared literally, including the carriage return. The first stands for a
// library or reader that is missing, the second for a library that loads but lacks the needed
// functions.
const QString kNotInstalled = QStringLiteral("HHCtrl.OCX not installed!\r HTMLHELP cannot displayed!");
const QString kMissingFunction = QStringLiteral("Function HTMLHELP cannot loaded!");

QString builtHelpFile()
{
    return QDir(QString::fromUtf8(build::programDir)).filePath(QStringLiteral("help.chm"));
}

QString builtHelpReader()
{
    return QDir(QString::fromUtf8(build::programDir)).filePath(QStringLiteral("mirulan-helpreader"));
}

// A stand-in reader that answers the probe and then misbehaves as a reader
// meeting a damaged file might.
QString writeFakeReader(const QTemporaryDir &dir, const QByteArray &misbehaviour)
{
    const QString path = dir.filePath(QStringLiteral("fake-reader"));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return QString();
    // The script exits with success when its third argument is "probe", so load() accepts it; for
    // any other request it goes on to the misbehaviour.
    script.write("#!/bin/sh\n[ \"$3\" = probe ] && exit 0\n" + misbehaviour + "\n");
    // Closed before anyone runs it: the text has to be on disk, and Linux refuses to execute a
    // file that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Gives an empty string when load() succeeds, so comparing the result with QString() checks that
// nothing was raised.
QString raisedMessage(HelpEngine &engine)
{
    try {
        engine.load();
    } catch (const AppError &e) {
        return e.message();
    }
    return QString();
}

// Where the system's chmlib lives, so a test can put a copy of it elsewhere.
QString systemHelpLibraryPath()
{
    QLibrary library(QString::fromLatin1(kHelpLibrary));
    if (!library.load())
        return QString();
    // dladdr() tells which loaded file an address belongs to. Asking it about chm_open gives the
    // path the dynamic loader really picked, which the bare library name does not.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(library.resolve("chm_open")), &info) || !info.dli_fname)
        return QString();
    return QFile::decodeName(info.dli_fname);
}

// Asks for the word window's topic on behalf of owner: the viewer showing it,
// or null when the request failed.
ui::HelpViewer *showWordTopic(QWidget &owner)
{
    if (!guarded([&] { ShowHelpTopic(&owner, QStringLiteral("help.chm::/词语查询.htm")); }))
        return nullptr;
    // Searches among the owner's children, so a viewer that belongs to another window is not
    // found.
    return owner.findChild<ui::HelpViewer *>();
}

// The program's help service over the built help file, asked for the word
// window's topic by owner (shown first).
ui::HelpViewer *showBuiltWordTopic(QWidget &owner)
{
    // The address asked for names help.chm without a directory; the program directory set here
    // decides which file that is.
    setProgramDir(QString::fromUtf8(build::programDir));
    ui::installHelpService();
    owner.show();
    return showWordTopic(owner);
}

// Runs the test body in another working directory and goes back afterwards.
class WorkingDirectory {
public:
    // The old directory is stored by the initialiser, before the body changes to the new one.
    explicit WorkingDirectory(const QString &dir) : m_previous(QDir::currentPath()) { QDir::setCurrent(dir); }
    ~WorkingDirectory() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

} // namespace

// Tests that need the real files read them from the build's program directory; those that damage
// or remove something work in a temporary directory.
class TestHelpEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void loadFailures_data();
    void loadFailures();
    void failedLoadIsRetried();
    void readerMissingIsNoEngine();
    void damagedHelpFile_data();
    void damagedHelpFile();
    void failureReachesTheErrorBox();

    void parseAddress_data();
    void parseAddress();

    void topicsOfTheBuiltHelpFile_data();
    void topicsOfTheBuiltHelpFile();
    void contentsOfTheBuiltHelpFile();
    void patternExamplesAreIdiomsOfTheDictionary();
    void missingHelpFile();

    void parseContents();

    void viewerShowsTopicAndFollowsLinks();
    void viewerReportsMissingTopicInItsPage();
    void viewerIsUsableOverAModalOwner();
    void viewerClosesByItsButtonAndEsc();
};

void TestHelpEngine::initTestCase()
{
    // When this function fails, Qt Test runs none of the tests, so a missing build product is
    // named once here instead of causing a row of unclear failures.
    QVERIFY2(QFile::exists(builtHelpFile()), qPrintable(builtHelpFile() + " was not built"));
    QVERIFY2(QFile::exists(builtHelpReader()), qPrintable(builtHelpReader() + " was not built"));
    setHelpReaderPath(builtHelpReader());
}

// Runs after each test function and each data row, also when it failed, so that a fake reader, a
// temporary program directory or a service with a bad library does not carry over into the next
// one.
void TestHelpEngine::cleanup()
{
    setHelpService(nullptr);
    setProgramDir(QString());
    setHelpReaderPath(builtHelpReader());
}

void TestHelpEngine::loadFailures_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("message");
    QTest::newRow("library missing") << QStringLiteral("libmirulan-no-such-help.so.1") << kNotInstalled;
    // The maths library exists and loads but has no chmlib functions, which takes the engine past
    // the first failure and into the second.
    QTest::newRow("library without the entry points") << QStringLiteral("libm.so.6") << kMissingFunction;
}

void TestHelpEngine::loadFailures()
{
    QFETCH(QString, library);
    QFETCH(QString, message);
    HelpEngine engine(library);
    // The second attempt shows that a failure is reported again with the same message and does not
    // leave the engine looking loaded.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        QCOMPARE(raisedMessage(engine), message);
        QVERIFY(!engine.isLoaded());
    }
    try {
        // open() tries to load the engine itself, so it has to raise the same message as load().
        engine.open(builtHelpFile());
        QFAIL("open without an engine must raise");
    } catch (const AppError &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestHelpEngine::failedLoadIsRetried()
{
    const QString real = systemHelpLibraryPath();
    QVERIFY2(!real.isEmpty(), "chmlib is not installed");
    QTemporaryDir dir;
    // Nothing is at this path yet. The engine keeps the path, and the test makes the library
    // appear, vanish and return there.
    const QString copy = dir.filePath(QStringLiteral("libchm.so.1"));
    HelpEngine engine(copy);
    QCOMPARE(raisedMessage(engine), kNotInstalled);

    QVERIFY(QFile::copy(real, copy));
    // The same engine object succeeds now, so the earlier failure was not remembered.
    QCOMPARE(raisedMessage(engine), QString());
    QVERIFY(engine.isLoaded());

    QVERIFY(engine.open(builtHelpFile()));

    // The reader loads the library for every request: once it has gone, the
    // next request says so, and one after it has come back works again.
    QVERIFY(QFile::remove(copy));
    try {
        engine.open(builtHelpFile());
        QFAIL("open without the library must raise");
    } catch (const AppError &e) {
        // The engine had loaded successfully before, yet the caller gets the same message as if
        // the library had never been there.
        QCOMPARE(e.message(), kNotInstalled);
    }
    QVERIFY(QFile::copy(real, copy));
    QVERIFY(engine.open(builtHelpFile()));
}

void TestHelpEngine::readerMissingIsNoEngine()
{
    QTemporaryDir dir;
    // The path points into an empty directory. The library is the default one here, so the missing
    // reader alone causes the failure.
    setHelpReaderPath(dir.filePath(QStringLiteral("mirulan-helpreader")));
    HelpEngine engine;
    QCOMPARE(raisedMessage(engine), kNotInstalled);
}

void TestHelpEngine::damagedHelpFile_data()
{
    QTest::addColumn<QByteArray>("damage"); // how the copy of help.chm is damaged
    QTest::addColumn<QByteArray>("reader"); // a stand-in reader instead of the real one
    QTest::addColumn<int>("opened"); // the problem opening the file
    QTest::addColumn<int>("page"); // the problem reading 词语查询.htm
    // The columns hold plain int, so the enum values are converted here and the results are
    // converted again before they are compared.
    const int none = int(HelpProblem::None);
    const int damaged = int(HelpProblem::Damaged);
    // This byte sends chmlib's decompressor through a wild pointer (SIGSEGV).
    QTest::newRow("one byte changed: chmlib crashes") << QByteArray("byte 8768 165") << QByteArray() << none << damaged;
    // Enough is left for the file to open, so the damage shows only when the page is read.
    QTest::newRow("half the file") << QByteArray("half") << QByteArray() << none << damaged;
    QTest::newRow("not a help file") << QByteArray("text") << QByteArray() << damaged << damaged;
    // The page column is not looked at in this row or the ones after it, because no file is opened
    // there to read from.
    QTest::newRow("missing") << QByteArray("remove") << QByteArray() << int(HelpProblem::MissingFile) << damaged;
    // With an empty damage column the copy stays intact, so the problem comes from the reader
    // alone. In the script, $$ is the shell's own process number.
    QTest::newRow("reader killed by a signal") << QByteArray() << QByteArray("kill -SEGV $$") << damaged << damaged;
    // exec puts the command in place of the shell, so ending the reader's process ends the command
    // too and leaves no child behind.
    QTest::newRow("reader never ends") << QByteArray() << QByteArray("exec sleep 60") << damaged << damaged;
    QTest::newRow("reader says too much") << QByteArray() << QByteArray("exec cat /dev/zero") << damaged << damaged;
}

void TestHelpEngine::damagedHelpFile()
{
    QFETCH(QByteArray, damage);
    QFETCH(QByteArray, reader);
    QFETCH(int, opened);
    QFETCH(int, page);
    QTemporaryDir dir;
    // The damage is done to a copy, since the other tests read the built file.
    const QString copy = dir.filePath(QStringLiteral("help.chm"));
    QVERIFY(QFile::copy(builtHelpFile(), copy));
    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    if (damage.startsWith("byte ")) {
        // "byte 8768 165" splits into three parts: the byte at offset 8768 is set to 165.
        const QList<QByteArray> at = damage.split(' ');
        bytes[at[1].toInt()] = char(at[2].toInt());
    } else if (damage == "half") {
        bytes.truncate(bytes.size() / 2);
    } else if (damage == "text") {
        bytes = "not a compiled help file";
    }
    // Emptied first, so that a shorter replacement, such as half the file, leaves nothing of the
    // old end behind.
    file.resize(0);
    file.write(bytes);
    file.close();
    if (damage == "remove")
        QVERIFY(QFile::remove(copy));
    // The fake reader is set before the engine is created, and cleanup() restores the real one.
    // Rows without a script keep the real reader.
    if (!reader.isEmpty())
        setHelpReaderPath(writeFakeReader(dir, reader));

    HelpEngine engine;
    HelpProblem problem = HelpProblem::None;
    QElapsedTimer took;
    took.start();
    const std::shared_ptr<HelpFile> help = engine.open(copy, &problem);
    QCOMPARE(int(problem), opened);
    // A file comes back exactly when no problem is reported, so a caller may test either one.
    QCOMPARE(bool(help), opened == int(HelpProblem::None));
    if (help) {
        // readObject() tells why a page could not be read; read() on the same page only gives no
        // value.
        QCOMPARE(int(help->readObject(QStringLiteral("/词语查询.htm")).problem), page);
        QVERIFY(!help->read(QStringLiteral("/词语查询.htm")));
    }
    // The sleeping reader would take 60 seconds, so staying under 15 shows that it was stopped and
    // not waited for.
    QVERIFY(took.elapsed() < 15000); // each reader run is cut off after a few seconds

    // The viewer says what went wrong in place of the page.
    setProgramDir(dir.path());
    ui::installHelpService();
    QWidget owner;
    ui::HelpViewer *viewer = showWordTopic(owner);
    QVERIFY(viewer);
    const QString shown = viewer->browser()->toPlainText();
    // A problem with the file itself decides the text first. If the file opened, the page must be
    // what failed, and the text names that page as well. The viewer's request runs through the
    // same file and reader as above.
    const QString expected = opened == int(HelpProblem::MissingFile) ? ui::HelpViewer::missingFileText(copy)
        : opened == int(HelpProblem::Damaged)                        ? ui::HelpViewer::damagedFileText(copy)
                                              : ui::HelpViewer::damagedTopicText(copy, QStringLiteral("词语查询.htm"));
    QVERIFY2(shown.contains(expected), qPrintable(shown));
}

void TestHelpEngine::failureReachesTheErrorBox()
{
    // Set up before the request, because the checks below read the message it has recorded.
    test::RecordingMessages messages;
    setApplicationTitle(QStringLiteral("Mirulan汉语电子字典"));
    // Installing the service with a library that does not exist raises nothing; the failure
    // appears at the first request for a topic.
    ui::installHelpService(QStringLiteral("libmirulan-no-such-help.so.1"));
    const bool completed = guarded([] { ShowHelpTopic(nullptr, QStringLiteral("help.chm::/词语查询.htm")); });
    // guarded() turns the raised error into a message box and returns false, so the caller sees
    // that the request did not complete.
    QVERIFY(!completed);
    QCOMPARE(messages.messages.size(), 1);
    QCOMPARE(messages.messages[0].text, kNotInstalled);
    QCOMPARE(messages.messages[0].title, QStringLiteral("Mirulan汉语电子字典"));
    QCOMPARE(messages.messages[0].icon, MessageIcon::Error);
}

void TestHelpEngine::parseAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("topic");
    // The "::" separates the file from the topic: the part before it is the file, the part after
    // it keeps its leading slash.
    QTest::newRow("program topic") << QStringLiteral("/opt/mirulan/help.chm::/词语查询.htm")
                                   << QStringLiteral("/opt/mirulan/help.chm") << QStringLiteral("/词语查询.htm");
    // A missing slash is added, so "index.htm" and "/index.htm" name the same topic.
    QTest::newRow("topic without slash") << QStringLiteral("/a/help.chm::index.htm") << QStringLiteral("/a/help.chm")
                                         << QStringLiteral("/index.htm");
    QTest::newRow("file only") << QStringLiteral("/a/help.chm") << QStringLiteral("/a/help.chm") << QString();
    // Nothing after the separator counts the same as no separator: the topic is empty in both
    // rows.
    QTest::newRow("empty topic") << QStringLiteral("/a/help.chm::") << QStringLiteral("/a/help.chm") << QString();
}

void TestHelpEngine::parseAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, file);
    QFETCH(QString, topic);
    const HelpAddress parsed = HelpAddress::parse(address);
    QCOMPARE(parsed.file, file);
    QCOMPARE(parsed.topic, topic);
}

void TestHelpEngine::topicsOfTheBuiltHelpFile_data()
{
    // The topic is the page's file name, the title must match its title element exactly, and the
    // last column is a phrase that must occur somewhere in the page.
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("main window") << QStringLiteral("新增功能.htm") << QStringLiteral("新增功能")
                                 << (mirulan::product::version() + QStringLiteral("版新增"));
    QTest::newRow("character window") << QStringLiteral("单字查询.htm") << QStringLiteral("单字查询")
                                      << QStringLiteral("请输入一个汉字，不能为英文或数字!");
    QTest::newRow("word window") << QStringLiteral("词语查询.htm") << QStringLiteral("词语查询")
                                 << QStringLiteral("首位相符");
    QTest::newRow("idiom window") << QStringLiteral("成语查询.htm") << QStringLiteral("成语查询")
                                  << QStringLiteral("成语接龙");
    QTest::newRow("full-text window") << QStringLiteral("全文检索.htm") << QStringLiteral("全文检索")
                                      << QStringLiteral("中止");
    QTest::newRow("other lookups") << QStringLiteral("其他查询.htm") << QStringLiteral("其他查询")
                                   << QStringLiteral("没有你要查找的歇后语!");
    QTest::newRow("appendix") << QStringLiteral("附录.htm") << QStringLiteral("附录")
                              << QStringLiteral("查看历史上的今天需要先连接上网，请检查网络是否畅通!");
    QTest::newRow("settings") << QStringLiteral("设置.htm") << QStringLiteral("设置") << QStringLiteral("文本朗读");
    QTest::newRow("update") << QStringLiteral("在线升级.htm") << QStringLiteral("在线升级")
                            << QStringLiteral("3.替换旧版本，运行新版本");
    QTest::newRow("index") << QStringLiteral("index.htm") << QStringLiteral("Mirulan汉语电子字典帮助")
                           << QStringLiteral("F1");
}

void TestHelpEngine::topicsOfTheBuiltHelpFile()
{
    QFETCH(QString, topic);
    QFETCH(QString, title);
    QFETCH(QString, mentions);
    QTemporaryDir elsewhere;
    // Another working directory shows that the help file is found by its program directory and not
    // by where the program was started.
    WorkingDirectory cd(elsewhere.path());
    setProgramDir(QString::fromUtf8(build::programDir));

    HelpEngine engine;
    // The file name is appended directly, which relies on programDir() ending in a slash.
    const HelpAddress address = HelpAddress::parse(programDir() + QStringLiteral("help.chm::/") + topic);
    const std::shared_ptr<HelpFile> file = engine.open(address.file);
    QVERIFY(file);
    const std::optional<QByteArray> page = file->read(address.topic);
    QVERIFY(page);
    const QString html = QString::fromUtf8(*page);
    QVERIFY(html.contains(QStringLiteral("charset=utf-8")));
    QVERIFY2(html.contains(QStringLiteral("<title>") + title + QStringLiteral("</title>")), qPrintable(html.left(400)));
    QVERIFY(html.contains(mentions));

    // Every page, picture or style sheet the page refers to is in the file.
    static const QRegularExpression reference(QStringLiteral("(?:href|src)=\"([^\"#:]+)\""));
    // The pattern takes only references without "#" or ":", which leaves out jumps within a page
    // and addresses with a scheme such as http:. The count makes sure that the loop has really
    // checked something.
    int references = 0;
    for (auto it = reference.globalMatch(html); it.hasNext(); ++references) {
        const QString target = it.next().captured(1);
        // Targets are looked up from the root of the file, so the pages and what they refer to
        // have to lie at its top level.
        const std::optional<QByteArray> content = file->read(QLatin1Char('/') + target);
        QVERIFY2(content && !content->isEmpty(), qPrintable(topic + " refers to missing " + target));
    }
    QVERIFY(references > 0);
}

void TestHelpEngine::contentsOfTheBuiltHelpFile()
{
    HelpEngine engine;
    const std::shared_ptr<HelpFile> file = engine.open(builtHelpFile());
    QVERIFY(file);
    QCOMPARE(file->defaultTopic(), QStringLiteral("/index.htm"));
    // The name of the contents file is asked from the help file itself, not fixed in the test.
    const std::optional<QByteArray> hhc = file->read(file->contentsFile());
    QVERIFY(hhc);
    QStringList listed;
    for (const HelpContentsEntry &entry : parseHelpContents(QString::fromUtf8(*hhc))) {
        QVERIFY2(file->contains(QLatin1Char('/') + entry.local), qPrintable(entry.local));
        listed << entry.local;
    }
    // Compares the order as well as the names, so a page added to the contents, removed or moved
    // has to be changed here too.
    QCOMPARE(listed,
        QStringList({"index.htm", "新增功能.htm", "单字查询.htm", "词语查询.htm", "成语查询.htm", "全文检索.htm",
            "其他查询.htm", "附录.htm", "设置.htm", "在线升级.htm"}));
    QVERIFY(file->files().contains(QStringLiteral("/help.css")));
    // A page that is not there gives no value and raises nothing.
    QVERIFY(!file->read(QStringLiteral("/没有这一页.htm")));
}

// The idioms the help gives as examples of the search patterns ("AABB式有
// “明明白白”") are idioms of the built dictionary, of that pattern: a pupil
// who tries one finds it.
void TestHelpEngine::patternExamplesAreIdiomsOfTheDictionary()
{
    const QString database = QString::fromUtf8(build::programDir) + QStringLiteral("/data.db");
    // The examples can only be looked up in a built dictionary; without one the test is skipped,
    // not failed.
    if (!QFile::exists(database))
        QSKIP("the program directory holds no built data");
    if (QFile::exists(QString::fromUtf8(build::programDir) + QStringLiteral("/data/reduced-dictionary.txt")))
        QSKIP("the program directory holds the smaller dictionary (精简词库), built without the source data");
    HelpEngine engine;
    const std::shared_ptr<HelpFile> file = engine.open(builtHelpFile());
    QVERIFY(file);
    const std::optional<QByteArray> page = file->read(QStringLiteral("/成语查询.htm"));
    QVERIFY(page);

    const QMap<QString, IdiomPattern> patterns = {
        {QStringLiteral("AABB"), IdiomPattern::Aabb},
        {QStringLiteral("ABCB"), IdiomPattern::Abcb},
        {QStringLiteral("ABAC"), IdiomPattern::Abac},
        {QStringLiteral("AABC"), IdiomPattern::Aabc},
        {QStringLiteral("ABCC"), IdiomPattern::Abcc},
    };
    static const QRegularExpression example(QStringLiteral("([ABC]{4})式有“([^”]+)”"));
    // Collects the pattern names met on the page, so that the last check can tell whether one has
    // no example.
    QSet<QString> patternsShown;
    for (auto it = example.globalMatch(QString::fromUtf8(*page)); it.hasNext();) {
        // For "AABB式有“明明白白”" the first capture is "AABB" and the second "明明白白".
        const QRegularExpressionMatch m = it.next();
        const QString idiom = m.captured(2);
        // The expression also accepts letter groups that are no known pattern, such as "ABCA";
        // those fail here.
        QVERIFY2(patterns.contains(m.captured(1)), qPrintable(m.captured(0)));
        // The pattern is checked on the characters first; the query after it then makes sure that
        // the idiom is really in the dictionary.
        QVERIFY2(idiom.size() == 4 && matchesPattern(patterns.value(m.captured(1)), idiom), qPrintable(m.captured(0)));
        DictQuery query(Table::Cy, database);
        query.openMatch(QStringLiteral("name"), Match::Exact, idiom);
        QVERIFY2(!query.isEmpty(), qPrintable(idiom + QStringLiteral(" is not in the idiom table")));
        patternsShown << m.captured(1);
    }
    // Each name collected is a key of the map, so equal sizes mean that all the patterns have an
    // example. A page without any match fails here too.
    QCOMPARE(patternsShown.size(), patterns.size());
}

void TestHelpEngine::missingHelpFile()
{
    QTemporaryDir dir;
    HelpEngine engine;
    // A missing file gives a null result and no exception; the engine itself counts as loaded
    // afterwards. Only a missing library or reader raises.
    QVERIFY(!engine.open(dir.filePath(QStringLiteral("help.chm"))));
    QVERIFY(engine.isLoaded());
    QFile notHelp(dir.filePath(QStringLiteral("plain.chm")));
    QVERIFY(notHelp.open(QIODevice::WriteOnly));
    notHelp.write("not a compiled help file");
    notHelp.close();
    // A file that exists but is not compiled help gives the same null result when the caller does
    // not ask for the problem.
    QVERIFY(!engine.open(notHelp.fileName()));
}

void TestHelpEngine::parseContents()
{
    // The sample mixes what such files may contain: a site properties object that is no entry,
    // tags in upper and lower case, single quotes, a value without quotes, an escaped "&", a
    // nested list and a heading without a page.
    const QString hhc = QStringLiteral(
        "<HTML><BODY><OBJECT type=\"text/site properties\"><param name=\"Window Styles\" value=\"0x800025\"></OBJECT>"
        "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"首页 &amp; 目录\"><param name=\"Local\" "
        "value=\"index.htm\"></OBJECT>"
        "<ul><li><object type='text/sitemap'><PARAM NAME=Name VALUE=\"单字\"><param name=\"Local\" "
        "value=\"a/单字查询.htm\"></object></ul>"
        "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"标题\"></OBJECT></UL></BODY></HTML>");
    // The first number is the depth: 0 in the outer list, 1 in the nested one, and 0 again for the
    // heading after it. A heading without a page has an empty address.
    const QList<HelpContentsEntry> expected = {
        {0, QStringLiteral("首页 & 目录"), QStringLiteral("index.htm")},
        {1, QStringLiteral("单字"), QStringLiteral("a/单字查询.htm")},
        {0, QStringLiteral("标题"), QString()},
    };
    QCOMPARE(parseHelpContents(hhc), expected);
}

void TestHelpEngine::viewerShowsTopicAndFollowsLinks()
{
    test::RecordingMessages messages;
    QTemporaryDir elsewhere;
    WorkingDirectory cd(elsewhere.path());
    QWidget owner;
    ui::HelpViewer *viewer = showBuiltWordTopic(owner);
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QVERIFY(viewer->isWindow());
    QCOMPARE(viewer->currentTopic(), QStringLiteral("/词语查询.htm"));
    QCOMPARE(viewer->browser()->documentTitle(), QStringLiteral("词语查询"));
    QVERIFY(viewer->browser()->toPlainText().contains(QStringLiteral("四种查法")));
    auto *contents = viewer->findChild<QTreeWidget *>(QStringLiteral("contents"));
    // The contents tree follows the page shown, so its current item must be the topic that was
    // asked for.
    QVERIFY(contents && contents->currentItem());
    QCOMPARE(contents->currentItem()->text(0), QStringLiteral("词语查询"));

    // A link to another topic, as the page writes it.
    Q_EMIT viewer->browser()->anchorClicked(viewer->browser()->source().resolved(QUrl(QStringLiteral("成语查询.htm"))));
    QCOMPARE(viewer->currentTopic(), QStringLiteral("/成语查询.htm"));
    // Following the link has left a history entry; going back must update currentTopic() as well
    // as the page.
    QVERIFY(viewer->browser()->isBackwardAvailable());
    viewer->browser()->backward();
    QCOMPARE(viewer->currentTopic(), QStringLiteral("/词语查询.htm"));

    // Another window asks: the same viewer comes over to it.
    QWidget other;
    other.show();
    QVERIFY(guarded([&] { ShowHelpTopic(&other, QStringLiteral("help.chm::/全文检索.htm")); }));
    // The viewer has become a child of the second window, which now owns it. It is the same
    // object, so the pointer from the first request still holds.
    QCOMPARE(other.findChild<ui::HelpViewer *>(), viewer);
    QCOMPARE(viewer->currentTopic(), QStringLiteral("/全文检索.htm"));
    QVERIFY(messages.messages.isEmpty());
}

void TestHelpEngine::viewerReportsMissingTopicInItsPage()
{
    test::RecordingMessages messages;
    QTemporaryDir emptyProgramDir;
    QWidget owner;
    // Installed once for both halves of the test: the program directory changes between them, so
    // the service has to look it up at each request.
    ui::installHelpService();

    setProgramDir(QString::fromUtf8(build::programDir));
    // The request counts as completed although the page does not exist: the viewer opens and says
    // so in its page, with no topic set.
    QVERIFY(guarded([&] { ShowHelpTopic(&owner, QStringLiteral("help.chm::/没有这一页.htm")); }));
    auto *viewer = owner.findChild<ui::HelpViewer *>();
    QVERIFY(viewer);
    QCOMPARE(viewer->currentTopic(), QString());
    QVERIFY(viewer->browser()->toPlainText().contains(QStringLiteral("帮助文件中没有“没有这一页.htm”这一页。")));

    setProgramDir(emptyProgramDir.path());
    QVERIFY(guarded([&] { ShowHelpTopic(&owner, QStringLiteral("help.chm::/词语查询.htm")); }));
    // The viewer from the first request is looked at again, so the second request must have reused
    // it.
    QVERIFY(viewer->browser()->toPlainText().contains(QStringLiteral("找不到帮助文件")));
    QVERIFY(messages.messages.isEmpty());
}

void TestHelpEngine::viewerIsUsableOverAModalOwner()
{
    setProgramDir(QString::fromUtf8(build::programDir));
    ui::installHelpService();
    QWidget lookupWindow; // the lookup windows are shown application-modal
    lookupWindow.setWindowModality(Qt::ApplicationModal);
    lookupWindow.show();
    // The modal window has to be on screen first, or the viewer would not be tested against a
    // window that blocks the others.
    QVERIFY(QTest::qWaitForWindowExposed(&lookupWindow));

    QVERIFY(guarded([&] { ShowHelpTopic(&lookupWindow, QStringLiteral("help.chm::/词语查询.htm")); }));
    auto *viewer = lookupWindow.findChild<ui::HelpViewer *>();
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    auto *home = viewer->findChild<QAction *>(QStringLiteral("home"));
    auto *tools = viewer->findChild<QToolBar *>(QStringLiteral("navigation"));
    QVERIFY(home && tools);
    // Clicked through the window system, where input to blocked windows is dropped.
    const QPoint at = tools->widgetForAction(home)->mapTo(viewer, QPoint(8, 8));
    // The position was mapped to the viewer because the click goes to its native window and not to
    // the button widget.
    QTest::mouseClick(viewer->windowHandle(), Qt::LeftButton, {}, at);
    // The click travels through the event loop, so the topic is checked repeatedly until it
    // changes or the time runs out.
    QTRY_COMPARE(viewer->currentTopic(), QStringLiteral("/index.htm"));
}

void TestHelpEngine::viewerClosesByItsButtonAndEsc()
{
    QWidget owner;
    ui::HelpViewer *viewer = showBuiltWordTopic(owner);
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));

    // Esc, wherever the focus is in the viewer: on the page here.
    viewer->activateWindow();
    viewer->browser()->setFocus();
    // The key goes to the page widget, so the test also covers Esc being handled while a child of
    // the viewer has the focus.
    QTest::keyClick(viewer->browser(), Qt::Key_Escape);
    QVERIFY(!viewer->isVisible());
    // Esc must close the viewer only and not its owner.
    QVERIFY(owner.isVisible());

    // Its own close button; asking again brings it back.
    QCOMPARE(showWordTopic(owner), viewer);
    // The viewer was hidden, not destroyed: the same object is shown again, so a pointer to it
    // stays good after closing.
    QVERIFY(viewer->isVisible());
    auto *tools = viewer->findChild<QToolBar *>(QStringLiteral("navigation"));
    auto *close = viewer->findChild<QAction *>(QStringLiteral("close"));
    QVERIFY(tools && close);
    QCOMPARE(close->text(), QStringLiteral("关闭"));
    // Clicks the button that the toolbar made for the action instead of triggering the action, so
    // the button itself is tested as well.
    QTest::mouseClick(tools->widgetForAction(close), Qt::LeftButton);
    QVERIFY(!viewer->isVisible());
}

QTEST_MAIN(TestHelpEngine)
#include "tst_helpengine.moc"
