#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "AppError.h"
#include "Database.h"
#include "DatabaseKey.h"
#include "DatabaseWriter.h"
#include "ExplanationScan.h"
#include "ExplanationSearchCopy.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QRandomGenerator>
#include <QTest>
#include <limits>

#include <openssl/evp.h>

using namespace mirulan;
using mirulan::test::errorOf;

namespace {

constexpr int kRows = 3000;
// Rows taken out after writing, so that the rowids have gaps (at the start
// and in the middle) as a table does after deletions.
constexpr qint64 kGapFirst = 401, kGapLast = 700, kLeadingGap = 5;
constexpr qint64 kOddRowid = 2000;
constexpr qint64 kPresentRows = kRows - kLeadingGap - (kGapLast - kGapFirst + 1);

QString headwordOf(int i)
{
    // Some words stored in several rows: each must be listed once per row.
    return i % 500 == 17 ? QStringLiteral("重复") : QStringLiteral("词%1").arg(i);
}

QString explanationOf(int i)
{
    QString text;
    if (i % 13 == 1)
        text += QStringLiteral("喻"); // with the 比 that ends the row before it
    text += QStringLiteral("第%1条").arg(i);
    if (i % 7 == 3 || i % 500 == 17)
        text += QStringLiteral("，比喻，");
    if (i % 97 == 0) // long, its needle last; the short row after it must not inherit it
        text += QString(600, QChar(u'长')) + QStringLiteral("比喻");
    else if (i % 11 == 5)
        text += QStringLiteral("末尾比喻");
    if (i % 13 == 0)
        text += QStringLiteral("比");
    return text;
}

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", sql, error);
}

// Blocks of the search copy in the fixture: far fewer rows than the
// builder's, so that many block ends fall among the cases.
constexpr int kRowsPerBlock = 97;

sqlite3 *openForWriting(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        qFatal("cannot open the fixture");
    const QByteArray password = databasePassword();
    sqlite3_key(db, password.constData(), int(password.size()));
    exec(db, QByteArray("PRAGMA cipher_page_size = " + QByteArray::number(databaseCipherPageSize)).constData());
    return db;
}

// Changes the written file the way the writer never would, then writes the
// search copy afresh from what ci now holds.
void alter(const QString &path)
{
    sqlite3 *db = openForWriting(path);
    exec(db,
        QByteArray("DELETE FROM ci WHERE rowid BETWEEN " + QByteArray::number(kGapFirst) + " AND "
            + QByteArray::number(kGapLast) + " OR rowid <= " + QByteArray::number(kLeadingGap))
            .constData());
    // A stored value of odd length: its last byte is no code unit.
    const QByteArray odd = EncodeJieshi(Table::Ci, u"奇数说比") + EncodeJieshi(Table::Ci, u"喻").left(1);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "UPDATE ci SET jieshi = ?1 WHERE rowid = ?2", -1, &stmt, nullptr);
    sqlite3_bind_blob(stmt, 1, odd.constData(), int(odd.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, 2, kOddRowid);
    if (sqlite3_step(stmt) != SQLITE_DONE || sqlite3_changes(db) != 1)
        qFatal("cannot store the odd value");
    sqlite3_finalize(stmt);
    searchcopy::write(db, kRowsPerBlock);
    sqlite3_close(db);
}

// A copy of the file as an older builder wrote it: no search copy.
void copyWithoutSearchCopy(const QString &from, const QString &to)
{
    if (!QFile::copy(from, to))
        qFatal("cannot copy the fixture");
    sqlite3 *db = openForWriting(to);
    exec(db, "DROP TABLE ci_search");
    exec(db, "DROP TABLE ci_search_places");
    sqlite3_close(db);
}

// The two ways of reading ci, each on a file of its own.
enum Walk { Rows, Blocks };

// The answer of one plain walk over the table, the way a single query reads it.
QStringList walkedHeadwords(const QString &path, Table table, const QString &needle, qint64 limit)
{
    DictQuery query(table, path);
    const QString headword = table == Table::Zi ? QStringLiteral("hanzi") : QStringLiteral("ciyu");
    QStringList words;
    qint64 rows = 0;
    for (query.openAll(); !query.eof() && (limit < 0 || rows < limit); query.next(), ++rows) {
        if (DecodeJieshi(table, query.view(QStringLiteral("jieshi"))).contains(needle))
            words.append(query.text(headword));
    }
    return words;
}

} // namespace

class TestExplanationScan : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path; // with the search copy
    QString m_rowsPath; // the same rows, without it

    QString pathOf(int walk) const { return walk == Blocks ? m_path : m_rowsPath; }
    static const char *nameOf(int walk) { return walk == Blocks ? "blocks, " : "rows, "; }

private Q_SLOTS:
    void initTestCase()
    {
        m_path = m_dir.filePath(QStringLiteral("data.db"));
        data::DatabaseWriter writer(m_path, databasePassword());
        for (int i = 0; i < kRows; ++i)
            writer.addCi(headwordOf(i), explanationOf(i));
        writer.addZi(QStringLiteral("汉"), QStringLiteral("【汉】水名。"));
        writer.addZi(QStringLiteral("漢"), QStringLiteral("见【汉】。"));
        writer.addZi(QStringLiteral("水"), QStringLiteral("【水】无色的液体。"));
        writer.finish();
        alter(m_path);
        m_rowsPath = m_dir.filePath(QStringLiteral("rows.db"));
        copyWithoutSearchCopy(m_path, m_rowsPath);
    }

    void decodeIntoAgreesWithDecode_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<QByteArray>("stored");
        const QByteArray longText = EncodeJieshi(Table::Ci, QString(300, QChar(u'字')) + QStringLiteral("尾"));
        QTest::newRow("length 0") << int(Table::Ci) << QByteArray();
        QTest::newRow("length 1") << int(Table::Ci) << QByteArray("\x5A");
        QTest::newRow("one pair") << int(Table::Ci) << EncodeJieshi(Table::Ci, u"汉");
        QTest::newRow("odd length") << int(Table::Ci) << (EncodeJieshi(Table::Ci, u"汉字词语") + '\x12');
        // Lengths around the eight bytes decoded at a time.
        QTest::newRow("seven bytes") << int(Table::Ci) << EncodeJieshi(Table::Ci, u"一二三四").left(7);
        QTest::newRow("nine bytes") << int(Table::Ci) << EncodeJieshi(Table::Ci, u"一二三四五").left(9);
        QTest::newRow("long") << int(Table::Ci) << longText;
        QTest::newRow("long, odd") << int(Table::Ci) << longText.left(longText.size() - 1);
        QTest::newRow("zi masks") << int(Table::Zi) << EncodeJieshi(Table::Zi, u"【汉】水名。");
        QTest::newRow("every byte value") << int(Table::Zi) << [] {
            QByteArray all;
            for (int b = 0; b < 256; ++b)
                all += char(b);
            return all;
        }();
    }
    void decodeIntoAgreesWithDecode()
    {
        QFETCH(int, table);
        QFETCH(QByteArray, stored);
        const JieshiMasks masks = jieshiMasks(Table(table));
        const QString expected = DecodeJieshi(masks, stored);
        // Into a fresh buffer and into one that held a longer text before.
        QString fresh;
        DecodeJieshiInto(masks, stored, fresh);
        QCOMPARE(fresh, expected);
        QString reused(700, QChar(u'旧'));
        DecodeJieshiInto(masks, stored, reused);
        QCOMPARE(reused, expected);
    }

    void rowRangesAndBounds()
    {
        DictQuery query(Table::Ci, m_path);
        const auto bounds = query.rowidBounds();
        QVERIFY(bounds.has_value());
        QCOMPARE(bounds->first, kLeadingGap + 1);
        QCOMPARE(bounds->last, qint64(kRows));
        // Across the end of the gap: only the rows that are there, in order,
        // with their rowid first.
        query.openRowRange(kGapLast - 1, kGapLast + 2);
        QStringList rows;
        for (; !query.eof(); query.next())
            rows.append(query.text(QStringLiteral("rowid")) + ' ' + query.text(QStringLiteral("ciyu")) + ' '
                + DecodeJieshi(Table::Ci, query.view(QStringLiteral("jieshi"))));
        QCOMPARE(rows, (QStringList{"701 词700 第700条", "702 词701 第701条"}));
        query.openRowRange(kGapFirst, kGapLast);
        QVERIFY(query.isEmpty());

        // A table without rows has no bounds, and nothing is found in it.
        DictQuery empty(Table::Cy, m_path);
        QVERIFY(!empty.rowidBounds().has_value());
    }

    void emptyTableFindsNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.db"));
        data::DatabaseWriter writer(path, databasePassword());
        writer.addZi(QStringLiteral("汉"), QStringLiteral("【汉】水名。"));
        writer.finish();
        ExplanationScan scan(Table::Ci, path);
        QCOMPARE(scan.find(QString()), QStringList());
        QVERIFY(!scan.wasCancelled());
    }

    void findGivesTheWalksAnswer_data()
    {
        QTest::addColumn<int>("walk");
        QTest::addColumn<int>("threads");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("prepared");
        for (const int walk : {Rows, Blocks}) {
            for (const int threads : {1, 2, 7}) {
                const QByteArray t = nameOf(walk) + QByteArray::number(threads) + " threads, ";
                QTest::newRow(t + "all rows") << walk << threads << QStringLiteral("比喻") << qint64(-1) << false;
                QTest::newRow(t + "all rows, connections opened ahead")
                    << walk << threads << QStringLiteral("比喻") << qint64(-1) << true;
                // The limits fall inside the gap, past it mid-part, and beyond the table.
                QTest::newRow(t + "limit inside the dense start")
                    << walk << threads << QStringLiteral("比喻") << qint64(300) << false;
                QTest::newRow(t + "limit past the gap")
                    << walk << threads << QStringLiteral("比喻") << qint64(1234) << false;
                QTest::newRow(t + "limit beyond the table")
                    << walk << threads << QStringLiteral("比喻") << qint64(340000) << false;
                QTest::newRow(t + "limit exactly the table's rows")
                    << walk << threads << QStringLiteral("比喻") << kPresentRows << false;
                QTest::newRow(t + "limit 1") << walk << threads << QStringLiteral("第6条") << qint64(1) << false;
                QTest::newRow(t + "empty needle") << walk << threads << QString() << qint64(-1) << false;
                QTest::newRow(t + "needle found nowhere")
                    << walk << threads << QStringLiteral("无此文字") << qint64(-1) << false;
                QTest::newRow(t + "needle across two rows")
                    << walk << threads << QStringLiteral("比喻第") << qint64(-1) << false;
                // Row 96 is the last of the first block, row 97 the first of the next.
                QTest::newRow(t + "limit at a block's end")
                    << walk << threads << QStringLiteral("条") << qint64(97) << false;
                QTest::newRow(t + "limit one row into a block")
                    << walk << threads << QStringLiteral("条") << qint64(98) << false;
            }
        }
    }
    void findGivesTheWalksAnswer()
    {
        QFETCH(int, walk);
        QFETCH(int, threads);
        QFETCH(QString, needle);
        QFETCH(qint64, limit);
        QFETCH(bool, prepared);
        ExplanationScan scan(Table::Ci, pathOf(walk));
        scan.setThreadCount(threads);
        scan.setRowLimit(limit);
        if (prepared)
            scan.prepare();
        QStringList streamed;
        scan.setHitsHandler([&streamed](const QStringList &hits) { streamed += hits; });
        const QStringList found = scan.find(needle);
        QCOMPARE(found, walkedHeadwords(m_path, Table::Ci, needle, limit));
        QCOMPARE(streamed, found); // while it ran, in stored order
        QVERIFY(!scan.wasCancelled());
        QCOMPARE(scan.stoppedAtLimit(), limit >= 0 && limit < kPresentRows);
        QCOMPARE(scan.usedSearchCopy(), walk == Blocks);
        // The same object again, connections kept: the same answer.
        QCOMPARE(scan.find(needle), found);
    }

    void findFacts_data()
    {
        QTest::addColumn<QString>("needle");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("word stored in several rows, listed once per row")
            << QStringLiteral("第1017条") << qint64(-1) << QStringList{"重复"};
        QTest::newRow("needle at the very end of a long explanation")
            << QStringLiteral("长比喻") << qint64(-1)
            << QStringList{"词97", "词194", "词291", "词388", "词776", "词873", "词970", "词1067", "词1164", "词1261",
                   "词1358", "词1455", "词1552", "词1649", "词1746", "词1843", "词1940", "词2037", "词2134", "词2231",
                   "词2328", "词2425", "词2522", "词2619", "词2716", "词2813", "词2910"};
        // Row 1999 (rowid 2000) holds 奇数说比 and half a code unit.
        QTest::newRow("odd stored length: the last whole character counts")
            << QStringLiteral("说比") << qint64(-1) << QStringList{"词1999"};
        QTest::newRow("odd stored length: the half character does not")
            << QStringLiteral("说比喻") << qint64(-1) << QStringList{};
        QTest::newRow("limit is the number of rows, not of rowids")
            << QStringLiteral("第") << qint64(3) << QStringList{"词5", "词6", "词7"};
        QTest::newRow("limit counts rows across the gap")
            << QStringLiteral("条") << kPresentRows << walkedHeadwords(m_path, Table::Ci, QStringLiteral("条"), -1);
    }
    void findFacts()
    {
        QFETCH(QString, needle);
        QFETCH(qint64, limit);
        QFETCH(QStringList, expected);
        for (const int walk : {Rows, Blocks}) {
            for (const int threads : {1, 7}) {
                ExplanationScan scan(Table::Ci, pathOf(walk));
                scan.setThreadCount(threads);
                scan.setRowLimit(limit);
                QCOMPARE(scan.find(needle), expected);
            }
        }
    }

    void duplicatesKeepTheirPlaces_data()
    {
        QTest::addColumn<int>("walk");
        QTest::newRow("rows") << int(Rows);
        QTest::newRow("blocks") << int(Blocks);
    }
    void duplicatesKeepTheirPlaces()
    {
        QFETCH(int, walk);
        ExplanationScan scan(Table::Ci, pathOf(walk));
        scan.setThreadCount(7);
        const QStringList found = scan.find(QStringLiteral("，比喻，"));
        // Rows 17, 1017, 1517, 2017 and 2517 hold 重复 (517 lies in the gap),
        // each where its row stands: 1017 between 1011 and 1018.
        QCOMPARE(found.count(QStringLiteral("重复")), 5);
        const qsizetype at = found.indexOf(QStringLiteral("词1011"));
        QCOMPARE(found.mid(at, 3), (QStringList{"词1011", "重复", "词1018"}));
    }

    void headwordsOfZi()
    {
        ExplanationScan scan(Table::Zi, m_path);
        scan.setThreadCount(2);
        QCOMPARE(scan.find(QStringLiteral("【汉】")), (QStringList{"汉", "漢"}));
        QVERIFY(!scan.usedSearchCopy()); // the copy is of ci alone
    }

    void cancelStopsEarly_data()
    {
        QTest::addColumn<int>("walk");
        QTest::addColumn<int>("threads");
        for (const int walk : {Rows, Blocks}) {
            QTest::newRow(nameOf(walk) + QByteArray("1 thread")) << walk << 1;
            QTest::newRow(nameOf(walk) + QByteArray("2 threads")) << walk << 2;
            QTest::newRow(nameOf(walk) + QByteArray("7 threads")) << walk << 7;
        }
    }
    void cancelStopsEarly()
    {
        QFETCH(int, walk);
        QFETCH(int, threads);
        ExplanationScan scan(Table::Ci, pathOf(walk));
        scan.setThreadCount(threads);
        // Cancel as soon as the first rows are reported, as a stop button would.
        scan.setProgressHandler([&scan](qint64) { scan.cancel(); });
        QStringList streamed;
        scan.setHitsHandler([&streamed](const QStringList &hits) { streamed += hits; });
        const QStringList found = scan.find(QStringLiteral("条"));
        QVERIFY(scan.wasCancelled());
        const QStringList all = walkedHeadwords(m_path, Table::Ci, QStringLiteral("条"), -1);
        QVERIFY(found.size() < all.size());
        // What was found is where the walk begins; what came while it ran too.
        QCOMPARE(found, all.mid(0, found.size()));
        QCOMPARE(streamed, all.mid(0, streamed.size()));
        QVERIFY(streamed.size() <= found.size());
        scan.setHitsHandler({});

        // The next search starts afresh.
        scan.setProgressHandler({});
        QCOMPARE(scan.find(QStringLiteral("条")), all);
        QVERIFY(!scan.wasCancelled());
        QCOMPARE(scan.rowsTested(), kPresentRows);
    }

    // The copy holds ci's stored bytes as they are, still masked, row after
    // row (an odd trailing byte left out, as reading ignores it).
    void searchCopyHoldsTheStoredBytes()
    {
        QByteArray fromRows;
        QByteArray headwords;
        {
            DictQuery query(Table::Ci, m_path);
            for (query.openAll(); !query.eof(); query.next()) {
                const QByteArrayView stored = query.view(QStringLiteral("jieshi"));
                fromRows += stored.first(stored.size() & ~1);
                headwords += query.text(QStringLiteral("ciyu")).toUtf8();
            }
        }
        QByteArray fromBlocks, blockHeadwords;
        qint64 rows = 0;
        DictQuery query(Table::Ci, m_path);
        const auto places = searchcopy::readPlaces(query);
        QVERIFY(places.has_value());
        QCOMPARE(qint64(places->size()), (kPresentRows + kRowsPerBlock - 1) / kRowsPerBlock);
        searchcopy::openBlocks(query, places->front().rowid, places->back().rowid);
        for (; !query.eof(); query.next()) {
            QCOMPARE(query.integer(QStringLiteral("first_row")), rows);
            rows += query.integer(QStringLiteral("rows"));
            fromBlocks += query.view(QStringLiteral("explanations"));
            blockHeadwords += query.view(QStringLiteral("headwords"));
        }
        QCOMPARE(rows, kPresentRows);
        QCOMPARE(fromBlocks, fromRows);
        QCOMPARE(blockHeadwords, headwords);
    }

    // The blocks read from the file's pages beside the engine are the
    // engine's, whether a block lies in its leaf, runs over many overflow
    // pages, or the tree has one block per row.
    void pagesReadBesideTheEngineHoldTheEnginesBlocks_data()
    {
        QTest::addColumn<int>("rowsPerBlock");
        QTest::newRow("blocks within their leaves") << kRowsPerBlock;
        QTest::newRow("one block over many overflow pages") << kRows;
        QTest::newRow("a block per row") << 1;
    }
    void pagesReadBesideTheEngineHoldTheEnginesBlocks()
    {
        QFETCH(int, rowsPerBlock);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.db"));
        QVERIFY(QFile::copy(m_path, path));
        sqlite3 *db = openForWriting(path);
        searchcopy::write(db, rowsPerBlock);
        sqlite3_close(db);

        DictQuery query(Table::Ci, path);
        const auto places = searchcopy::readPlaces(query);
        QVERIFY(places.has_value());
        QStringList fromEngine;
        searchcopy::BlockReader block;
        const auto describe = [&block](qint64 rowid) {
            std::vector<int> rows;
            block.matchingRows({}, block.rows(), rows);
            QString text = QString::number(rowid) + ' ' + QString::number(block.firstRow());
            for (const int row : rows)
                text += ' ' + block.headword(row);
            std::vector<int> hits;
            block.matchingRows(searchcopy::maskedNeedle(jieshiMasks(Table::Ci), u"比喻"), block.rows(), hits);
            for (const int row : hits)
                text += QStringLiteral(" 比喻@%1").arg(row);
            return text;
        };
        searchcopy::openBlocks(query, places->front().rowid, places->back().rowid);
        for (; !query.eof(); query.next()) {
            block.load(query);
            fromEngine << describe(query.integer(QStringLiteral("rowid")));
        }
        query.close();
        const std::unique_ptr<searchcopy::SearchCopyPages> pages = searchcopy::openPages(query, path);
        QVERIFY(pages);
        searchcopy::SearchCopyPages::Reader reader(*pages);
        QStringList fromPages;
        reader.forEach(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
            [&](qint64 rowid, QByteArrayView record) {
                block.load(rowid, record);
                fromPages << describe(rowid);
                return true;
            });
        QCOMPARE(fromPages.size(), qsizetype(places->size()));
        QCOMPARE(fromPages, fromEngine);
        // A part of the rowids, from the middle of the copy: those blocks alone.
        const qsizetype from = fromEngine.size() / 3, to = 2 * fromEngine.size() / 3;
        QStringList part;
        reader.forEach(
            (*places)[size_t(from)].rowid, (*places)[size_t(to)].rowid, [&](qint64 rowid, QByteArrayView record) {
                block.load(rowid, record);
                part << describe(rowid);
                return true;
            });
        QCOMPARE(part, fromEngine.mid(from, to - from + 1));
        // The scan reads them so, with the same answer as a walk of the rows.
        ExplanationScan scan(Table::Ci, path);
        scan.setThreadCount(3);
        QCOMPARE(scan.find(QStringLiteral("比喻")), walkedHeadwords(m_path, Table::Ci, QStringLiteral("比喻"), -1));
    }

    // A copy without its places, or places that do not follow each other,
    // is searched row by row with the same answer.
    void searchCopyThatDoesNotFitIsPassedBy_data()
    {
        QTest::addColumn<QByteArray>("change");
        QTest::newRow("a block's place missing") << QByteArray("DELETE FROM ci_search_places WHERE rowid = 2");
        QTest::newRow("no places") << QByteArray("DROP TABLE ci_search_places");
    }
    void searchCopyThatDoesNotFitIsPassedBy()
    {
        QFETCH(QByteArray, change);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.db"));
        QVERIFY(QFile::copy(m_path, path));
        sqlite3 *db = openForWriting(path);
        exec(db, change.constData());
        sqlite3_close(db);
        ExplanationScan scan(Table::Ci, path);
        QCOMPARE(scan.find(QStringLiteral("比喻")), walkedHeadwords(m_path, Table::Ci, QStringLiteral("比喻"), -1));
        QVERIFY(!scan.usedSearchCopy());
    }

    void failuresReachTheCaller_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("threads");
        QTest::addColumn<bool>("prepared");
        for (const int threads : {1, 7}) {
            const QByteArray t = ", " + QByteArray::number(threads) + " threads";
            QTest::newRow("missing file, opened ahead" + t) << "missing" << threads << true;
            QTest::newRow("wrong password, opened ahead" + t) << "password" << threads << true;
            QTest::newRow("damaged page of the search copy, opened ahead" + t) << "damaged copy" << threads << true;
            QTest::newRow("missing file" + t) << "missing" << threads << false;
            QTest::newRow("wrong password" + t) << "password" << threads << false;
            QTest::newRow("damaged page of the rows" + t) << "damaged" << threads << false;
            QTest::newRow("damaged page of the search copy" + t) << "damaged copy" << threads << false;
            QTest::newRow("damaged page below the search copy's root" + t) << "damaged leaf" << threads << false;
            QTest::newRow("block whose parts disagree" + t) << "inconsistent block" << threads << false;
            QTest::newRow("block missing where its place says" + t) << "missing block" << threads << false;
        }
    }
    void failuresReachTheCaller()
    {
        QFETCH(QString, kind);
        QFETCH(int, threads);
        QFETCH(bool, prepared);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.db"));
        if (kind == QLatin1String("password")) {
            data::DatabaseWriter writer(path, "another password");
            writer.addCi(QStringLiteral("中国"), QStringLiteral("国家"));
            writer.finish();
        } else if (kind == QLatin1String("damaged")) {
            QVERIFY(QFile::copy(m_rowsPath, path));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // A page of ci's rows (past the root, before the indexes written last).
            QVERIFY(file.size() > qint64{12} * databaseCipherPageSize);
            file.seek(8 * databaseCipherPageSize + 200);
            file.write(QByteArray(64, '\x5A'));
        } else if (kind == QLatin1String("damaged copy") || kind == QLatin1String("damaged leaf")) {
            QVERIFY(QFile::copy(m_path, path));
            sqlite3 *db = openForWriting(path);
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'ci_search'", -1, &stmt, nullptr);
            QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
            const qint64 root = sqlite3_column_int64(stmt, 0);
            sqlite3_finalize(stmt);
            sqlite3_close(db);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The copy's root page, which every search reads first; or the
            // page after it, a leaf, its head.
            if (kind == QLatin1String("damaged copy"))
                file.seek((root - 1) * databaseCipherPageSize + 200);
            else
                file.seek(root * databaseCipherPageSize);
            file.write(QByteArray(64, '\x5A'));
        } else if (kind == QLatin1String("inconsistent block")) {
            QVERIFY(QFile::copy(m_path, path));
            sqlite3 *db = openForWriting(path);
            exec(db, "UPDATE ci_search SET explanation_ends = substr(explanation_ends, 5) WHERE rowid = 3");
            sqlite3_close(db);
        } else if (kind == QLatin1String("missing block")) {
            QVERIFY(QFile::copy(m_path, path));
            sqlite3 *db = openForWriting(path);
            exec(db, "DELETE FROM ci_search WHERE rowid = 2");
            sqlite3_close(db);
        }
        ExplanationScan scan(Table::Ci, path);
        scan.setThreadCount(threads);
        if (prepared)
            scan.prepare(); // quietly: the search reports what failed
        QVERIFY(!errorOf([&] { scan.find(QStringLiteral("比喻")); }).isEmpty());
        QCOMPARE(QFile::exists(path), kind != QLatin1String("missing")); // never created
        // The object stays usable: the same failure again, not a hang or a crash.
        QVERIFY(!errorOf([&] { scan.find(QStringLiteral("比喻")); }).isEmpty());
    }

    // Bytes changed in the copy's pages, in what they hold and not only in
    // what is stored (each changed page encrypted again as the cipher
    // writes it, so that only the page HMAC, not checked on the leaves,
    // could tell): with one block spread over many overflow pages, and with
    // blocks within their leaves, every search ends with an answer or says
    // the file is damaged, never reads past what it was given.
    void damageToThePagesEndsEverySearch_data()
    {
        QTest::addColumn<int>("rowsPerBlock");
        QTest::newRow("blocks within their leaves") << kRowsPerBlock;
        QTest::newRow("one block over many overflow pages") << kRows;
    }
    void damageToThePagesEndsEverySearch()
    {
        QFETCH(int, rowsPerBlock);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.db"));
        QVERIFY(QFile::copy(m_path, path));
        sqlite3 *db = openForWriting(path);
        searchcopy::write(db, rowsPerBlock);
        sqlite3_close(db);
        // Any page but the first, the schema's: of the copy, of its places
        // (read by the engine), or of other tables (not read at all).
        const qint64 pages = QFileInfo(path).size() / databaseCipherPageSize;
        const QStringList intact = walkedHeadwords(m_path, Table::Ci, QStringLiteral("比喻"), -1);

        // AES-256-CBC over the page less its reserve (IV and HMAC), the IV
        // at the reserve's start.
        const QByteArray key = QByteArray::fromHex(rawDatabaseKey(path, databasePassword()).mid(2, 64));
        constexpr int kUsable = databaseCipherPageSize - 48;
        const auto crypt = [&key](const QByteArray &page, bool encrypt) {
            QByteArray out = page;
            EVP_CIPHER_CTX *cipher = EVP_CIPHER_CTX_new();
            int written = 0;
            const auto *iv = reinterpret_cast<const uchar *>(page.constData()) + kUsable;
            EVP_CipherInit_ex(cipher, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const uchar *>(key.constData()), iv,
                encrypt ? 1 : 0);
            EVP_CIPHER_CTX_set_padding(cipher, 0);
            EVP_CipherUpdate(cipher, reinterpret_cast<uchar *>(out.data()), &written,
                reinterpret_cast<const uchar *>(page.constData()), kUsable);
            EVP_CIPHER_CTX_free(cipher);
            return out;
        };

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QRandomGenerator random(26);
        int damaged = 0;
        for (int i = 0; i < 400; ++i) {
            const qint64 at = (1 + random.bounded(pages - 1)) * databaseCipherPageSize;
            QVERIFY(file.seek(at));
            const QByteArray before = file.read(databaseCipherPageSize);
            QByteArray plain = crypt(before, false);
            // Every other change at the page's head (its kind, its cells'
            // count and places), the others at the head of one of a leaf's
            // cells (its length, its rowid, where its overflow goes on).
            const auto *page = reinterpret_cast<const uchar *>(plain.constData());
            const int cells = (page[3] << 8) | page[4];
            if (i % 2 == 1 && page[0] == 0x0D && cells > 0) {
                const int cell = random.bounded(cells);
                const int cellAt = (page[8 + 2 * cell] << 8) | page[9 + 2 * cell];
                for (int n = 1 + random.bounded(3); n > 0 && cellAt < kUsable - 12; --n)
                    plain[cellAt + random.bounded(12)] = char(random.bounded(256));
            } else {
                for (int n = 1 + random.bounded(4); n > 0; --n)
                    plain[random.bounded(40)] = char(random.bounded(256));
            }
            const QByteArray changed = crypt(plain, true);
            QVERIFY(file.seek(at));
            QCOMPARE(file.write(changed), changed.size());
            QVERIFY(file.flush());
            ExplanationScan scan(Table::Ci, path);
            scan.setThreadCount(1 + i % 3);
            QStringList found;
            const QString error = errorOf([&] { found = scan.find(QStringLiteral("比喻")); });
            if (!error.isEmpty())
                ++damaged;
            QVERIFY(scan.usedSearchCopy() || !error.isEmpty());
            QVERIFY(file.seek(at));
            QCOMPARE(file.write(before), before.size());
            QVERIFY(file.flush());
        }
        QVERIFY(damaged > 0); // some changes fell where they must be noticed
        ExplanationScan scan(Table::Ci, path);
        QCOMPARE(scan.find(QStringLiteral("比喻")), intact);
    }

    // Memory that runs out in any of the scan's threads ends the search with
    // the program's words, never the process.
    void outOfMemoryInAnyThread_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("1 thread") << 1;
        QTest::newRow("7 threads") << 7;
    }
    void outOfMemoryInAnyThread()
    {
        QFETCH(int, threads);
        ExplanationScan scan(Table::Ci, m_path);
        scan.setThreadCount(threads);
        scan.setProgressHandler([](qint64) { throw std::bad_alloc(); });
        QCOMPARE(errorOf([&] { scan.find(QStringLiteral("比喻")); }),
            QStringLiteral("内存不足，无法完成这项操作。请关闭一些窗口或其他程序后再试。"));
        scan.setProgressHandler({});

        // A thread whose setup fails still opens and walks its parts.
        ExplanationScan plain(Table::Ci, m_path);
        plain.setThreadCount(threads);
        ExplanationScan unset(Table::Ci, m_path);
        unset.setThreadCount(threads);
        unset.setThreadSetup([] { throw std::bad_alloc(); });
        unset.prepare();
        QCOMPARE(unset.find(QStringLiteral("比喻")), plain.find(QStringLiteral("比喻")));
    }
};

QTEST_GUILESS_MAIN(TestExplanationScan)
#include "tst_explanationscan.moc"
