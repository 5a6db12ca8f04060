// A damaged data.db is said in every lookup window, in the program's words,
// never swallowed into an empty or partial list nor shown as the engine's
// English: a file cut short, zeroed, written with another key, or with
// bytes flipped here and there.
#include "CharacterSearch.h"
#include "DatabaseWriter.h"
#include "Database.h"
#include "ExplanationScan.h"
#include "Guard.h"
#include "IdiomSearch.h"
#include "TestSupport.h"
#include "WordSearch.h"
#include "XiehouyuSearch.h"

#include <QFile>
#include <QTest>

#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mirulan;

namespace {

const QString kDamaged = QStringLiteral("字典文件 data.db 已损坏，无法读取。请重新安装或升级本程序。");

enum class Damage { CutShort, Zeroed, OtherKey, FlippedBytes };

// A data.db with rows in every table, enough of them to fill several pages.
void writeDatabase(const QString &path, const QByteArray &password)
{
    data::DatabaseWriter writer(path, password);
    for (int i = 0; i < 200; ++i) {
        writer.addZi(
            i == 0 ? QStringLiteral("汉") : QStringLiteral("字%1").arg(i), QStringLiteral("汉水。解释%1").arg(i));
        writer.addCi(QStringLiteral("中国%1").arg(i), QStringLiteral("国家%1").arg(i));
        writer.addCy(QStringLiteral("一心一意%1").arg(i), QStringLiteral("yī xīn yī yì"), QStringLiteral("专心。"),
            QString(), QString());
        writer.addXhy(QStringLiteral("猫哭老鼠——假慈悲%1").arg(i));
    }
    writer.finish();
}

void damage(const QString &path, Damage how)
{
    if (how == Damage::OtherKey) {
        QFile::remove(path);
        writeDatabase(path, "another key");
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    switch (how) {
    case Damage::CutShort: bytes.truncate(bytes.size() / 4); break;
    case Damage::Zeroed: bytes.fill('\0'); break;
    case Damage::FlippedBytes:
        // Twenty bytes spread over the file, so that every page has some.
        for (int i = 0; i < 20; ++i)
            bytes[bytes.size() * i / 20 + 7] = char(bytes[bytes.size() * i / 20 + 7] ^ 0x5A);
        break;
    case Damage::OtherKey: break;
    }
    file.resize(0);
    file.seek(0);
    file.write(bytes);
}

// The address space this process maps, in bytes.
rlim_t addressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    return rlim_t(status.readAll().split(' ').constFirst().toULongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
}

} // namespace

class TestDamagedDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyWindowSaysTheDictionaryIsDamaged_data()
    {
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("window");
        const QList<std::pair<const char *, Damage>> damages = {{"cut short", Damage::CutShort},
            {"zeroed", Damage::Zeroed}, {"another key", Damage::OtherKey}, {"20 flipped bytes", Damage::FlippedBytes}};
        for (const auto &[name, how] : damages)
            for (const char *window : {"单字", "词语", "成语", "歇后语", "全文检索"})
                QTest::addRow("%s, %s", name, window) << int(how) << QString::fromUtf8(window);
    }
    void everyWindowSaysTheDictionaryIsDamaged()
    {
        QFETCH(int, damage);
        QFETCH(QString, window);
        test::ProgramDirFixture dir;
        const QString path = dir.path() + QStringLiteral("data.db");
        writeDatabase(path, databasePassword());
        ::damage(path, Damage(damage));

        test::RecordingMessages messages;
        // Each window's search as its button runs it: inside the guard.
        const std::function<void()> search = [&]() -> std::function<void()> {
            if (window == QStringLiteral("单字"))
                return [&] { CharacterSearch(path).search(QStringLiteral("汉")); };
            if (window == QStringLiteral("词语"))
                return [&] { WordSearch(path).find(QStringLiteral("中国"), Match::Prefix); };
            if (window == QStringLiteral("成语"))
                return [&] { IdiomSearch(path).find(QStringLiteral("一心"), Match::Prefix); };
            if (window == QStringLiteral("歇后语"))
                return [&] { XiehouyuSearch(path).find(QStringLiteral("猫"), Match::Prefix); };
            return [&] { ExplanationScan(Table::Ci, path).find(QStringLiteral("国家")); };
        }();
        QVERIFY(!guarded(search));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].text, kDamaged);
        QCOMPARE(messages.messages[0].icon, MessageIcon::Error);
    }

    // A missing data.db is said too, naming the file, rather than every
    // search finding nothing; so is one this user may not read.
    void everyWindowSaysTheDictionaryIsMissing_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("window");
        for (const bool present : {false, true})
            for (const char *window : {"单字", "词语", "成语", "歇后语", "全文检索"})
                QTest::addRow("%s, %s", present ? "unreadable" : "missing", window)
                    << present << QString::fromUtf8(window);
    }
    void everyWindowSaysTheDictionaryIsMissing()
    {
        QFETCH(bool, present);
        QFETCH(QString, window);
        if (present && ::geteuid() == 0)
            QSKIP("root reads a file whatever its mode");
        test::ProgramDirFixture dir;
        const QString path = dir.path() + QStringLiteral("data.db");
        if (present) {
            writeDatabase(path, databasePassword());
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }
        test::RecordingMessages messages;
        const std::function<void()> search = [&]() -> std::function<void()> {
            if (window == QStringLiteral("单字"))
                return [&] { CharacterSearch(path).search(QStringLiteral("汉")); };
            if (window == QStringLiteral("词语"))
                return [&] { WordSearch(path).find(QStringLiteral("银行"), Match::Exact); };
            if (window == QStringLiteral("成语"))
                return [&] { IdiomSearch(path).find(QStringLiteral("一心"), Match::Prefix); };
            if (window == QStringLiteral("歇后语"))
                return [&] { XiehouyuSearch(path).find(QStringLiteral("猫"), Match::Prefix); };
            return [&] { ExplanationScan(Table::Ci, path).find(QStringLiteral("国家")); };
        }();
        QVERIFY(!guarded(search));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].text,
            present
                ? QStringLiteral("不能读取字典的数据文件“%1”（没有读取的权限）。请检查文件的权限，或重新安装本程序。")
                      .arg(path)
                : QStringLiteral(
                    "找不到字典的数据文件“%1”，查询不到任何内容。请重新安装本程序，或把完整的程序目录复制回来。")
                      .arg(path));
        QCOMPARE(messages.messages[0].icon, MessageIcon::Error);
    }

    // The cipher answers a page it had no memory to decrypt as a page that
    // does not decrypt: with the address space used up, that is said as
    // memory run out, not as a damaged file to reinstall.
    void outOfMemoryIsNotCalledDamage()
    {
        test::ProgramDirFixture dir;
        const QString path = dir.path() + QStringLiteral("data.db");
        writeDatabase(path, databasePassword());
        damage(path, Damage::Zeroed);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Only a little more address space than is in use.
            rlimit limit{};
            ::getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = addressSpaceInUse() + (16 << 20);
            ::setrlimit(RLIMIT_AS, &limit);
            test::RecordingMessages messages;
            guarded([&] { WordSearch(path).find(QStringLiteral("中国"), Match::Prefix); });
            const bool damaged = !messages.messages.isEmpty() && messages.messages[0].text == kDamaged;
            const bool outOfMemory = !messages.messages.isEmpty() && messages.messages[0].text.startsWith(u"内存不足");
            ::_exit(damaged ? 1 : outOfMemory ? 0 : 2);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // The engine's own text goes to the log, beside what the user is told.
    void theEnginesErrorIsLogged()
    {
        test::ProgramDirFixture dir;
        const QString path = dir.path() + QStringLiteral("data.db");
        writeDatabase(path, databasePassword());
        damage(path, Damage::Zeroed);
        test::RecordingMessages messages;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^data\\.db cannot be read: .+")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^error shown: .*data\\.db.* cause: .+")));
        guarded([&] { WordSearch(path).find(QStringLiteral("中国"), Match::Prefix); });
    }
};

QTEST_GUILESS_MAIN(TestDamagedDatabase)
#include "tst_damageddatabase.moc"
