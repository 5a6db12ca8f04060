#pragma once

#include <QString>

namespace mirulan {

// The explanation of a word the full-text window found: the first row of ci
// whose ciyu equals the word (a bound parameter), decoded; empty when there
// is none.  Database failures throw AppError with the engine's message.
QString fullTextExplanation(const QString &word, const QString &databasePath = {});

// Where the first occurrence of needle in text begins; -1 when there is none
// or the needle is empty, so that nothing is coloured.
qsizetype firstOccurrence(const QString &text, const QString &needle);

} // namespace mirulan
