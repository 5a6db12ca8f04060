#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The reading of a word that its sources agree on.  Each source may list
// several readings (CC-CEDICT and the detailed dictionaries give 大家 dà gū
// beside dà jiā); a reading counts once per source that gives it, so a source
// that lists every reading a word ever had is no evidence for its rare ones.
//
// Syllables are lower-case and tone-marked, one per character; the 儿 of an
// erhua word is the syllable "r" (哪儿 nǎ r), as CC-CEDICT's "r5" and the
// dictionaries' "nǎr" write it.  Tones are the dictionary tones of each
// character, without sandhi (一点儿 yī diǎn r).
namespace mirulan::data {

struct ReadingEvidence {
    QString source;
    QList<QStringList> readings; // as the source lists them
    // pinyin-pro's reading of a word outside its own word table: built from
    // the characters' readings, it writes no neutral tone and no erhua, so it
    // says nothing about either (东西 dōng xī stands for dōng xi too).
    bool computed = false;
};

struct ReadingChoice {
    QStringList syllables; // empty: no source has a reading
    int support = 0; // how many sources give it
    int sources = 0; // how many sources give any reading
    // Whether the sources say anything against the choice: a source without
    // it, or with another reading first.
    bool disputed = false;
    // The readings worth showing beside the choice: another reading that two
    // sources give, or that a source gives beside the chosen one, or one with
    // other syllables (大家 dà gū).  A lone source's other tone on the same
    // syllables (计较 jì jiǎo) is a slip and left out.
    QList<QStringList> alternatives;

    // Two independent sources agree on it: the standard the report measures by.
    bool agreed() const { return support >= 2; }
};

ReadingChoice chooseWordReading(const QList<ReadingEvidence> &evidence);

// Whether reading is toned with some syllables in the neutral tone, or
// erhua's "r" where toned has "ér"/"er", and otherwise the same: what a
// computed reading stands for.
bool differsOnlyInNeutralTones(const QStringList &toned, const QStringList &reading);

// The reading as the entry shows it: syllables separated by spaces, erhua's
// "r" joined to the syllable before it (yī diǎnr).
QString shownReading(const QStringList &syllables);

// "dà jiā (2 of 3)<TAB>pinyin-pro: dà jiā<TAB>xinhua: dà gū" for the
// disagreement file.
QString describeEvidence(const ReadingChoice &choice, const QList<ReadingEvidence> &evidence);

} // namespace mirulan::data
