#pragma once

#include "WordMerge.h"

#include <QMap>
#include <QString>

// A note the word list wrote into a headword, in brackets after the word:
//   中肯(ｚｈòｎｇ-)        the reading of the first character
//   专横(－ｈèｎｇ)        of the last
//   为虎作伥(为ｗèｉ)      of the character named
//   挣扎(ｚｈēｎｇｚｈá)   of the whole word
//   丁肇中(1936- )        a person's dates
//   阿喀琉斯(achilleus)   the name in its own language
// The headword keeps only the word; a reading goes to the row's reading,
// dates and names open the explanation.
namespace mirulan::data {

struct HeadwordNote {
    QString word; // the headword without its note
    QMap<qsizetype, QString> readings; // character position -> tone-marked syllable
    QString firstLine; // "（1936—）", to open the explanation
};

// The headword and its note; one without a note, or whose brackets belong to
// the name (念奴娇(大江东去), 联共(布)), comes back whole.
HeadwordNote splitHeadwordNote(const QString &headword, const CharacterReadings &readingsOf);

} // namespace mirulan::data
