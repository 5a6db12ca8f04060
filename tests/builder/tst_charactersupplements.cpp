// What character entries take from other sources: CC-CEDICT's English per
// reading, and the words a reading without senses is read in.
#include "CharacterEnglish.h"
#include "WordsByReading.h"

#include <QtTest>

using namespace mirulan::data;

class TestCharacterSupplements : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void englishPerReading()
    {
        const QList<CedictEntry> cedict = {
            {"长", "chang2", {"long", "length"}},
            {"长", "Chang2", {"surname Chang", "length"}},
            {"长", "zhang3", {"chief", "see 长大|長大[zhang3 da4]"}},
            {"长", "chang2", {"(Taiwan pr. [zhang3])"}},
            {"长大", "zhang3 da4", {"to grow up"}},
            {"咖", "ka1", {"café naïve"}},
            {"了", "liao3", {"to understand clearly"}, "瞭"},
        };
        const CharacterEnglish english(cedict);
        QCOMPARE(english.linesFor("长"),
            (QStringList{"cháng: long; length; surname Chang; (Taiwan pr. zhǎng)", "zhǎng: chief; see 长大 zhǎngdà"}));
        QCOMPARE(english.linesFor("咖"), QStringList{"kā: café naive"});
        // The traditional headword's character has it too.
        QCOMPARE(english.linesFor("瞭"), QStringList{"liǎo: to understand clearly"});
        QCOMPARE(english.linesFor("了"), QStringList{"liǎo: to understand clearly"});
        QVERIFY(english.linesFor("长大").isEmpty());
        QVERIFY(english.linesFor("短").isEmpty());
    }

    void wordsOfAReading()
    {
        const QHash<QString, QStringList> sure
            = {{"前边", {"qián", "bian"}}, {"旁边", {"páng", "biān"}}, {"后边", {"hòu", "bian"}}, {"边", {"biān"}}};
        const QHash<QString, QStringList> others = {{"里边", {"lǐ", "bian"}}, {"大夫", {"dài", "fu"}}};
        const QHash<QString, qint64> counts = segmenterCounts("后边 900 f\n前边 50 f\n旁边 100 f\n");
        const WordsByReading words(sure, others, counts);
        // The sure readings' words, commonest first; the others only where
        // the sure ones have none.
        QCOMPARE(words.words("边", "bian", 5), (QStringList{"后边", "前边"}));
        QCOMPARE(words.words("边", "bian", 1), QStringList{"后边"});
        QCOMPARE(words.words("大", "dài", 5), QStringList{"大夫"});
        QVERIFY(words.words("边", "biàn", 5).isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestCharacterSupplements)
#include "tst_charactersupplements.moc"
