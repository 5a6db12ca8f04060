#pragma once

#include "BuilderSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace mirulan::data {

// The coverage of a built program directory, measured through the program's
// own readers and their byte windows.
struct Coverage {
    qint64 rows[4] = {0, 0, 0, 0}; // zi, ci, cy, xhy
    int gb2312 = 0;
    int zi = 0, radical = 0, strokes = 0, strokeOrder = 0, wubi = 0, pinyin = 0;
    int syllables = 0, syllablesListed = 0, toned = 0, tonedListed = 0;
    int synonymWords = 0, synonymAnswered = 0, antonymWords = 0, antonymAnswered = 0;
};

// The answer the synonym and antonym lookup shows for word: the text after the
// first word + "~" up to a CR LF within the 20 - L bytes that follow.
QByteArray relationAnswer(const QByteArray &listText, const QString &word);

Coverage measureCoverage(const QString &programDir, const BuilderSettings &settings, const QStringList &synonymWords,
                         const QStringList &antonymWords);
void printCoverage(const Coverage &c, QTextStream &out);

} // namespace mirulan::data
