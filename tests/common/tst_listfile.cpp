/*
 * Checks the key scrambling of list files and the loader built on it. Fixtures are scrambled with
 * scrambleList and written to a temporary directory, then read back either through ListFileStream,
 * which subtracts the key bytes, or through loadListFile, which also normalises line breaks and
 * cuts at a NUL. The key position starts again with each read call, so how a caller splits its
 * reads decides whether the text comes out right.
 */
#include "AppError.h"
#include "ListFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace mirulan;

namespace {
// Stores the bytes exactly as given and returns the full path. A failed or short write ends the
// program through qFatal, so no test can go on with a damaged fixture.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &stored)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(stored) != stored.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}
} // namespace

class TestListFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unscramble_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("plain");
        // Key "abc" (61 62 63): offsets 0, 3, 6 take 61.
        QTest::newRow("offsets 0, L, 2L use the first key byte") << QByteArray("\x62\x62\x63\x62\x62\x63\x62",
            7) << QByteArray("abc") << QByteArray("\x01\x00\x00\x01\x00\x00\x01", 7);
        // Subtraction wraps modulo 256: 00 - 61 gives 9F, 10 - 62 gives AE and FF - 63 gives 9C.
        QTest::newRow("borrow below 0") << QByteArray("\x00\x10\xFF", 3) << QByteArray("abc")
                                        << QByteArray("\x9F\xAE\x9C", 3);
        QTest::newRow("key of one byte") << QByteArray("\x01\x02", 2) << QByteArray("\x01", 1)
                                         << QByteArray("\x00\x01", 2);
    }
    void unscramble()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, plain);
        QTemporaryDir dir;
        ListFileStream stream(writeFile(dir, QStringLiteral("s.dat"), stored));
        stream.setKey(key);
        // The buffer is four bytes longer than the file, so read has to report the bytes it got,
        // not the bytes asked for.
        QByteArray buffer(stored.size() + 4, '\x7F');
        QCOMPARE(stream.read(buffer.data(), buffer.size()), qint64(stored.size()));
        QCOMPARE(buffer.left(stored.size()), plain);
        // The opposite direction must give back the stored bytes, which makes scrambleList usable
        // for the fixtures of the tests below.
        QCOMPARE(scrambleList(plain, key), stored);
    }

    void keyRestartsAtEveryRead()
    {
        const QByteArray key("qvk27");
        const QByteArray plain("0123456789abcdef");
        QTemporaryDir dir;
        ListFileStream stream(writeFile(dir, QStringLiteral("s.dat"), scrambleList(plain, key)));
        stream.setKey(key);
        // The three reads split the 16 bytes as 5 + 3 + 8. With a key of five bytes, the second
        // starts on a multiple of the key length and the third does not.
        QByteArray head(5, '\0'), middle(3, '\0'), rest(8, '\0');
        QCOMPARE(stream.read(head.data(), head.size()), qint64(5));
        QCOMPARE(head, plain.left(5)); // a call that starts at offset 0 of the key: right
        QCOMPARE(stream.read(middle.data(), middle.size()), qint64(3));
        QCOMPARE(middle, plain.mid(5, 3)); // offset 5 = L: the key happens to line up again
        QCOMPARE(stream.pos(), qint64(8));
        QCOMPARE(stream.read(rest.data(), rest.size()), qint64(8));
        // Offset 8 is unscrambled with key[0] instead of key[3]: wrong text.
        QByteArray expected;
        // The expected bytes are worked out by hand from the stored tail, with the key counted
        // from the start of that tail.
        const QByteArray stored = scrambleList(plain, key).mid(8);
        for (int i = 0; i < stored.size(); ++i)
            expected.append(
                char(static_cast<unsigned char>(stored[i]) - static_cast<unsigned char>(key[i % key.size()])));
        QCOMPARE(rest, expected);
        // Guards the comparison above: if the key position carried over between reads, the rest
        // would equal the plain text.
        QVERIFY(rest != plain.mid(8));
        // After going back to the start, one read over the whole length lines the key up again and
        // gives the full plain text.
        QVERIFY(stream.seek(0));
        QByteArray whole(plain.size(), '\0');
        QCOMPARE(stream.read(whole.data(), whole.size()), qint64(plain.size()));
        QCOMPARE(whole, plain);
    }

    // CR, LF and CR LF each count as one break and come out as CR LF. Text left without a final
    // break gets one.
    void load_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("CR") << QByteArray("a\rb\r") << QByteArray("a\r\nb\r\n");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("CR LF with a lone CR") << QByteArray("a\r\nb\rc\r\n") << QByteArray("a\r\nb\r\nc\r\n");
        // The second CR belongs to the LF, so this is two breaks with an empty line between them,
        // not three.
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb\r\n") << QByteArray("a\r\n\r\nb\r\n");
        QTest::newRow("no final break") << QByteArray("a\r\nb") << QByteArray("a\r\nb\r\n");
        QTest::newRow("empty lines stay") << QByteArray("a\n\n\r\rb") << QByteArray("a\r\n\r\n\r\n\r\nb\r\n");
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb\r\n");
        // The length is passed because the constructor would otherwise stop at the NUL. Everything
        // after the NUL is dropped, and b then gets its closing break.
        QTest::newRow("NUL ends the text") << QByteArray("a\nb\0c\nd\n", 8) << QByteArray("a\r\nb\r\n");
        QTest::newRow("NUL first") << QByteArray("\0a\n", 3) << QByteArray();
        QTest::newRow("empty file") << QByteArray() << QByteArray();
        // A single break is one empty line and is kept, unlike the empty file, which gives no text
        // at all.
        QTest::newRow("only a break") << QByteArray("\r\n") << QByteArray("\r\n");
        QTest::newRow("GBK kept") << QByteArray("\xBA\xBA 5\n") << QByteArray("\xBA\xBA 5\r\n");
    }
    void load()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, text);
        const QByteArray key("qvk27");
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("data1.dat"), scrambleList(plain, key));
        QCOMPARE(loadListFile(path, key), text);
    }

    void missingFile_data()
    {
        QTest::addColumn<bool>("relative");
        QTest::newRow("absolute path") << false;
        QTest::newRow("relative path is shown in full") << true;
    }
    void missingFile()
    {
        QFETCH(bool, relative);
        QTemporaryDir dir;
        const QString full = QDir(dir.path()).absoluteFilePath(QStringLiteral("data8.dat"));
        const QString previous = QDir::currentPath();
        // With the directory current, the bare file name points to the same place as the full
        // path, so both rows expect the same message.
        if (relative)
            QDir::setCurrent(dir.path());
        QString message;
        try {
            loadListFile(relative ? QStringLiteral("data8.dat") : full, "qvk27");
        } catch (const AppError &e) {
            message = e.message();
        }
        // Restored before the comparisons, since a failing QCOMPARE leaves the function at once
        // and later rows would run in the wrong directory.
        QDir::setCurrent(previous);
        QCOMPARE(message,
            QStringLiteral("找不到字典的数据文件“%1”，查询不到任何内容。请重新安装本程序，或把完整的程序目录复制回来。")
                .arg(full));
        // The failed load must not leave an empty file behind.
        QVERIFY(!QFile::exists(full));
    }
};

QTEST_GUILESS_MAIN(TestListFile)
#include "tst_listfile.moc"
