// Where option.ini lives and where the data is found: the program directory
// when it is the user's to write, else the user's configuration folder; the
// installed layout's data directory beside libexec; the working directory
// never.
#include "AppError.h"
#include "ProgramDir.h"
#include "SettingsFile.h"
#include "SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace mirulan;

class TestSettingsLocation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choice_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("program directory the user may write") << false << true << "/opt/m/option.ini";
        QTest::newRow("program directory read-only") << false << false << "/home/u/.config/mirulan/option.ini";
        // The package manager owns an installed package's files, root's too.
        QTest::newRow("installed, writable by root") << true << true << "/home/u/.config/mirulan/option.ini";
        QTest::newRow("installed") << true << false << "/home/u/.config/mirulan/option.ini";
    }
    void choice()
    {
        QFETCH(bool, installed);
        QFETCH(bool, writable);
        QFETCH(QString, expected);
        QCOMPARE(
            chooseSettingsFilePath(QStringLiteral("/opt/m/"), installed, writable, QStringLiteral("/home/u/.config")),
            expected);
    }

    // The mode decides, for root as for anyone: root could write into a
    // directory made read-only, but must leave it as it is.
    void writabilityFollowsTheMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("writable");
        QTest::newRow("0755") << 0755 << true;
        QTest::newRow("0555") << 0555 << false;
        QTest::newRow("0500") << 0500 << false;
    }
    void writabilityFollowsTheMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, writable);
        QTemporaryDir dir;
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), mode_t(mode)), 0);
        QCOMPARE(directoryWritableByMode(dir.path()), writable);
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    }

    // A read-only program directory: the program's settings are read and
    // written in $XDG_CONFIG_HOME/mirulan/option.ini, the folder made at the
    // first write, in GBK as beside the program; the updater's are the same file.
    void readOnlyProgramDirectoryUsesTheUsersFile()
    {
        QTemporaryDir program, config;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        QVERIFY(QDir(program.path()).mkpath(QStringLiteral("data")));
        QCOMPARE(::chmod(QFile::encodeName(program.path()).constData(), 0555), 0);
        setProgramDir(program.path());

        SettingsFile ini = SettingsFile::program();
        const QString expected = config.filePath(QStringLiteral("mirulan/option.ini"));
        QCOMPARE(ini.path(), expected);
        ini.WriteString(QStringLiteral("font"), QStringLiteral("name"), QStringLiteral("黑体"));
        QFile file(expected);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[font]\r\nname=\xBA\xDA\xCC\xE5\r\n"));
        QVERIFY(!QFile::exists(program.filePath(QStringLiteral("option.ini"))));
        QCOMPARE(SettingsFile::forProgramDir(program.path()).ReadString("font", "name", ""), QStringLiteral("黑体"));

        ::chmod(QFile::encodeName(program.path()).constData(), 0700);
        setProgramDir({});
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The user's folder that cannot be made is named as such, not as the
    // program directory.
    void unwritableUsersFolderIsNamed()
    {
        QTemporaryDir program, config;
        QFile blocker(config.filePath(QStringLiteral("mirulan")));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        QVERIFY(QDir(program.path()).mkpath(QStringLiteral("data")));
        QCOMPARE(::chmod(QFile::encodeName(program.path()).constData(), 0555), 0);
        SettingsFile ini = SettingsFile::forProgramDir(program.path());
        QString error;
        try {
            ini.WriteString(QStringLiteral("font"), QStringLiteral("size"), QStringLiteral("14"));
        } catch (const AppError &e) {
            error = e.message();
        }
        QCOMPARE(
            error, QStringLiteral("不能保存设置文件“%1/mirulan/option.ini”：设置文件夹不存在。").arg(config.path()));
        ::chmod(QFile::encodeName(program.path()).constData(), 0700);
        qunsetenv("XDG_CONFIG_HOME");
    }

    void writableProgramDirectoryKeepsItsFile()
    {
        QTemporaryDir program, config;
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        QVERIFY(QDir(program.path()).mkpath(QStringLiteral("data")));
        QCOMPARE(SettingsFile::forProgramDir(program.path()).path(), program.filePath(QStringLiteral("option.ini")));
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The installed layout: <prefix>/libexec/mirulan with no data/ of its
    // own finds <prefix>/share/mirulan; a program directory with its data/
    // keeps its own, even with a share/mirulan at that place.
    void installedLayoutFindsTheSharedData()
    {
        QTemporaryDir prefix;
        const QString libexec = prefix.filePath(QStringLiteral("libexec/mirulan"));
        const QString share = prefix.filePath(QStringLiteral("share/mirulan"));
        QVERIFY(QDir().mkpath(libexec) && QDir().mkpath(share));
        QVERIFY(isInstalledLayout(libexec));
        QCOMPARE(dataDirFor(libexec), share + QLatin1Char('/'));
        QVERIFY(QDir().mkpath(libexec + QStringLiteral("/data")));
        QVERIFY(!isInstalledLayout(libexec));
        QCOMPARE(dataDirFor(libexec), libexec + QLatin1Char('/'));
    }

    void programDirectoryWithoutInstalledDataIsItsOwn()
    {
        QTemporaryDir dir;
        QVERIFY(!isInstalledLayout(dir.path()));
        QCOMPARE(dataDirFor(dir.path()), dir.path() + QLatin1Char('/'));
    }
};

QTEST_GUILESS_MAIN(TestSettingsLocation)
#include "tst_settingslocation.moc"
