/*
 * Checks that GBK search, counting and conversion work on whole characters rather than raw bytes.
 * Qt Test pairs each slot with the slot of the same name ending in _data and runs it once per row.
 * Haystack and needle are written as Unicode and encoded just before the search, so the expected
 * offsets count bytes: two for a Chinese character, one for an ASCII letter.
 */
#include "Gbk.h"

#include <QTest>

using namespace mirulan;

class TestGbk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void find_data()
    {
        QTest::addColumn<QString>("haystack");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("at"); // byte offset, -1 for none
        // 昂谩 = B0BA C3A1; BA C3 is 好.
        QTest::newRow("trail + lead spell another character") << "昂谩"
                                                              << "好" << 0 << -1;
        // The bytes are B0 BA C3 A1 BA C3. A plain byte search would stop at offset 1, while the
        // real character starts at offset 4.
        QTest::newRow("found after the false match") << "昂谩好"
                                                     << "好" << 0 << 4;
        // Single-byte letters shift the boundaries by one: a (1) + 昂谩 (4) + b (1) puts 好 at offset
        // 6.
        QTest::newRow("after single-byte text") << "a昂谩b好"
                                                << "好" << 0 << 6;
        // 乕 = 81 5B: its trail byte is "[".
        QTest::newRow("ASCII needle against a trail byte") << "乕氵部]"
                                                           << "[氵部]" << 0 << -1;
        QTest::newRow("ASCII needle on a boundary") << "乕x[氵部]"
                                                    << "[氵部]" << 0 << 3;
        QTest::newRow("two-character needle") << "中国人"
                                              << "国人" << 0 << 2;
        // Starting at 2 skips the match at offset 0 and the first 好; the a takes offset 2, so the
        // next match is at 3.
        QTest::newRow("from a later boundary") << "好a好"
                                               << "好" << 2 << 3;
        // 好 is two bytes long, so a start of 2 is exactly the end and leaves nothing to match.
        QTest::newRow("from past the end") << "好"
                                           << "好" << 2 << -1;
        QTest::newRow("not there") << "中国"
                                   << "人" << 0 << -1;
        QTest::newRow("empty haystack") << ""
                                        << "人" << 0 << -1;
        // An empty needle matches at once where the search starts, so the result is from itself.
        QTest::newRow("empty needle") << "中国"
                                      << "" << 2 << 2;
        QTest::newRow("needle longer than haystack") << "中"
                                                     << "中国" << 0 << -1;
    }
    void find()
    {
        QFETCH(QString, haystack);
        QFETCH(QString, needle);
        QFETCH(int, from);
        QFETCH(int, at);
        QCOMPARE(gbk::find(gbk::encode(haystack), gbk::encode(needle), from), qsizetype(at));
    }

    void findInLongText()
    {
        // Many false candidates before the real one.
        QString text;
        // Each repetition holds BA C3 at its second byte, which makes 5000 candidates to reject
        // before the match at byte 20000.
        for (int i = 0; i < 5000; ++i)
            text += QStringLiteral("昂谩");
        text += QStringLiteral("好");
        QCOMPARE(gbk::find(gbk::encode(text), gbk::encode(QStringLiteral("好"))), qsizetype(5000 * 4));
    }

    void charCount_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        QTest::newRow("mixed") << gbk::encode(QStringLiteral("a汉b字")) << 4;
        QTest::newRow("empty") << QByteArray() << 0;
        // A lead byte with no trail byte still counts as one character, so the count neither drops
        // it nor reads past the end.
        QTest::newRow("lone lead byte at the end") << QByteArray("a\xBA") << 2;
    }
    void charCount()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        QCOMPARE(gbk::charCount(bytes), qsizetype(count));
    }

    void roundTrip()
    {
        const QString text = QStringLiteral("汉字 ā ü 【】～①");
        QCOMPARE(gbk::decode(gbk::encode(text)), text);
        QCOMPARE(gbk::encode(QStringLiteral("汉")).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestGbk)
#include "tst_gbk.moc"
