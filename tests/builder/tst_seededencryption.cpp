// The database engine's salt and IVs drawn from a seeded stream: the same
// seed and rows give the same file, any other seed another salt, and outside
// the seeded span the engine's randomness is its own again.
#include "Database.h"
#include "DatabaseWriter.h"
#include "SeededEncryption.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using namespace mirulan;

namespace {
QByteArray writeFixture(const QString &path, const std::optional<QByteArray> &seed)
{
    {
        std::optional<data::SeededEncryption> seeded;
        if (seed)
            seeded.emplace(*seed);
        data::DatabaseWriter writer(path, databasePassword());
        for (int i = 0; i < 3000; ++i) // several pages
            writer.addCi(QStringLiteral("词%1").arg(i), QStringLiteral("解释%1，比喻").arg(i));
        writer.finish();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

constexpr int kPage = 16384;
constexpr int kReserve = 48; // IV and HMAC at the end of every page

QSet<QByteArray> pageIvs(const QByteArray &file)
{
    QSet<QByteArray> ivs;
    for (qsizetype at = 0; at + kPage <= file.size(); at += kPage)
        ivs.insert(file.mid(at + kPage - kReserve, 16));
    return ivs;
}
} // namespace

class TestSeededEncryption : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileFollowsTheSeed_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("first");
        QTest::addColumn<std::optional<QByteArray>>("second");
        QTest::addColumn<bool>("same");
        QTest::newRow("same seed") << std::optional<QByteArray>("a") << std::optional<QByteArray>("a") << true;
        QTest::newRow("other seed") << std::optional<QByteArray>("a") << std::optional<QByteArray>("b") << false;
        QTest::newRow("unseeded") << std::optional<QByteArray>() << std::optional<QByteArray>() << false;
    }

    void fileFollowsTheSeed()
    {
        QFETCH(std::optional<QByteArray>, first);
        QFETCH(std::optional<QByteArray>, second);
        QFETCH(bool, same);
        QTemporaryDir dir;
        const QByteArray a = writeFixture(dir.filePath("a.db"), first);
        const QByteArray b = writeFixture(dir.filePath("b.db"), second);
        QVERIFY(a.size() > 3 * kPage);
        QCOMPARE(a == b, same);
        QCOMPARE(a.left(16) == b.left(16), same); // the salt
        // No IV repeats within a file, nor across files of different seeds.
        const QSet<QByteArray> ivsA = pageIvs(a), ivsB = pageIvs(b);
        QCOMPARE(ivsA.size(), a.size() / kPage);
        if (!same)
            QVERIFY(!ivsA.intersects(ivsB));

        // Still a database the program reads.
        DictQuery query(Table::Ci, dir.filePath("a.db"));
        query.openMatch(QStringLiteral("ciyu"), Match::Exact, QStringLiteral("词2999"));
        QVERIFY(!query.isEmpty());
        QCOMPARE(DecodeJieshi(Table::Ci, query.bytes(QStringLiteral("jieshi"))), QStringLiteral("解释2999，比喻"));
    }
};

QTEST_GUILESS_MAIN(TestSeededEncryption)
#include "tst_seededencryption.moc"
