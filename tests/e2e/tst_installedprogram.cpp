// The program as a user meets it where the user may not write: installed by
// the install rules into a read-only prefix (or, with MIRULAN_INSTALLED_PROGRAM
// set, the one a package installed, e.g. /usr/bin/mirulan) and a read-only
// copy of the program directory, each started from a working directory
// holding an empty data.db.  It finds its own data, looks up 中, and keeps a
// changed font size across a restart in $XDG_CONFIG_HOME/mirulan/option.ini.
#include "E2eDriver.h"
#include "Gbk.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QtTest>

using namespace mirulan;
using namespace mirulan::e2e;

namespace {

const QString kSettings = QStringLiteral("设置");
const QString kFonts = QStringLiteral("字体");
const QString kWord = QStringLiteral("词语查询");

const QPoint kFontButton(244, 192); // 设置 of the settings dialog's font group
const QPoint kClose(380, 350); // 关闭 of the settings dialog
const QPoint kInput(220, 59); // the word window's input
const QPoint kFirstWord(28 + 65, 150 + 10);
const QRect kList(28, 150, 394, 304);
const QRect kCount(90, 470, 120, 24);
const QRect kPane(448, 58, 205, 392);
const int kNewSize = 26;

QPoint settingsButton(const QRect &mainWindow)
{
    return {(mainWindow.width() - 800) / 2 + 800 - 14 - 3 * 32 + 6 + 12, (mainWindow.height() - 600) / 2 + 10 + 12};
}

// The tallest run of rows with ink inside rect: the height of a line of text.
int tallestInkRun(const QImage &image, const QRect &rect)
{
    int best = 0, run = 0;
    for (int y = rect.top(); y <= rect.bottom() && y < image.height(); ++y) {
        bool ink = false;
        for (int x = rect.left(); x <= rect.right() && x < image.width() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 110;
        run = ink ? run + 1 : 0;
        best = qMax(best, run);
    }
    return best;
}

// Takes the write bits off every directory below root, for root too: the
// program decides by the mode, as a user's copy made read-only expects.
bool makeReadOnly(const QString &root)
{
    QStringList dirs{root};
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        dirs << it.next();
    for (const QString &d : std::as_const(dirs))
        if (!QFile::setPermissions(d,
                QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                    | QFile::ExeOther))
            return false;
    return true;
}

} // namespace

class TestInstalledProgram : public QObject {
    Q_OBJECT

private:
    QString m_shots;
    QTemporaryDir m_prefix;
    QTemporaryDir m_workingDir;
    QTemporaryDir m_copy;
    QString m_program;
    QString m_copiedProgram;

    // Starts the program from the working directory with the user's own
    // configuration folder and waits for the launcher.
    QString start(Program &program, const QString &config)
    {
        program.process().setWorkingDirectory(m_workingDir.path());
        program.setEnvironmentValue(QStringLiteral("XDG_CONFIG_HOME"), config);
        return startToLauncher(program, m_shots);
    }

    // 中 in the word window: the words listed with their count, the first
    // one's explanation shown.  The height of the explanation's lines.
    int lookUpInWordWindow(Program &program, const QString &main, const QString &step)
    {
        const QString word
            = openFromLauncher(program, main, LauncherLabel::Word, kWord, m_shots, step + QStringLiteral("-word"));
        if (word.isEmpty())
            return -1;
        if (!typeInto(word, kInput, QStringLiteral("中")) || !pressKeys(word, {QStringLiteral("Return")}))
            return -2;
        const QImage listed = waitForShot(m_shots, word, step + QStringLiteral("-listed"),
            [](const QImage &image) { return darkPixels(image, kList) > 100 && darkPixels(image, kCount) > 5; });
        if (darkPixels(listed, kList) <= 100 || darkPixels(listed, kCount) <= 5)
            return -3;
        clickAt(word, kFirstWord.x(), kFirstWord.y());
        int height = 0;
        waitForShot(m_shots, word, step + QStringLiteral("-entry"), [&](const QImage &image) {
            height = tallestInkRun(image, kPane);
            return darkPixels(image, kPane) > 100 && height > 0;
        });
        return height;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_shots = shotsDir(QStringLiteral("installedprogram"));
        m_program = qEnvironmentVariable("MIRULAN_INSTALLED_PROGRAM");
        if (m_program.isEmpty()) {
            // The install rules themselves, into a prefix of the test's own.
            const ToolResult installed = runTool(QStringLiteral(MIRULAN_CMAKE_COMMAND),
                {QStringLiteral("--install"), QStringLiteral(MIRULAN_BUILD_DIR), QStringLiteral("--prefix"),
                    m_prefix.path()},
                120000);
            QVERIFY2(installed.ok(), installed.err.constData());
            QVERIFY(makeReadOnly(m_prefix.path()));
            m_program = m_prefix.filePath(QStringLiteral("bin/mirulan"));
        }
        QVERIFY2(QFileInfo(m_program).isExecutable(), qPrintable(m_program));
        // A copy of the program directory that its user may not write (by
        // its mode: root's run in CI counts too).
        const QString copy = m_copy.filePath(QStringLiteral("Mirulan"));
        const ToolResult copied
            = runTool(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(MIRULAN_PROGRAM_DIR), copy}, 120000);
        QVERIFY2(copied.ok(), copied.err.constData());
        QFile::remove(copy + QStringLiteral("/option.ini"));
        QVERIFY(makeReadOnly(copy));
        m_copiedProgram = copy + QStringLiteral("/" MIRULAN_EXECUTABLE_NAME);
        // An empty data.db where the program is started from must not be taken for its own.
        QFile empty(m_workingDir.filePath(QStringLiteral("data.db")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }

    void cleanupTestCase()
    {
        for (const QString &root : {m_prefix.path(), m_copy.path()}) {
            QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            while (it.hasNext())
                QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    // The desktop's own checkers accept the desktop entry and the metainfo,
    // which name the program on PATH and the theme's icon.
    void desktopFilesValidate()
    {
        const QString share = QFileInfo(m_program).absolutePath() + QStringLiteral("/../share/");
        const QString id = QStringLiteral(MIRULAN_APP_ID);
        const ToolResult entry = runTool(QStringLiteral("desktop-file-validate"),
            {share + QStringLiteral("applications/") + id + QStringLiteral(".desktop")});
        QVERIFY2(entry.ok() && entry.out.isEmpty(), entry.out.constData());
        const ToolResult metainfo = runTool(QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"),
                share + QStringLiteral("metainfo/") + id + QStringLiteral(".metainfo.xml")});
        QVERIFY2(metainfo.ok(), metainfo.out.constData());
        for (const char *size : {"16x16", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256"}) {
            const QImage icon(share + QStringLiteral("icons/hicolor/%1/apps/%2.png").arg(QLatin1String(size), id));
            QCOMPARE(QStringLiteral("%1x%2").arg(icon.width()).arg(icon.height()), QLatin1String(size));
        }
    }

    void looksUpAndKeepsTheFontSize_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("installed") << true;
        QTest::newRow("read-only program directory") << false;
    }
    void looksUpAndKeepsTheFontSize()
    {
        QFETCH(bool, installed);
        const QString programPath = installed ? m_program : m_copiedProgram;
        const QString step = installed ? QStringLiteral("installed-") : QStringLiteral("copy-");
        QTemporaryDir config;
        const QString userIni = config.filePath(QStringLiteral("mirulan/option.ini"));
        {
            Session session;
            Program program(m_workingDir.path(), programPath, session.environment());
            const QString main = start(program, config.path());
            QVERIFY2(!main.isEmpty(), "the installed program showed no launcher");
            // The font size, changed in the settings dialog, stored on 关闭.
            const QString dialog = openByClick(program.pid(), main, settingsButton(windowGeometry(main)), kSettings,
                m_shots, step + QStringLiteral("2-dialog"));
            QVERIFY2(!dialog.isEmpty(), "no settings dialog");
            const QString fonts
                = openByClick(program.pid(), dialog, kFontButton, kFonts, m_shots, step + QStringLiteral("2-fonts"));
            QVERIFY2(!fonts.isEmpty(), "no font chooser");
            QVERIFY(replaceText(
                fonts, QString::number(kNewSize), [&] { return pressKeys(fonts, {QStringLiteral("alt+s")}); }));
            const QRect chooser = windowGeometry(fonts);
            QVERIFY(clickAt(fonts, chooser.width() - 137, chooser.height() - 24));
            QVERIFY2(waitForNoneTitled(program.pid(), kFonts), "the font chooser did not close");
            QVERIFY(clickAt(dialog, kClose.x(), kClose.y()));
            QVERIFY2(waitForNoneTitled(program.pid(), kSettings), "关闭 left the settings dialog open");
            QFile ini(userIni);
            QVERIFY2(ini.open(QIODevice::ReadOnly), qPrintable(userIni));
            QVERIFY2(gbk::decode(ini.readAll()).contains(QStringLiteral("size=%1").arg(kNewSize)), qPrintable(userIni));
            // Nothing written beside the installed executables.
            QVERIFY(!QFile::exists(
                QFileInfo(QFileInfo(programPath).canonicalFilePath()).absolutePath() + QStringLiteral("/option.ini")));
            const int size = lookUpInWordWindow(program, main, step + QStringLiteral("3"));
            QVERIFY2(size >= 24 && size <= 45,
                qPrintable(QStringLiteral("no word found for 中, or explanation lines %1 pixels high").arg(size)));
        }
        // Started again: the explanation shows at the size kept.
        Session session;
        Program program(m_workingDir.path(), programPath, session.environment());
        const QString main = start(program, config.path());
        QVERIFY2(!main.isEmpty(), "no launcher at the second start");
        const int after = lookUpInWordWindow(program, main, step + QStringLiteral("4"));
        QVERIFY2(after >= 24 && after <= 45,
            qPrintable(QStringLiteral("explanation lines %1 pixels high after the restart").arg(after)));
    }
};

QTEST_GUILESS_MAIN(TestInstalledProgram)
#include "tst_installedprogram.moc"
