// How the report counts the commonest words' explanations: which entries of
// the frequency list are dictionary words, and how ci explains those.
#include "CommonWordExplanations.h"
#include "Report.h"

#include <QtTest>

using namespace mirulan::data;

class TestCommonWordExplanations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void measure()
    {
        // jieba's lines: word, count, tag; commonest first.
        const QList<FrequencyWord> commonest = commonestTaggedWords("一点儿 1058 m\n"
                                                                    "北京 34488 ns\n"
                                                                    "两个 28947 m\n"
                                                                    "妈妈 4525 n\n"
                                                                    "令狐冲 4787 nr\n"
                                                                    "毛泽东 8994 nr\n"
                                                                    "坐在 5000 v\n"
                                                                    "AT&T 3 nz\n",
            10);
        QCOMPARE(commonest.size(), 7);
        QCOMPARE(commonest[0].word, QString("北京"));
        QCOMPARE(commonest[0].tag, QString("ns"));
        const QSet<QString> ci{"一点儿", "北京", "妈妈", "毛泽东"};
        const CommonWordExplanations m = measureCommonWordExplanations(commonest, ci, {"妈妈", "毛泽东"});
        // A numeral phrase or a person's name no word source has is no
        // dictionary word; one that a source has (一点儿, 毛泽东) is.
        QCOMPARE(m.skipped, 2);
        QCOMPARE(m.skippedExamples, QStringList({"两个", "令狐冲"}));
        QCOMPARE(m.words, 5);
        QCOMPARE(m.chinese, 2);
        QCOMPARE(m.englishOnlyWords, QStringList({"毛泽东", "妈妈"}));
        QCOMPARE(m.noRowWords, QStringList({"坐在"}));
        QCOMPARE(commonWordExplanationLines(m),
            QStringList({"common word with English only\t毛泽东", "common word with English only\t妈妈"}));
    }
};

QTEST_APPLESS_MAIN(TestCommonWordExplanations)
#include "tst_commonwordexplanations.moc"
