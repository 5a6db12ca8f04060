#pragma once

#include "CharacterTable.h"
#include "DictionaryContent.h"

#include <QStringList>
#include <map>

namespace mirulan::data {

// How completely the character entries give the readings of the commonest
// characters (the first level of the 2013 standard list, 3,500 characters):
// a reading counts as sure where the current standard (pinyin-pro) and a
// modern table give it (UnihanCharacter::currentReadings), or rime's
// terra_pinyin for a character no modern table has.
struct ReadingCoverage {
    int common = 0; // first-level characters with an entry
    int lackingSure = 0; // … whose header lacks a sure reading
    int polyphones = 0; // … with two or more sure readings
    int polyphonesInHeader = 0; // … every one of them in the header
    int polyphonesWithSenses = 0; // … every one of them with senses of its own
    int withoutSenses = 0; // entries with no senses under any reading (铝: the reading alone)
    int olderReadings = 0; // readings Unihan and rime agree on that the standard lacks
    int outOfUseReadings = 0; // the standard's readings only rime confirms (他 tuó), left out
    QStringList withDebris; // entries still showing a debris mark of the source (§ 『 ◇ …)
    QStringList disagreements; // "entry reading<TAB>character<TAB>…"
};

// The readings an entry's 【拼音】 lists.
QStringList entryHeaderReadings(const QString &ziText);

ReadingCoverage measureReadingCoverage(const QList<TextRow> &zi, const CharacterTable &table,
    const std::map<char32_t, UnihanCharacter> &unihan, const RimeSource &rime);

} // namespace mirulan::data
