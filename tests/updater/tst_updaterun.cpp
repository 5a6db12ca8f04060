// Whole update runs against a scripted server: from the settings file and the
// signed descriptor through the transfers to the installed files and the
// restarted dictionary, and every way a run must end with nothing installed.
#include "Guard.h"
#include "SettingsFile.h"
#include "TestSupport.h"
#include "UpdateFixture.h"
#include "UpdateRun.h"
#include "UpdaterTexts.h"

#include <QTest>

using namespace mirulan;
using namespace mirulan::update;
using namespace mirulan::test;

namespace {

// Serves both as the file name of the program in the program directory and, with the same text, as
// the product name that descriptors carry.
const QString kProgram = QStringLiteral("Mirulan汉语电子字典");

// The box expected when a started run fails. Comparing whole messages checks the title and the
// icon along with the text.
Message errorBox(const QString &text)
{
    return {text, QStringLiteral("错误"), MessageIcon::Error};
}

// One run as the window would make it: creation, then "自动升级".
struct Run {
    // Calls create() at once, so the settings file must be written before a Run is made. start()
    // is left to the test, which can first look at the state after creation or hook into the view.
    explicit Run(UpdateFixture &f, DictionaryCloser::Outcome outcome = DictionaryCloser::Outcome::Closed)
    {
        closer.outcome = outcome;
        run.emplace(view, f.environment(&closer));
        automatic = run->create();
    }
    RecordingView view;
    FakeCloser closer;
    // Optional so that it can be built in the constructor body, after the closer has its outcome.
    // It is declared after view and closer, which it refers to, and is therefore destroyed before
    // them.
    std::optional<UpdateRun> run;
    // What create() returned: whether the settings ask for a start without a click.
    bool automatic = false;
};

} // namespace

// Each test prepares a program directory and its option.ini through UpdateFixture, usually
// publishes a descriptor with files on the scripted server, and then drives an UpdateRun. start()
// returns when the run is over, so the results are checked right after it, with no waiting. The
// recording view, messages, shell and closer show what the user would have seen and what would
// have been started or closed. Cases that must fail also check that the installed files are
// unchanged.
class UpdateRunTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newerVersionIsTransferredVerifiedAndInstalled();
    void noNewerVersion_data();
    void noNewerVersion();
    void updaterOwnCopyStaysWaiting_data();
    void updaterOwnCopyStaysWaiting();
    void cancelDuringSecondOfThreeFiles();
    void refusedDescriptorsTransferNothing_data();
    void refusedDescriptorsTransferNothing();
    void aFailedFileInstallsNothing_data();
    void aFailedFileInstallsNothing();
    void dictionaryNotAnsweringReplacesNothing();
    void missingUpdateDirectory();
    void automaticStart_data();
    void automaticStart();
    void closingByHandErasesTheAutomaticFlag();
};

// Covers three kinds of file in one run: the program in the top directory, a page that its ml
// entry places in fulu, and a file that was not installed before. Two of them replace something
// and so need a backup; the third does not.
void UpdateRunTest::newerVersionIsTransferredVerifiedAndInstalled()
{
    UpdateFixture f;
    f.writeSettings(QStringLiteral("[version]\r\nver=4.3\r\n"));
    f.writeFile(kProgram, "old program");
    f.writeFile(QStringLiteral("fulu/附录.htm"), "old page");
    // The old program is made executable here so that the permission check after the run can show
    // that the replacement took the bit over.
    QFile::setPermissions(f.path(kProgram), QFile::permissions(f.path(kProgram)) | QFile::ExeOwner);
    const QByteArray program = patternBytes(70000, 11);
    f.publish(QStringLiteral("4.3"), QStringLiteral("4.4"),
        {{kProgram, program, QString(), QStringLiteral("2026-12-20")},
            {QStringLiteral("附录.htm"), "new page", QStringLiteral("fulu")},
            {QStringLiteral("新文件.txt"), "brand new", QString()}});
    RecordingMessages messages;
    RecordingShell shell;
    Run r(f);
    QVERIFY(!r.automatic);
    QCOMPARE(r.view.selectedRow, 0);
    QCOMPARE(r.view.baseAddress, f.baseAddress());
    QCOMPARE(r.run->currentVersion(), QStringLiteral("4.3"));

    r.run->start();

    // The list holds bare names in the order of publishing; the page appears without its fulu
    // directory.
    QCOMPARE(r.run->fileList(), QStringList({kProgram, QStringLiteral("附录.htm"), QStringLiteral("新文件.txt")}));
    QCOMPARE(r.view.rows.size(), 3);
    QCOMPARE(r.view.rows[0].date, QStringLiteral("2026-12-20"));
    QCOMPARE(r.view.rows[0].state, QStringLiteral("更新"));
    QCOMPARE(r.view.pictures(), QList<int>({kDone, kDone, kDone}));
    QCOMPARE(r.view.shownLatest, QStringLiteral("4.4"));
    QVERIFY(r.view.steps[1] && r.view.steps[2]);
    // The dictionary is asked to close once for the whole run, not once per file.
    QCOMPARE(r.closer.calls, 1);
    QCOMPARE(messages.messages,
        QList<Message>({{QStringLiteral("升级完成，最新版本为：4.4\r\n单击确定按钮将运行新版本！"),
            QStringLiteral("升级"), MessageIcon::Information}}));
    QVERIFY(r.view.installedShown);
    QVERIFY(r.view.ended);
    QVERIFY(!r.view.closed); // ends without the close handling
    QCOMPARE(shell.started, QStringList{f.path(kProgram)});

    QCOMPARE(f.readFile(kProgram), program);
    QVERIFY(QFile::permissions(f.path(kProgram)) & QFile::ExeOwner);
    QCOMPARE(f.readFile(QStringLiteral("fulu/附录.htm")), QByteArray("new page"));
    QCOMPARE(f.readFile(QStringLiteral("新文件.txt")), QByteArray("brand new"));
    // Backups of what was replaced, taken from where each file lives.
    QCOMPARE(f.readFile(QStringLiteral("backup/") + kProgram + QStringLiteral(".bak")), QByteArray("old program"));
    // Backups lie flat in backup/, so the page from fulu/附录.htm is saved as backup/附录.htm.bak.
    QCOMPARE(f.readFile(QStringLiteral("backup/附录.htm.bak")), QByteArray("old page"));
    // Transferred files wait flat in update/ as well. After a complete install neither they nor
    // the journal may remain.
    QVERIFY(!f.exists(QStringLiteral("update/") + kProgram));
    QVERIFY(!f.exists(QStringLiteral("update/附录.htm")));
    QVERIFY(!f.exists(QStringLiteral("update/install.journal")));
    // The saved descriptor without its Version section.
    const SettingsFile saved(f.path(QStringLiteral("update/update.ini")));
    // ReadString gives back its third argument when the key is missing, so reading "gone" proves
    // that the entry is no longer there.
    QCOMPARE(saved.ReadString(QStringLiteral("Version"), QStringLiteral("latest version"), QStringLiteral("gone")),
        QStringLiteral("gone"));
    // The sections of the files must survive the removal of Version, including the directory each
    // file belongs to.
    QCOMPARE(saved.ReadString(QStringLiteral("附录.htm"), QStringLiteral("ml"), QString()), QStringLiteral("fulu"));
    QVERIFY(f.nothingOutside());
}

void UpdateRunTest::noNewerVersion_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("offered");
    QTest::newRow("4.3 offered to 4.3") << "4.3"
                                        << "4.3";
    // 4.10 does not count as newer than 4.9. A comparison part by part would rank 10 above 9 and
    // offer the update, which would break this row.
    QTest::newRow("4.10 offered to 4.9") << "4.9"
                                         << "4.10";
}

// The descriptor alone decides here: the user gets an information box, the window closes, and
// neither the file nor the dictionary is touched.
void UpdateRunTest::noNewerVersion()
{
    QFETCH(QString, current);
    QFETCH(QString, offered);
    UpdateFixture f;
    f.writeSettings(QStringLiteral("[version]\r\nver=%1\r\n").arg(current));
    f.publish(current, offered, {{QStringLiteral("a.txt"), "a"}});
    RecordingMessages messages;
    Run r(f);
    r.run->start();
    QCOMPARE(messages.messages,
        QList<Message>({{QStringLiteral("你现在使用的是最新版本，无需升级！"), QStringLiteral("提示"),
            MessageIcon::Information}}));
    QVERIFY(r.view.closed);
    QCOMPARE(f.server.requestCount(f.filePath(QStringLiteral("a.txt"))), 0);
    QVERIFY(!f.exists(QStringLiteral("a.txt")));
    QCOMPARE(r.closer.calls, 0);
}

// The name is matched with its case: "Update" is held back, while "UPDATE" is installed like any
// other file. The second row needs a case-sensitive file system, because the two names must hold
// different contents side by side.
void UpdateRunTest::updaterOwnCopyStaysWaiting_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("waits");
    QTest::newRow("the updater's own copy") << "Update" << true;
    QTest::newRow("another case") << "UPDATE" << false;
}

void UpdateRunTest::updaterOwnCopyStaysWaiting()
{
    QFETCH(QString, name);
    QFETCH(bool, waits);
    UpdateFixture f;
    f.writeSettings(QStringLiteral("[version]\r\nver=4.3\r\n"));
    f.writeFile(QStringLiteral("Update"), "running updater");
    f.publish(QStringLiteral("4.3"), QStringLiteral("4.4"), {{name, "new copy"}});
    RecordingMessages messages;
    RecordingShell shell;
    Run r(f);
    r.run->start();
    // A copy that is held back still counts as done, and the run ends normally.
    QCOMPARE(r.view.pictures(), QList<int>({kDone}));
    QVERIFY(r.view.ended);
    QCOMPARE(f.readFile(QStringLiteral("Update")), QByteArray("running updater"));
    // Installed and removed from update/; only the updater's own copy waits there for the dictionary.
    QCOMPARE(f.exists(QStringLiteral("update/") + name), waits);
    if (waits)
        QCOMPARE(f.readFile(QStringLiteral("update/Update")), QByteArray("new copy"));
    else
        QCOMPARE(f.readFile(name), QByteArray("new copy"));
}

// The first run is cancelled from inside its own progress report; a second run on the same
// directory then has to pick up what the first one left.
void UpdateRunTest::cancelDuringSecondOfThreeFiles()
{
    UpdateFixture f;
    f.writeSettings(QStringLiteral("[version]\r\nver=4.3\r\n"));
    // The middle file has 16 << 20 = 16777216 bytes, large enough to be caught half way; its
    // neighbours have 40000 each.
    const QList<PublishedFile> files{{QStringLiteral("one.bin"), patternBytes(40000, 1)},
        {QStringLiteral("two.bin"), patternBytes(16 << 20, 2)}, {QStringLiteral("three.bin"), patternBytes(40000, 3)}};
    f.publish(QStringLiteral("4.3"), QStringLiteral("4.4"), files);
    // File 2 arrives slowly, however fast the machine: a report of its
    // progress comes while it is still on its way.
    f.server.put(f.filePath(QStringLiteral("two.bin")), Resource{files[1].content, Misbehaviour::Trickle, 1 << 16});
    const auto before = f.snapshot();
    RecordingMessages messages;
    RecordingShell shell;
    {
        // The block destroys this Run before the second one is made on the same directory.
        Run r(f);
        // Called from within start(), so it has to be set before that call. The conditions pick
        // the moment when file 1 is done and file 2 is still under way. closeOrCancel() returns
        // false because the click stops the transfer and the window stays open. A failing QVERIFY
        // leaves just this lambda; the run goes on.
        r.view.onProgress = [&] {
            // Progress comes about every 16 ms; the first report during file 2 brings the click.
            if (r.view.rows.size() == 3 && r.view.rows[0].picture == kDone && r.view.progressPercent < 100
                && r.run->cancelCaption() == QStringLiteral("取消下载"))
                QVERIFY(!r.run->closeOrCancel()); // the click on "取消下载"
        };
        r.run->start();
        // three.bin was never requested, yet it is marked as failed along with the interrupted
        // file.
        QCOMPARE(r.view.pictures(), QList<int>({kDone, kFailed, kFailed}));
        QCOMPARE(r.view.page, Page::Servers);
        QVERIFY(r.view.startEnabled);
        QVERIFY(!r.view.steps[1] && !r.view.steps[2]);
        QCOMPARE(r.view.cancelCaption, QStringLiteral("关闭"));
        // Cancelling is the user's own choice, so no error box may appear.
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(r.closer.calls, 0);
    }
    const qint64 partial = QFileInfo(f.path(QStringLiteral("update/two.bin"))).size();
    // Both limits are strict: with nothing or everything of the file on disk, the second run would
    // have nothing to resume.
    QVERIFY(partial > 0 && partial < (16 << 20));
    QVERIFY(!f.exists(QStringLiteral("two.bin")));
    QCOMPARE(f.server.requestCount(f.filePath(QStringLiteral("three.bin"))), 0);

    // The next run resumes file 2 from its size and installs all three.
    f.server.clearRequests();
    Run again(f);
    again.run->start();
    QCOMPARE(again.view.pictures(), QList<int>({kDone, kDone, kDone}));
    // The request is lowered first, so the spelling of the header name does not matter. With 65536
    // bytes on disk, the text looked for is "range: bytes=65536-"; the closing dash keeps a longer
    // number such as 655360 from matching.
    bool resumed = false;
    for (const QByteArray &request : f.server.requests())
        resumed = resumed
            || (request.contains("two.bin")
                && request.toLower().contains("range: bytes=" + QByteArray::number(partial) + "-"));
    QVERIFY(resumed);
    QCOMPARE(f.server.requestCount(f.filePath(QStringLiteral("one.bin"))), 0); // complete already: no request
    for (const PublishedFile &file : files)
        QCOMPARE(f.readFile(file.name), file.content);
    Q_UNUSED(before);
}

// The variant selects how the test spoils the descriptor, and the message is the exact text of the
// box that must follow.
void UpdateRunTest::refusedDescriptorsTransferNothing_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("message");
    QTest::newRow("unsigned") << "unsigned" << kUnsigned;
    QTest::newRow("wrong signature") << "wrong signature" << kBadSignature;
    QTest::newRow("expired, replayed") << "expired" << kExpired;
    QTest::newRow("another product") << "other product" << kOtherProduct;
    QTest::newRow("a name with ../") << "dotdot" << kUnsafePath;
    QTest::newRow("an absolute ml") << "absolute ml" << kUnsafePath;
    QTest::newRow("an escaping ml") << "escaping ml" << kUnsafePath;
}

void UpdateRunTest::refusedDescriptorsTransferNothing()
{
    QFETCH(QString, variant);
    QFETCH(QString, message);
    UpdateFixture f;
    f.writeSettings(QStringLiteral("[version]\r\nver=4.3\r\n"));
    f.writeFile(QStringLiteral("a.txt"), "installed");
    const QList<PublishedFile> files{{QStringLiteral("a.txt"), "evil", QStringLiteral("fulu")}};
    // The expired and the other-product variants are settled here through the date and the product
    // name, and are not published again below. The remaining variants replace this descriptor with
    // one of their own.
    f.publish(QStringLiteral("4.3"), QStringLiteral("4.4"), files,
        variant == QLatin1String("expired") ? QDate::currentDate().addDays(-10) : QDate::currentDate().addDays(10),
        variant == QLatin1String("other product") ? QStringLiteral("别的字典") : QStringLiteral("Mirulan汉语电子字典"));
    // The path variants are edited first and signed afterwards. Their signature therefore matches,
    // and the refusal has to come from the check of the paths.
    QByteArray text = f.descriptorText(QStringLiteral("4.4"), files);
    if (variant == QLatin1String("dotdot"))
        text.replace("[a.txt]", "[../a.txt]");
    if (variant == QLatin1String("absolute ml"))
        text.replace("ml=fulu", "ml=/tmp");
    // fulu/.. resolves to the program directory itself, but it must be refused all the same:
    // ending up inside the directory is not enough.
    if (variant == QLatin1String("escaping ml"))
        text.replace("ml=fulu", "ml=fulu/..");
    // The wrong signature is made over the text plus one space, so it is well formed but belongs
    // to other content. The unsigned variant gets an empty one.
    if (variant == QLatin1String("unsigned"))
        f.publishRaw(QStringLiteral("4.3"), text, QByteArray());
    else if (variant == QLatin1String("wrong signature"))
        f.publishRaw(QStringLiteral("4.3"), text, f.sign(text + " "));
    else if (variant != QLatin1String("expired") && variant != QLatin1String("other product"))
        f.publishRaw(QStringLiteral("4.3"), text, f.sign(text));
    // The server has an answer ready even for the name with ../, so a run that asked for it would
    // receive data instead of a plain not-found.
    f.server.put(f.filePath(QStringLiteral("../a.txt")), Resource{"evil"});
    // Taken after all the preparation and before the Run exists, so the comparison at the end
    // covers creation as well as the run.
    const auto before = f.snapshot();

    RecordingMessages messages;
    Run r(f);
    r.run->start();
    QCOMPARE(messages.messages, QList<Message>{errorBox(message)});
    QCOMPARE(r.view.page, Page::Servers);
    QVERIFY(r.run->fileList().isEmpty());
    for (const QByteArray &request : f.server.requests())
        QVERIFY2(request.contains("update.htm"), request.constData()); // only the descriptor and its signature
    QCOMPARE(f.snapshot(), before);
    QVERIFY(f.nothingOutside());
    QCOMPARE(r.closer.calls, 0);
}

// Either the content is damaged or the server misbehaves, never both, so each row has a single
// cause of failure.
void UpdateRunTest::aFailedFileInstallsNothing_data()
{
    QTest::addColumn<Misbehaviour>("how");
    QTest::addColumn<bool>("tampered");
    QTest::newRow("hash differs") << Misbehaviour::None << true;
    QTest::newRow("cut mid-body") << Misbehaviour::CutAfter << false;
    QTest::newRow("no range") << Misbehaviour::IgnoreRange << false;
}

// a.bin arrives intact and is marked as done, but it must not be installed, because b.bin from the
// same update failed. An update is installed as a whole or not at all.
void UpdateRunTest::aFailedFileInstallsNothing()
{
    QFETCH(Misbehaviour, how);
    QFETCH(bool, tampered);
    UpdateFixture f;
    f.writeSettings(QStringLiteral("[version]\r\nver=4.3\r\n"));
    f.writeFile(QStringLiteral("a.bin"), "old a");
    f.writeFile(QStringLiteral("b.bin"), "old b");
    const QByteArray b = patternBytes(30000, 5);
    f.publish(QStringLiteral("4.3"), QStringLiteral("4.4"),
        {{QStringLiteral("a.bin"), "new a"}, {QStringLiteral("b.bin"), b}});
    QByteArray served = b;
    if (tampered)
        served[100] = static_cast<char>(served[100] ^ 0x20);
    // Put after publish(), this replaces b.bin on the server while the signed descriptor keeps the
    // hash of the intact content.
    f.server.put(f.filePath(QStringLiteral("b.bin")), Resource{served, how, 10000});
    RecordingMessages messages;
    RecordingShell shell;
    Run r(f);
    r.run->start();
    QCOMPARE(r.view.pictures(), QList<int>({kDone, kFailed}));
    QCOMPARE(messages.messages, QList<Message>{errorBox(kIncomplete)});
    QCOMPARE(r.view.page, Page::Servers);
    QCOMPARE(r.closer.calls, 0);
    QVERIFY(shell.started.isEmpty());
    QCOMPARE(f.readFile(QStringLiteral("a.bin")), QByteArray("old a"));
    QCOMPARE(f.readFile(QStringLiteral("b.bin")), QByteArray("old b"));
    // Only a true prefix of b stays for the next run.
    const QByteArray left = f.readFile(QStringLiteral("update/b.bin"));
    // An empty remainder passes too, as b.first(0) is empty. In the tampered row byte 100 differs
    // from b, so keeping the whole received file would fail here.
    QCOMPARE(left, b.first(left.size()));
    QVERIFY(f.nothingOutside());
}

// The closer is asked after the transfer, so this failure comes late: the installed program stays
// as it was, and the verified copy remains in update/.
void UpdateRunTest::dictionaryNotAnsweringReplacesNothing()
{
    UpdateFixture f;
    f.writeSettings(QStringLiteral("[version]\r\nver=4.3\r\n"));
    f.writeFile(kProgram, "old program");
    f.publish(QStringLiteral("4.3"), QStringLiteral("4.4"), {{kProgram, "new program"}});
    RecordingMessages messages;
    RecordingShell shell;
    Run r(f, DictionaryCloser::Outcome::NoAnswer);
    r.run->start();
    QCOMPARE(messages.messages, QList<Message>{errorBox(kDictionaryNoAnswer)});
    QCOMPARE(f.readFile(kProgram), QByteArray("old program"));
    QCOMPARE(f.readFile(QStringLiteral("update/") + kProgram), QByteArray("new program")); // verified, kept
    QVERIFY(shell.started.isEmpty());
    QCOMPARE(r.view.page, Page::Servers);
    QVERIFY(!r.view.ended);
}

void UpdateRunTest::missingUpdateDirectory()
{
    UpdateFixture f;
    f.writeSettings(QStringLiteral("[version]\r\nver=4.3\r\n"));
    f.publish(QStringLiteral("4.3"), QStringLiteral("4.4"), {{QStringLiteral("a.txt"), "a"}});
    // Removed after publishing and before the run. The run must report the failure and not create
    // the directory again.
    QVERIFY(QDir(f.path(QStringLiteral("update"))).removeRecursively());
    RecordingMessages messages;
    Run r(f);
    r.run->start();
    QCOMPARE(messages.messages, QList<Message>{errorBox(kFetchFailed)});
    QCOMPARE(r.view.page, Page::Servers);
    QVERIFY(!f.exists(QStringLiteral("update")));
    QVERIFY(!f.exists(QStringLiteral("a.txt")));
}

// An empty error column means that no box is expected. The row is the index of the selected
// server, counted from 0.
void UpdateRunTest::automaticStart_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("error");
    QTest::newRow("by hand") << "" << false << 0 << "";
    // Without an updateserver key an automatic start takes row 1, while a start by hand selects
    // row 0.
    QTest::newRow("true, no server key: the second") << "[autoupdate]\r\nauto=true\r\n" << true << 1 << "";
    QTest::newRow("true, server 2") << "[autoupdate]\r\nauto=true\r\n[update]\r\nupdateserver=2\r\n" << true << 2 << "";
    // The value is compared with its case, so "True" does not switch the automatic start on, and
    // the server number is then ignored as well.
    QTest::newRow("True counts as by hand") << "[autoupdate]\r\nauto=True\r\n[update]\r\nupdateserver=2\r\n"
                                            << false << 0 << "";
    // A number outside the list brings an error box and falls back to a start by hand with row 0.
    QTest::newRow("server 7") << "[autoupdate]\r\nauto=true\r\n[update]\r\nupdateserver=7\r\n"
                              << false << 0 << "List index out of bounds (7)";
    // Text that is not a number is treated like a missing key: row 1, still automatic and without
    // a box.
    QTest::newRow("server not a number: the default, no box")
        << "[autoupdate]\r\nauto=true\r\n[update]\r\nupdateserver=x\r\n"
        << true << 1 << "";
}

void UpdateRunTest::automaticStart()
{
    QFETCH(QString, settings);
    QFETCH(int, row);
    QFETCH(QString, error);
    UpdateFixture f;
    f.writeSettings(settings);
    RecordingMessages messages;
    Run r(f);
    // QTEST compares with the data column of that name directly, which is why "automatic" is not
    // fetched above.
    QTEST(r.automatic, "automatic");
    QCOMPARE(r.view.selectedRow, row);
    QCOMPARE(r.view.baseAddress, f.baseAddress());
    // None of the rows has a version section, so 4.2 is the version assumed when the settings give
    // none.
    QCOMPARE(r.run->currentVersion(), QStringLiteral("4.2"));
    QCOMPARE(messages.messages.size(), error.isEmpty() ? 0 : 1);
    // This box carries the application title, not the "错误" title that errorBox() expects.
    if (!error.isEmpty())
        QCOMPARE(messages.messages[0], (Message{error, applicationTitle(), MessageIcon::Error}));
    QVERIFY(f.server.requests().isEmpty()); // nothing fetched before the run starts
}

// The run is created but never started, so no dictionary has to be closed and the environment gets
// no closer.
void UpdateRunTest::closingByHandErasesTheAutomaticFlag()
{
    UpdateFixture f;
    f.writeSettings(QStringLiteral("[font]\r\nname=宋体\r\n[autoupdate]\r\nauto=true\r\n[version]\r\nver=4.3\r\n"));
    RecordingView view;
    UpdateRun run(view, f.environment(nullptr));
    run.create();
    // With no transfer under way closeOrCancel() returns true, unlike the click during a download.
    // The test then calls closeRequested() itself, as no real window is there to do it.
    QVERIFY(run.closeOrCancel()); // "关闭" closes
    run.closeRequested();
    const SettingsFile settings(f.path(QStringLiteral("option.ini")));
    QCOMPARE(settings.ReadString(QStringLiteral("autoupdate"), QStringLiteral("auto"), QStringLiteral("gone")),
        QStringLiteral("gone"));
    // Erasing the flag rewrites settings shared with other sections, so their values, Chinese text
    // included, must come through unchanged.
    QCOMPARE(settings.ReadString(QStringLiteral("font"), QStringLiteral("name"), QString()), QStringLiteral("宋体"));
    QCOMPARE(settings.ReadString(QStringLiteral("version"), QStringLiteral("ver"), QString()), QStringLiteral("4.3"));
}

QTEST_GUILESS_MAIN(UpdateRunTest)
#include "tst_updaterun.moc"
