// The updater's own log in update/update.log: a failed run leaves its cause
// there, each run starts it afresh, it stays bounded, and a link in its
// place leads nowhere.
#include "TestSupport.h"
#include "UpdateFixture.h"
#include "UpdateLog.h"
#include "UpdateRun.h"
#include "UpdaterTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace mirulan;
using namespace mirulan::update;
using namespace mirulan::test;

// Drives the log through the lcUpdate logging category; the UpdateLogFile object itself is only
// opened and never written to directly. Each test keeps that object in an inner block and examines
// the file after the block ends, so the log is already closed by then.
class UpdateLogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void failedUpdateLeavesItsCause();
    void staysBounded();
    void linkInItsPlaceIsNotFollowed();
};

void UpdateLogTest::failedUpdateLeavesItsCause()
{
    UpdateFixture f;
    f.writeFile(QStringLiteral("update/update.log"), "the run before");
    f.writeSettings(QStringLiteral("[version]\r\nver=4.3\r\n"));
    // The descriptor is published with the hash of the intact content. The damaged copy then has
    // to be put on the server after publish(), in place of the good one.
    const QByteArray content = patternBytes(30000, 5);
    f.publish(QStringLiteral("4.3"), QStringLiteral("4.4"), {{QStringLiteral("b.bin"), content}});
    QByteArray tampered = content;
    // Flipping one bit keeps the length at 30000 bytes, so the size still fits and the failure
    // must come from the hash.
    tampered[100] = static_cast<char>(tampered[100] ^ 0x20);
    f.server.put(f.filePath(QStringLiteral("b.bin")), Resource{tampered});
    RecordingMessages messages;
    RecordingView view;
    FakeCloser closer;
    {
        const UpdateLogFile log(f.programDir());
        QVERIFY(log.isOpen());
        UpdateRun run(view, f.environment(&closer));
        run.create();
        run.start();
    }
    QCOMPARE(messages.messages.size(), 1);
    const QString text = QString::fromUtf8(f.readFile(QStringLiteral("update/update.log")));
    QVERIFY2(!text.contains(QStringLiteral("the run before")), qPrintable(text));
    // Which file, why, and what the user was told.
    QVERIFY2(text.contains(QStringLiteral("b.bin")) && text.contains(QStringLiteral("SHA-256 not the signed one")),
        qPrintable(text));
    QVERIFY2(text.contains(messages.messages.first().text), qPrintable(text));
}

void UpdateLogTest::staysBounded()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("update")));
    const QString programDir = dir.path() + QLatin1Char('/');
    {
        const UpdateLogFile log(programDir);
        for (int i = 0; i < 5000; ++i)
            qCInfo(lcUpdate) << "a line of about a hundred bytes to fill the log with, number" << i;
    }
    const qint64 size = QFileInfo(UpdateLogFile::path(programDir)).size();
    // The lower bound matters as much as the upper one: without it, a log that dropped nearly all
    // of its lines would pass too.
    QVERIFY2(size > UpdateLogFile::kMaxBytes / 2 && size <= UpdateLogFile::kMaxBytes, QByteArray::number(size));
}

void UpdateLogTest::linkInItsPlaceIsNotFollowed()
{
    QTemporaryDir dir, elsewhere;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("update")));
    const QString programDir = dir.path() + QLatin1Char('/');
    const QString userFile = elsewhere.filePath(QStringLiteral("notes.txt"));
    {
        QFile user(userFile);
        QVERIFY(user.open(QIODevice::WriteOnly));
        user.write("the user's own");
    }
    // The link is created at the log's path and points to the user's file, so opening that path in
    // the usual way would write into notes.txt.
    QVERIFY(QFile::link(userFile, UpdateLogFile::path(programDir)));
    {
        const UpdateLogFile log(programDir);
        QVERIFY(log.isOpen());
        qCWarning(lcUpdate) << "logged";
    }
    QFile user(userFile);
    QVERIFY(user.open(QIODevice::ReadOnly));
    QCOMPARE(user.readAll(), QByteArray("the user's own"));
    // The log is not given up because of the link: a regular file takes the link's place and
    // receives the line.
    QVERIFY(!QFileInfo(UpdateLogFile::path(programDir)).isSymLink());
    QFile log(UpdateLogFile::path(programDir));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("logged"));
}

QTEST_GUILESS_MAIN(UpdateLogTest)
#include "tst_updatelog.moc"
