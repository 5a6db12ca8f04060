// The builder's whole path: a small source tree through the builder and back
// through the program's own readers.
#include "CharacterFields.h"
#include "DataBuilder.h"
#include "Database.h"
#include "Gbk.h"
#include "ListFile.h"
#include "PinyinIndexReader.h"
#include "PinyinTable.h"
#include "RadicalListReader.h"
#include "BuilderSettings.h"
#include "Report.h"
#include "SourceFixture.h"
#include "Sources.h"

#include <QCryptographicHash>
#include <QtTest>

using namespace mirulan;

namespace {
// One run of the builder: the directory it wrote to and what it logged.
struct Built {
    QString dir;
    QString log;
};

// Without the source, sourceDir names a directory that does not exist, which makes the builder
// fall back to the smaller dictionary. The settings file is fixed at compile time and does not
// come from the tree.
Built build(const fixture::SourceTree &tree, const QString &out, bool withSource = true)
{
    data::BuildOptions o;
    o.sourceDir = withSource ? tree.source() : tree.root() + "/missing";
    o.settingsFile = QStringLiteral(MIRULAN_BUILD_SETTINGS_FILE);
    o.npmDir = tree.root() + "/npm";
    o.unicodeDir = tree.root() + "/unicode";
    o.rimeDir = tree.root() + "/rime";
    o.outDir = out;
    QString log;
    QTextStream stream(&log);
    data::buildDictionary(o, stream);
    stream.flush();
    return {out, log};
}

// The lists these tests read by number: 1 radicals, 2 stroke order, 3 antonyms, 4 synonyms, 5
// wubi, 6 pinyin index, 7 pinyin table, 8 stroke counts. List 7 has a key of its own.
QByteArray list(const QString &dir, int n)
{
    return loadListFile(dir + QStringLiteral("/data/data%1.dat").arg(n), n == 7 ? pinyinTableKey() : listKey());
}

// With decode set, column is ignored and the decoded jieshi is returned, so callers may pass an
// empty column.
QStringList rows(const QString &dir, Table table, const QString &column, bool decode = false)
{
    DictQuery q(table, dir + "/data.db");
    q.openAll();
    QStringList out;
    for (; !q.eof(); q.next())
        out.append(decode ? DecodeJieshi(table, q.bytes(QStringLiteral("jieshi"))) : q.text(column));
    return out;
}

// The character window's line-break rule.
QString shown(QString text)
{
    // The order matters: 见【中意】 is first broken before 【 and then joined again by the second
    // replacement. Run the other way round, the break after 见 would stay.
    text.replace(QStringLiteral("【"), QStringLiteral("\r\n【"));
    text.replace(QStringLiteral("见\r\n"), QStringLiteral("见"));
    return text;
}
} // namespace

// The tests share one build, made in initTestCase() and only read afterwards. Those that need
// another build write to a directory of their own beside it, so they can't disturb the rest.
class TestBuilderRoundTrip : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Without a valid temporary directory the path would be empty and the build would go to
        // /a.
        QVERIFY(m_out.isValid());
        m_built = build(m_tree, m_out.path() + "/a");
    }

    void tablesKeepSourceOrderAndCleanRows()
    {
        // The second 江 row joins the first; 乂 and 𣲗, which only Unihan supplies, follow the
        // source's own characters.
        QCOMPARE(rows(m_built.dir, Table::Zi, "hanzi"), (QStringList{"中", "江", "煪", "乂", "𣲗"}));
        // The duplicate merged, the lost character and the empty explanation
        // dropped, the stray quote removed; a person's dates, the "?" of an
        // unknown year kept, open the explanation instead of the headword.
        QCOMPARE(rows(m_built.dir, Table::Ci, "ciyu"), (QStringList{"中国", "江河", "董卓", "左派"}));
        const QStringList texts = rows(m_built.dir, Table::Ci, {}, true);
        // The two 中国 entries become one row, their explanations joined by a line break in source
        // order.
        QCOMPARE(texts.first(), QStringLiteral("国家名。\r\n中原地区。"));
        QCOMPARE(texts.at(2), QStringLiteral("（？—192）东汉末人。"));
        DictQuery cy(Table::Cy, m_built.dir + "/data.db");
        cy.openMatch("name", Match::Exact, "中流砥柱");
        QVERIFY(!cy.isEmpty());
        // The source writes ɡ (U+0261); the table has to hold a plain g, or a typed search would
        // miss it.
        QCOMPARE(cy.text("py"), QStringLiteral("zhōng liú dǐ zhù"));
        QCOMPARE(cy.text("cc"), QStringLiteral("语出《晏子春秋》。"));
        QCOMPARE(rows(m_built.dir, Table::Xhy, "xhy"), QStringList{"江中行船——顺水推舟"});
    }

    void characterExplanationReadsWellInTheWindow()
    {
        DictQuery q(Table::Zi, m_built.dir + "/data.db");
        q.openMatch("hanzi", Match::Contains, "中");
        QVERIFY(!q.isEmpty());
        // The repeated opening 中 and the empty sense ⒉ are gone, and the quotes around 中意 have
        // become 【】. The stored text has no break before 【, otherwise shown() would double it.
        QCOMPARE(shown(DecodeJieshi(Table::Zi, q.bytes("jieshi"))),
            QStringLiteral(
                "中\r\n【拼音】zhōng，zhòng\r\n【zhōng】\r\n⒈里，内室～。\r\n【zhòng】\r\n⒈正对上～意。见【中意】。"));
        q.openMatch("hanzi", Match::Exact, "江");
        // Two source rows make two blocks with an empty line between them. The first row's pinyin
        // field lacks its tone mark, yet its block shows jiāng; the stray quote after 同河 is
        // dropped.
        QCOMPARE(shown(DecodeJieshi(Table::Zi, q.bytes("jieshi"))),
            QStringLiteral(
                "江\r\n【拼音】jiāng\r\n【jiāng】\r\n⒈大河。同河。\r\n\r\n江\r\n【拼音】jiāng\r\n【jiāng】\r\n⒈姓。"));
        q.openMatch("hanzi", Match::Exact, "乂");
        QCOMPARE(shown(DecodeJieshi(Table::Zi, q.bytes("jieshi"))),
            QStringLiteral("乂\r\n【拼音】yì\r\n【英文释义】regulate, govern"));
    }

    void characterFields_data()
    {
        // The space that ends the byte values is part of what the field readers return. For 中 the
        // fuller wubi code khk is expected, not k.
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QString>("radical");
        QTest::addColumn<QByteArray>("strokes");
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QByteArray>("wubi");
        QTest::addColumn<QString>("pinyin");
        // Stroke order from the first source, from cnchar-order, from rime as
        // the last resort; strokes of a row without radical from Unihan.
        QTest::newRow("first source") << "中"
                                      << "丨部" << QByteArray("4 ") << QByteArray("2512 ") << QByteArray("KHK ")
                                      << "zhōng";
        // cnchar-order's kkijfj reads letter by letter as 441121; i and j both count as 1.
        QTest::newRow("npm order") << "江"
                                   << "氵部" << QByteArray("6 ") << QByteArray("441121 ") << QByteArray("IAG ")
                                   << "jiāng";
        // The source gives 7 strokes and no radical. Unihan has 13 strokes and radical 86, 火;
        // rime's pnpzzznnnpnnn becomes 13 digits, which agrees.
        QTest::newRow("rime order") << "煪"
                                    << "火部" << QByteArray("13 ") << QByteArray("3435554443444 ")
                                    << QByteArray("OUSH ") << "qiú";
        QTest::newRow("Unihan only") << "乂"
                                     << "丿部" << QByteArray("2 ") << QByteArray("34 ") << QByteArray("QYI ") << "yì";
    }

    void characterFields()
    {
        QFETCH(QString, ch);
        QFETCH(QString, radical);
        QFETCH(QByteArray, strokes);
        QFETCH(QByteArray, order);
        QFETCH(QByteArray, wubi);
        QFETCH(QString, pinyin);
        // The stroke and wubi readers search the raw GBK bytes, while the radical and pinyin
        // readers take the character as text.
        const QByteArray g = gbk::encode(ch);
        QCOMPARE(fields::radical(gbk::decode(list(m_built.dir, 1)), ch), radical);
        QCOMPARE(fields::strokeCount(list(m_built.dir, 8), g), strokes);
        QCOMPARE(fields::strokeOrderDigits(list(m_built.dir, 2), g), order);
        QCOMPARE(fields::wubi(list(m_built.dir, 5), g), wubi);
        QCOMPARE(scanPinyin(list(m_built.dir, 7), ch), std::optional<QString>(pinyin));
    }

    void pinyinIndexFollowsTheTree()
    {
        const QString index = gbk::decode(list(m_built.dir, 6));
        QVERIFY(index.endsWith(QStringLiteral("[\r\n")));
        const QStringList zhong = pinyinindex::syllableItems(index, "zhong");
        // A character stands in the index once for each of its readings.
        QVERIFY(zhong.contains("中 zhōng"));
        QVERIFY(zhong.contains("中 zhòng"));
        QCOMPARE(pinyinindex::tonedItems(index, "jiāng"), QStringList{"江 jiāng"});
        // The source's "jiang" without its tone mark is no reading of its own.
        QCOMPARE(pinyinindex::syllableItems(index, "jiang"), QStringList{"江 jiāng"});
        QCOMPARE(pinyinindex::tonedItems(index, "qiú"), QStringList{"煪 qiú"});
        // No character of the tree reads a, yet its heading opens the index: headings do not
        // depend on having entries.
        QVERIFY(index.indexOf("[a](ā)") == 0);
    }

    void radicalWindowFindsTheGroups()
    {
        const QByteArray radicals = list(m_built.dir, 1);
        // The number is the strokes beyond the radical: 江 has 6, less 3 for 氵. 𣲗 has the same
        // radical but is absent, as GBK cannot hold it.
        QCOMPARE(radicals::section(radicals, "氵"), QStringLiteral("(3)江"));
        QCOMPARE(radicals::section(radicals, "火"), QStringLiteral("(9)煪"));
        QVERIFY(radicals.endsWith(gbk::encode(u"[难检字部]\r\n")));
        // Five characters still give 189 lines, so the number of lines is not tied to the
        // characters in the tree.
        QCOMPARE(radicals.count("\r\n"), 189);
    }

    void relationsAnswerTheWordNotItsTail()
    {
        // Each pair is written in both directions. The source has 提高 before 高, but here single
        // characters come first, so a plain search for 高~ meets 高~低 before the tail of 提高~降低.
        QCOMPARE(gbk::decode(list(m_built.dir, 3)),
            QStringLiteral("中~外\r\n高~低\r\n外~中\r\n低~高\r\n提高~降低\r\n降低~提高\r\n"));
        QCOMPARE(gbk::decode(list(m_built.dir, 4)).split("\r\n").first(), QStringLiteral("中~当中 中央 中心"));
    }

    // The report looks the standard list's characters up as 单字 does: 𣲗
    // through its own codes, 𪚥 (no row) not found.
    void standardListCoverage()
    {
        const data::BuilderSettings settings = data::readBuilderSettings(QStringLiteral(MIRULAN_BUILD_SETTINGS_FILE));
        const data::Coverage c = data::measureCoverage(m_built.dir, settings, {}, {}, {}, {},
            {"中", QString::fromUcs4(U"\U00023C97"), QString::fromUcs4(U"\U0002A6A5")});
        const data::StandardListCoverage &s = c.standard;
        QCOMPARE(s.characters, 3);
        QCOMPARE(s.found, 2);
        QCOMPARE(s.row, 2);
        QCOMPARE(s.reading, 2);
        QCOMPARE(s.radical, 2);
        QCOMPARE(s.strokeOrder, 2);
        QCOMPARE(s.wubi, 2);
        QCOMPARE(s.explanation, 2);
        QCOMPARE(s.complete, 2);
        // 𣲗 and 𪚥 both lie outside GBK, but only 𣲗 has a row and all its fields.
        QCOMPARE(s.outsideGbk, 2);
        QCOMPARE(s.outsideGbkComplete, 1);
        QCOMPARE(s.lacking.size(), 1);
        QVERIFY2(s.lacking.first().startsWith(QString::fromUcs4(U"\U0002A6A5") + ": 单字,row,"),
            qPrintable(s.lacking.first()));
    }

    // rime's stroke table gives some characters a second line in the
    // mainland convention (江: 氵 as 点点提, not three dots): that one comes
    // first, the other is kept for a count only it has.
    void rimeStrokeOrderInTheMainlandConvention()
    {
        const data::RimeSource rime = data::readRime(m_tree.root() + "/rime");
        // The letters h, s, p, n, z stand for 1 to 5: nnnhsh is 444121 and nnhhsh is 441121. The
        // file has them in the opposite order to the one expected here.
        QCOMPARE(rime.strokeOrder.at(U'江'), QStringList({"441121", "444121"}));
        QCOMPARE(rime.strokeOrder.at(U'中'), QStringList{"2512"});
    }

    void sameInputSameBytes()
    {
        const Built again = build(m_tree, m_out.path() + "/b");
        // Equal bytes mean that nothing in the output may depend on the time, the output path or
        // the order of a hash.
        for (int n = 1; n <= 10; ++n) {
            QFile a(m_built.dir + QStringLiteral("/data/data%1.dat").arg(n)),
                b(again.dir + QStringLiteral("/data/data%1.dat").arg(n));
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QCOMPARE(a.readAll(), b.readAll());
        }
        QFile a(m_built.dir + "/data.db"), b(again.dir + "/data.db");
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // Two empty files would compare equal too, so one of them has to be checked for content.
        QVERIFY(a.size() > 0);
        QVERIFY(a.readAll() == b.readAll());
    }

    void withoutTheFirstSourceBuildsFromDebiansTables()
    {
        const Built small = build(m_tree, m_out.path() + "/debian", false);
        QVERIFY2(
            small.log.contains("building the smaller dictionary from Debian's tables alone"), qPrintable(small.log));
        // With no source order to follow, the rows come in code point order: U+4E2D, U+4E42,
        // U+6C5F, U+716A, U+23C97.
        QCOMPARE(rows(small.dir, Table::Zi, "hanzi"), (QStringList{"中", "乂", "江", "煪", "𣲗"}));
        QVERIFY(rows(small.dir, Table::Ci, "ciyu").isEmpty());
        QCOMPARE(fields::wubi(list(small.dir, 5), gbk::encode(u"江")), QByteArray("IAG "));
        // The antonym and synonym files lie under the source directory, so without it there are no
        // antonyms; the wubi codes come from rime and remain.
        QCOMPARE(list(small.dir, 3), QByteArray());
    }

private:
    fixture::SourceTree m_tree;
    // m_built only names a directory inside this one, which is deleted together with the test
    // object.
    QTemporaryDir m_out;
    Built m_built;
};

// Runs on a QCoreApplication, so no display is needed; code that draws or opens windows cannot be
// tested here.
QTEST_GUILESS_MAIN(TestBuilderRoundTrip)
#include "tst_builderroundtrip.moc"
