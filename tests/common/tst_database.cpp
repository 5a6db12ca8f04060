/*
 * Writes one small encrypted dictionary with known rows, then checks what DictQuery gives back
 * from it: the right rows, in stored order, with their own explanations, or an error. The fixture
 * is filled once through DatabaseWriter and afterwards only read. Tests that need a damaged,
 * locked or differently filled file make their own. Expected rows are spelled out or taken from
 * kWords, whose index is the stored row less one. One query object is often used for several
 * statements in a row, so that anything left over from an earlier statement shows up as a wrong
 * row.
 */
#include "AppError.h"
#include "Database.h"
#include "DatabaseWriter.h"
#include "ProgramDir.h"
#include "TestSupport.h"
#include "WritableDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <stdexcept>

using namespace mirulan;
using mirulan::test::errorOf;

namespace {

// Words in an order that no index or sort would give back.
const QStringList kWords{"中国人", "美国", "中国", "中%", "中_x", "a\"b", "中", "国中", "中国", "' OR 1=1 --"};

// Numbers the explanation by row, so that equal headwords can still be told apart: 中国 is stored at
// rows 2 and 8, with 解释2 and 解释8.
QString explanationOf(int row)
{
    return QStringLiteral("解释%1").arg(row);
}

// Counts first and reads afterwards, so each use also checks that rowCount() agrees with a full
// walk. An empty result returns before the count. A mismatch ends the whole program through
// qFatal, because a helper that returns a value cannot use QCOMPARE.
QStringList readAll(DictQuery &query, const QString &column)
{
    QStringList rows;
    if (query.isEmpty())
        return rows;
    const int count = query.rowCount();
    // rowCount() leaves the query on its last row; without going back, the loop would read that
    // row alone.
    query.first();
    while (!query.eof()) {
        rows.append(query.text(column));
        query.next();
    }
    if (rows.size() != count)
        qFatal("row count %d, rows read %lld", count, qlonglong(rows.size()));
    return rows;
}

// The column walk's rows, put in stored order by their rowid.
QStringList columnRows(DictQuery &query, const QString &column)
{
    QList<std::pair<qint64, QString>> rows;
    for (; !query.eof(); query.next())
        rows.append({query.integer(QStringLiteral("rowid")), query.text(column)});
    // Pairs sort by rowid first, and rowids are unique, so the text never decides the order and
    // the two 中国 rows both stay in the list.
    std::sort(rows.begin(), rows.end());
    QStringList names;
    for (const auto &row : rows)
        names.append(row.second);
    return names;
}

} // namespace

// The slots share the file at m_path. It is written in initTestCase() and must stay unchanged,
// since later tests compare against its exact rows; heldRead() therefore works on a copy.
class TestDatabase : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The file name data.db matters: programsOwnDatabaseWhateverTheWorkingDirectory() passes only
    // the folder and relies on the query finding that name in it.
    QString m_path;

private Q_SLOTS:
    // Qt Test runs this once before the other slots. Words go in by index, so kWords[i] gets rowid
    // i + 1, and a change to the order of kWords shifts the row numbers that several tests expect.
    void initTestCase()
    {
        m_path = m_dir.filePath(QStringLiteral("data.db"));
        data::DatabaseWriter writer(m_path, databasePassword());
        for (int i = 0; i < kWords.size(); ++i)
            writer.addCi(kWords[i], explanationOf(i));
        writer.addZi(QStringLiteral("汉"), QStringLiteral("【汉】hàn 汉水。"));
        writer.addZi(QStringLiteral("漢"), QStringLiteral("见【汉】。"));
        writer.addCy(QStringLiteral("一心一意"), QStringLiteral("yī xīn yī yì"), QStringLiteral("专心。"), QString(),
            QStringLiteral("他一心一意地工作。"));
        writer.addXhy(QStringLiteral("外甥打灯笼——照舅（旧）"));
        writer.finish();
    }

    void decode_data()
    {
        // The table travels through the data row as an int and is cast back in decode().
        QTest::addColumn<int>("table");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("text");
        const int ci = int(Table::Ci);
        const int zi = int(Table::Zi);
        // Two characters make four stored bytes. With one byte added there are five, and decoding
        // must still give just the two whole code units.
        const QByteArray two = EncodeJieshi(Table::Ci, u"汉字");
        QTest::newRow("length 0") << ci << QByteArray() << QString();
        QTest::newRow("length 1") << ci << QByteArray("\x5A") << QString();
        QTest::newRow("odd length: last byte ignored") << ci << (two + '\x12') << QStringLiteral("汉字");
        QTest::newRow("even length") << ci << two << QStringLiteral("汉字");
        // Code unit = ((b1 ^ high) << 8) + (b0 ^ low), low byte first; low 0x5A,
        // high 0x71 for ci and 0x3C for zi.
        QTest::newRow("ci byte order") << ci << QByteArray("\x5B\x71", 2) << QStringLiteral("\x0001");
        // 汉 is U+6C49. For ci, 0x13 ^ 0x5A = 0x49 is the low byte and 0x1D ^ 0x71 = 0x6C the high
        // one; for zi the high byte is stored as 0x50, since 0x50 ^ 0x3C = 0x6C.
        QTest::newRow("ci 汉") << ci << QByteArray("\x13\x1D", 2) << QStringLiteral("汉");
        QTest::newRow("zi byte order") << zi << QByteArray("\x5B\x3C", 2) << QStringLiteral("\x0001");
        QTest::newRow("zi 汉") << zi << QByteArray("\x13\x50", 2) << QStringLiteral("汉");
    }
    void decode()
    {
        QFETCH(int, table);
        QFETCH(QByteArray, stored);
        QFETCH(QString, text);
        QCOMPARE(DecodeJieshi(Table(table), stored), text);
    }

    // Only the high mask differs, so bytes read with the other table's masks decode without an
    // error but to other characters. 汉 stored for zi as 13 50 would come out of the ci masks as
    // U+2149, because 0x50 ^ 0x71 = 0x21.
    void masksDifferBetweenTables()
    {
        const QString text = QStringLiteral("【汉】hàn");
        const QByteArray zi = EncodeJieshi(Table::Zi, text);
        QCOMPARE(DecodeJieshi(Table::Zi, zi), text);
        QVERIFY(DecodeJieshi(Table::Ci, zi) != text);
        QCOMPARE(jieshiMasks(Table::Zi).low, jieshiMasks(Table::Ci).low);
        QVERIFY(jieshiMasks(Table::Zi).high != jieshiMasks(Table::Ci).high);
    }

    void queryKinds_data()
    {
        QTest::addColumn<int>("match");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("rows");
        // Each data row is one search on the ciyu column, with the result in stored order. The
        // inputs % and _ keep their wildcard meaning, while quotes are plain text.
        const int exact = int(Match::Exact), prefix = int(Match::Prefix), suffix = int(Match::Suffix),
                  contains = int(Match::Contains);
        QTest::newRow("exact, duplicates in stored order") << exact << "中国" << QStringList{"中国", "中国"};
        QTest::newRow("prefix in stored order")
            << prefix << "中" << QStringList{"中国人", "中国", "中%", "中_x", "中", "中国"};
        // The % matches any run of characters, even none, so this gives the same six rows as the
        // prefix 中 and not just the word 中%.
        QTest::newRow("prefix of a word ending in %")
            << prefix << "中%" << QStringList{"中国人", "中国", "中%", "中_x", "中", "中国"};
        // The _ needs exactly one character to stand for, so the word 中 alone drops out and five
        // of the six rows remain.
        QTest::newRow("_ stands for one character")
            << prefix << "中_" << QStringList{"中国人", "中国", "中%", "中_x", "中国"};
        QTest::newRow("suffix") << suffix << "国" << QStringList{"美国", "中国", "中国"};
        QTest::newRow("contains") << contains << "国" << QStringList{"中国人", "美国", "中国", "国中", "中国"};
        QTest::newRow("contains a double quote") << contains << "\"" << QStringList{"a\"b"};
        QTest::newRow("exact with a double quote") << exact << "a\"b" << QStringList{"a\"b"};
        QTest::newRow("statement syntax is search text") << exact << "' OR 1=1 --" << QStringList{"' OR 1=1 --"};
        QTest::newRow("unbalanced quote finds nothing") << contains << "\"'\"" << QStringList{};
        QTest::newRow("nothing") << exact << "无" << QStringList{};
        // A NUL is a character of the input like any other; no stored word has one.
        const QString withNul = QStringLiteral("中") + QChar(0) + QStringLiteral("国");
        QTest::newRow("prefix with a NUL") << prefix << withNul << QStringList{};
        QTest::newRow("contains a NUL") << contains << (QStringLiteral("国") + QChar(0)) << QStringList{};
        QTest::newRow("suffix with a NUL") << suffix << (QChar(0) + QStringLiteral("国")) << QStringList{};
        QTest::newRow("exact with a NUL") << exact << withNul << QStringList{};
        // The wildcard must not hide the NUL after it: were the input cut at the NUL, 中% would
        // find six rows instead of none.
        QTest::newRow("NUL and a wildcard") << prefix << (QStringLiteral("中%") + QChar(0)) << QStringList{};
    }
    void queryKinds()
    {
        QFETCH(int, match);
        QFETCH(QString, input);
        QFETCH(QStringList, rows);
        DictQuery query(Table::Ci, m_path);
        query.openMatch(QStringLiteral("ciyu"), Match(match), input);
        // Checked before readAll(), which returns an empty list for an empty result without
        // counting.
        QCOMPARE(query.isEmpty(), rows.isEmpty());
        QCOMPARE(readAll(query, QStringLiteral("ciyu")), rows);
        // The column alone selects the same rows, and a filter in the engine
        // lets out only the ones it keeps.
        const auto condition = std::make_pair(Match(match), input);
        query.openColumn(QStringLiteral("ciyu"), condition);
        QCOMPARE(columnRows(query, QStringLiteral("ciyu")), rows);
        // The filter is handed the column's raw bytes and not a QString, so the search for 国
        // compares UTF-8 bytes. For the prefix 中 it leaves 中%, 中_x and 中.
        const auto withoutGuo = [](QByteArrayView value) { return !value.contains(QByteArrayView("国")); };
        query.openColumn(QStringLiteral("ciyu"), condition, withoutGuo);
        // The expected rows are worked out here with QString, independently of the byte comparison
        // the filter makes.
        QStringList kept;
        for (const QString &row : rows)
            if (!row.contains(QStringLiteral("国")))
                kept.append(row);
        QCOMPARE(columnRows(query, QStringLiteral("ciyu")), kept);
    }

    // One query object running the same statement again and again with other
    // input, left part way, counted, or with another filter: each run gives
    // its own rows, never the last run's.
    void statementsInSequence()
    {
        DictQuery query(Table::Ci, m_path);
        const QString ciyu = QStringLiteral("ciyu");
        query.openMatch(ciyu, Match::Prefix, QStringLiteral("中"));
        QCOMPARE(query.text(ciyu), QStringLiteral("中国人")); // left on its first row
        query.openMatch(ciyu, Match::Prefix, QStringLiteral("美"));
        QCOMPARE(readAll(query, ciyu), QStringList{"美国"}); // counted: the rows kept
        query.openMatch(ciyu, Match::Prefix, QStringLiteral("国"));
        QCOMPARE(readAll(query, ciyu), QStringList{"国中"});
        query.openMatch(ciyu, Match::Prefix, QStringLiteral("无"));
        QVERIFY(query.isEmpty());
        QVERIFY(query.eof());
        query.openMatch(ciyu, Match::Exact, QStringLiteral("中国"));
        QCOMPARE(readAll(query, ciyu), (QStringList{"中国", "中国"}));

        // Reopens the same query with the same kind of match while the input and the filter vary,
        // so a filter or input kept from the run before would change the rows.
        const auto prefixOf = [&](const QString &input, DictQuery::RowFilter keep) {
            query.openColumn(ciyu, std::make_pair(Match::Prefix, input), std::move(keep));
            return columnRows(query, ciyu);
        };
        const auto without = [](const char *text) {
            return [text](QByteArrayView value) { return !value.contains(QByteArrayView(text)); };
        };
        QCOMPARE(prefixOf(QStringLiteral("中"), without("国")), (QStringList{"中%", "中_x", "中"}));
        QCOMPARE(prefixOf(QStringLiteral("中"), without("%")), (QStringList{"中国人", "中国", "中_x", "中", "中国"}));
        QCOMPARE(prefixOf(QStringLiteral("国"), without("%")), QStringList{"国中"});
        // An empty filter keeps all matching rows. It follows runs that had filters, so it also
        // shows that the last one was dropped.
        QCOMPARE(prefixOf(QStringLiteral("中国"), {}), (QStringList{"中国人", "中国", "中国"}));
    }

    // Counted results one after another on one query each read their own
    // rows, whether the one before was longer, shorter or large: empty
    // cells as empty, numbers as numbers.
    void countedResultsInSequence()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.db"));
        // At two bytes for each character this explanation takes 1,400,000 stored bytes, against
        // four for 中间, so short results follow a very large one.
        const QString large(700000, QChar(u'长'));
        {
            data::DatabaseWriter writer(path, databasePassword());
            writer.addCi(QStringLiteral("长"), large);
            writer.addCi(QStringLiteral("短"), QString());
            writer.addCi(QStringLiteral("中"), QStringLiteral("中间"));
            writer.finish();
        }
        DictQuery query(Table::Ci, path);
        // Turns each row into "rowid word length", with "null" for an explanation stored empty.
        // The lambda returns a value and so cannot use QCOMPARE; a wrong count comes back as a
        // one-entry list that matches no expected result.
        const auto counted = [&query](qint64 first, qint64 last) {
            query.openRowRange(first, last);
            QStringList rows;
            const int count = query.rowCount();
            for (query.first(); !query.eof(); query.next()) {
                const QByteArray stored = query.bytes(QStringLiteral("jieshi"));
                rows.append(QString::number(query.integer(QStringLiteral("rowid"))) + ' '
                    + query.text(QStringLiteral("ciyu")) + ' '
                    + (stored.isNull() ? QStringLiteral("null")
                                       : QString::number(DecodeJieshi(Table::Ci, stored).size())));
            }
            return rows.size() == count ? rows : QStringList{"row count differs"};
        };
        QCOMPARE(counted(1, 3), (QStringList{"1 长 700000", "2 短 null", "3 中 2"}));
        QCOMPARE(counted(3, 3), QStringList{"3 中 2"});
        QCOMPARE(counted(2, 3), (QStringList{"2 短 null", "3 中 2"}));
        QCOMPARE(counted(1, 1), QStringList{"1 长 700000"});
        QCOMPARE(counted(2, 2), QStringList{"2 短 null"});
        // No first() is needed after this count: the last row, where rowCount() stops, is also the
        // only one.
        query.openRowRange(3, 3);
        QCOMPARE(query.rowCount(), 1);
        QCOMPARE(DecodeJieshi(Table::Ci, query.view(QStringLiteral("jieshi"))), QStringLiteral("中间"));
    }

    // A read held over many statements ends with endRead(), and the file is
    // free for a writer again.
    void heldRead()
    {
        // QFile::copy does not overwrite, hence the removal first. It also carries over the
        // permissions, and the checks below that expect writing to succeed need a file its owner
        // may write.
        const QString copy = m_dir.filePath(QStringLiteral("held.db"));
        QFile::remove(copy);
        QVERIFY(QFile::copy(m_path, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        DictQuery query(Table::Ci, copy);
        query.beginRead();
        query.openMatch(QStringLiteral("ciyu"), Match::Exact, QStringLiteral("美国"));
        query.openMatch(QStringLiteral("ciyu"), Match::Exact, QStringLiteral("中国"));
        QCOMPARE(readAll(query, QStringLiteral("ciyu")), (QStringList{"中国", "中国"}));
        // Both statements have been replaced or read to the end by now, so what still keeps a
        // writer out is the read begun with beginRead().
        QVERIFY(!test::canWrite(copy));
        query.endRead();
        QVERIFY(test::canWrite(copy));
        query.endRead(); // nothing held: nothing happens
        query.openAll();
        QCOMPARE(readAll(query, QStringLiteral("ciyu")), kWords);
        // Without beginRead(), a statement read to its end leaves nothing held.
        QVERIFY(test::canWrite(copy));
    }

    // An exception thrown inside the filter reaches the caller as an error with the query's own
    // text, not the thrown "filter". The same object must then walk the full column, with neither
    // the filter nor the failure left behind.
    void columnFilterFailing()
    {
        DictQuery query(Table::Ci, m_path);
        const auto failing = [](QByteArrayView) -> bool { throw std::runtime_error("filter"); };
        QCOMPARE(errorOf([&] { query.openColumn(QStringLiteral("ciyu"), std::nullopt, failing); }),
            QStringLiteral("row filter failed"));
        query.openColumn(QStringLiteral("ciyu"));
        QCOMPARE(columnRows(query, QStringLiteral("ciyu")), kWords);
    }

    // Walks with next() alone, without a count, and checks that the explanation read belongs to
    // the current row: the two equal headwords must give 解释2 and then 解释8.
    void explanationsFollowTheirRows()
    {
        DictQuery query(Table::Ci, m_path);
        query.openMatch(QStringLiteral("ciyu"), Match::Exact, QStringLiteral("中国"));
        QStringList explanations;
        for (; !query.eof(); query.next())
            explanations.append(DecodeJieshi(Table::Ci, query.bytes(QStringLiteral("jieshi"))));
        QCOMPARE(explanations, (QStringList{explanationOf(2), explanationOf(8)}));
    }

    void wholeTableInStoredOrder()
    {
        DictQuery query(Table::Ci, m_path);
        query.openAll();
        QCOMPARE(readAll(query, QStringLiteral("ciyu")), kWords);
        // A second statement on the same object replaces the first.
        query.openMatch(QStringLiteral("ciyu"), Match::Exact, QStringLiteral("美国"));
        // The column is stored as ciyu and asked for as CIYU: names are matched without regard to
        // case.
        QCOMPARE(readAll(query, QStringLiteral("CIYU")), QStringList{"美国"});
    }

    // Each string is a series of calls on a fresh walk over the ten rows, starting at row 0. In
    // "cnnn" the count moves to row 9, the first next() goes past the end, and the other two
    // change nothing.
    void readingSequences_data()
    {
        QTest::addColumn<QString>("steps"); // n = next, c = rowCount, f = first
        QTest::addColumn<int>("row"); // row shown afterwards, -1 = at the end
        QTest::newRow("walk") << "nn" << 2;
        QTest::newRow("first after a walk goes back") << "nnf" << 0;
        QTest::newRow("count moves to the last row") << "c" << 9;
        QTest::newRow("count, first, walk") << "cfnn" << 2;
        QTest::newRow("count after a walk sees every row") << "nncf" << 0;
        QTest::newRow("past the end") << "nnnnnnnnnn" << -1;
        QTest::newRow("next at the end stays at the end") << "cnnn" << -1;
        QTest::newRow("first after the end") << "nnnnnnnnnnf" << 0;
    }
    void readingSequences()
    {
        QFETCH(QString, steps);
        QFETCH(int, row);
        DictQuery query(Table::Ci, m_path);
        query.openAll();
        for (const QChar step : steps) {
            if (step == QLatin1Char('n'))
                query.next();
            else if (step == QLatin1Char('c'))
                QCOMPARE(query.rowCount(), int(kWords.size()));
            else
                query.first();
        }
        // isEmpty() speaks of the result and eof() of the position, so a walk that has run past
        // its last row is still not empty.
        QVERIFY(!query.isEmpty());
        QCOMPARE(query.eof(), row < 0);
        if (row >= 0) {
            QCOMPARE(query.text(QStringLiteral("ciyu")), kWords[row]);
            QCOMPARE(DecodeJieshi(Table::Ci, query.bytes(QStringLiteral("jieshi"))), explanationOf(row));
        }
    }

    // Covers the columns the other tests leave out. The zi search must find 汉 alone: 漢 has 汉 in
    // its explanation, but only the hanzi column is searched.
    void roundTripOfEveryTable()
    {
        DictQuery zi(Table::Zi, m_path);
        zi.openMatch(QStringLiteral("hanzi"), Match::Contains, QStringLiteral("汉"));
        QCOMPARE(zi.text(QStringLiteral("hanzi")), QStringLiteral("汉"));
        QCOMPARE(DecodeJieshi(Table::Zi, zi.bytes(QStringLiteral("jieshi"))), QStringLiteral("【汉】hàn 汉水。"));
        zi.next();
        QVERIFY(zi.eof());

        DictQuery cy(Table::Cy, m_path);
        cy.openMatch(QStringLiteral("name"), Match::Prefix, QStringLiteral("一心"));
        QCOMPARE(cy.text(QStringLiteral("py")), QStringLiteral("yī xīn yī yì"));
        QCOMPARE(cy.text(QStringLiteral("nr")), QStringLiteral("专心。"));
        // Written as a null QString; QCOMPARE treats null and empty strings as equal, so either
        // would pass here.
        QCOMPARE(cy.text(QStringLiteral("cc")), QString());
        QCOMPARE(cy.text(QStringLiteral("lz")), QStringLiteral("他一心一意地工作。"));

        DictQuery xhy(Table::Xhy, m_path);
        xhy.openMatch(QStringLiteral("xhy"), Match::Suffix, QStringLiteral("照舅（旧）"));
        QCOMPARE(readAll(xhy, QStringLiteral("xhy")), QStringList{"外甥打灯笼——照舅（旧）"});
    }

    // Reading text when there is no current row, and naming an unknown column, must raise an
    // error. An empty string would look like an empty cell, and an empty result like a word not
    // found.
    void readingErrors()
    {
        DictQuery query(Table::Ci, m_path);
        query.openMatch(QStringLiteral("ciyu"), Match::Exact, QStringLiteral("无"));
        QVERIFY(!errorOf([&] { query.text(QStringLiteral("ciyu")); }).isEmpty());
        query.openAll();
        QVERIFY(!errorOf([&] { query.text(QStringLiteral("nosuchcolumn")); }).isEmpty());
        QVERIFY(!errorOf([&] {
            query.openMatch(QStringLiteral("nosuchcolumn"), Match::Exact, QStringLiteral("x"));
        }).isEmpty());
    }

    void openingFails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("wrong password") << "password";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("empty file") << "empty";
    }
    // The "missing" kind has no branch and leaves the path without a file. In the other branches
    // the writer or QFile goes out of scope before the size is taken, so sizeBefore is that of the
    // finished file.
    void openingFails()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.db"));
        if (kind == QLatin1String("password")) {
            data::DatabaseWriter writer(path, "another password");
            writer.addCi(QStringLiteral("中国"), QStringLiteral("国家"));
            writer.finish();
        } else if (kind == QLatin1String("garbage")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, 'x'));
        } else if (kind == QLatin1String("empty")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const qint64 sizeBefore = QFileInfo(path).size();
        // The constructor stands outside errorOf, so it must not throw; the failure is expected
        // from the open calls.
        DictQuery query(Table::Ci, path);
        QVERIFY(
            !errorOf([&] { query.openMatch(QStringLiteral("ciyu"), Match::Prefix, QStringLiteral("中")); }).isEmpty());
        // A second attempt on the same object must fail as well, rather than carry on with a
        // connection left from the first.
        QVERIFY(!errorOf([&] { query.openAll(); }).isEmpty());
        QCOMPARE(QFile::exists(path), kind != QLatin1String("missing")); // never created
        QCOMPARE(QFileInfo(path).size(), sizeBefore); // never written
    }

    // Started from a folder that holds a data.db of its own (an empty one):
    // the dictionary beside the program is still the one read.
    void programsOwnDatabaseWhateverTheWorkingDirectory()
    {
        QTemporaryDir elsewhere;
        QFile stray(elsewhere.filePath(QStringLiteral("data.db")));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.close();
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        setProgramDir(m_dir.path());
        DictQuery query(Table::Ci);
        query.openMatch(QStringLiteral("ciyu"), Match::Exact, kWords[0]);
        // The result is kept and checked only after the program folder and working directory are
        // put back. A failing QVERIFY returns at once, which would leave both changed for whatever
        // runs next.
        const bool found = !query.eof();
        query.close();
        setProgramDir({});
        QDir::setCurrent(before);
        QVERIFY2(found, "the empty data.db of the working directory was read");
    }
};

// Runs the slots without a GUI application. The moc file included below is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
