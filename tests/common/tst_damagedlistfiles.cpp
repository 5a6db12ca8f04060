// A list file that is damaged loads as an error that names it, never as
// garbage that lookups then find nothing in.  The files carry no checksum;
// what gives the damage away is text that is no longer GBK or no longer of
// its list's entry form.
#include "DamagedDataFile.h"
#include "Gbk.h"
#include "ListFile.h"
#include "TestSupport.h"

#include <QFile>
#include <QTest>

using namespace mirulan;

namespace {

// A few entries of each list, in its form.
QString listText(int n)
{
    switch (n) {
    case 1: return QStringLiteral("[一部](0)一(1)丁七\r\n[氵部](2)汉汀\r\n");
    case 2: return QStringLiteral("汉44154 \r\n宁44512 \r\n大134 \r\n");
    case 3: return QStringLiteral("大~小 细\r\n高~低 矮\r\n");
    case 4: return QStringLiteral("美丽~漂亮 好看\r\n高~高大\r\n");
    case 5: return QStringLiteral("汉icy \r\n宁psj \r\n大dddd \r\n");
    case 6: return QStringLiteral("[a](ā)啊阿(á)啊[ai](āi)埃挨[\r\n");
    case 7: return QStringLiteral(" 汉hàn \r\n 宁níng \r\n 大dà \r\n");
    default: return QStringLiteral("汉 5 \r\n宁 5 \r\n大 3 \r\n");
    }
}

enum class Damage { CutInACharacter, Zeroed, OtherKey, FlippedBytes };

QByteArray damaged(const QByteArray &stored, const QByteArray &plain, const QByteArray &key, Damage how)
{
    QByteArray bytes = stored;
    switch (how) {
    case Damage::CutInACharacter: {
        // Up to and including the lead byte of the last Chinese character.
        qsizetype lead = -1;
        for (qsizetype i = 0; i < plain.size(); ++i)
            if (static_cast<unsigned char>(plain[i]) >= 0x81) {
                lead = i;
                ++i;
            }
        bytes.truncate(lead + 1);
        break;
    }
    case Damage::Zeroed: bytes.fill('\0'); break;
    case Damage::OtherKey: bytes = scrambleList(plain, key + "x"); break;
    case Damage::FlippedBytes:
        for (int i = 0; i < 20; ++i) {
            const qsizetype at = bytes.size() * i / 20;
            bytes[at] = char(bytes[at] ^ 0x5A);
        }
        break;
    }
    return bytes;
}

} // namespace

class TestDamagedListFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsOfTheirFormLoad_data()
    {
        QTest::addColumn<int>("n");
        for (int n = 1; n <= 8; ++n)
            QTest::addRow("data%d", n) << n;
    }
    void listsOfTheirFormLoad()
    {
        QFETCH(int, n);
        test::ProgramDirFixture dir;
        dir.writeList(n, listText(n));
        QCOMPARE(gbk::decode(loadList(n)), listText(n));
        dir.writeList(n, QString()); // an empty list has no entries, and no damage
        QCOMPARE(loadList(n), QByteArray());
    }

    void damagedListIsSaidByName_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("damage");
        const QList<std::pair<const char *, Damage>> damages = {{"cut inside a character", Damage::CutInACharacter},
            {"zeroed", Damage::Zeroed}, {"another key", Damage::OtherKey}, {"20 flipped bytes", Damage::FlippedBytes}};
        for (int n = 1; n <= 8; ++n)
            for (const auto &[name, how] : damages)
                QTest::addRow("data%d, %s", n, name) << n << int(how);
    }
    void damagedListIsSaidByName()
    {
        QFETCH(int, n);
        QFETCH(int, damage);
        test::ProgramDirFixture dir;
        const QByteArray key = n == 7 ? pinyinTableKey() : listKey();
        const QByteArray plain = gbk::encode(listText(n));
        QFile file(listFilePath(n));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged(scrambleList(plain, key), plain, key, Damage(damage)));
        file.close();
        try {
            const QByteArray text = loadList(n);
            QFAIL(qPrintable(QStringLiteral("loaded as %1").arg(gbk::decode(text))));
        } catch (const DamagedDataFile &e) {
            QCOMPARE(e.message(),
                QStringLiteral("列表文件 data/data%1.dat 已损坏，无法读取。请重新安装或升级本程序。").arg(n));
            QVERIFY(!e.cause().isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestDamagedListFiles)
#include "tst_damagedlistfiles.moc"
