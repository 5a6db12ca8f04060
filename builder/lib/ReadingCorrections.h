#pragma once

#include "CharacterSenses.h"
#include "ZiText.h"

#include <QList>
#include <QString>

// Senses the first source files under the wrong reading of their character,
// reviewed one by one.  No rule tells them apart from the many characters
// whose second reading really has senses of its own (北 bèi, 共 gōng), so
// the builder keeps this short list.
namespace mirulan::data {

struct ReadingCorrection {
    QString ch;
    QString sourceReading; // the reading the source gives the senses under
    QString reading; // the reading they belong to; empty: another character's senses
    QString reason;
};

const QList<ReadingCorrection> &readingCorrections();

// The character's senses and flattened blocks moved to the reading they
// belong to, or left out where they are another character's.
void correctReadings(
    const QString &ch, const QList<ReadingCorrection> &corrections, CharacterSenses &senses, ZiParsed &flattened);

} // namespace mirulan::data
