#pragma once

#include <QString>

namespace mirulan {

// The explanation of a word the full-text window found: the first row of ci
// whose ciyu equals the word (a bound parameter), decoded; empty when there
// is none.  Database failures throw AppError with the engine's message.
QString fullTextExplanation(const QString &word, const QString &databasePath = {});

// The rows of ci, counted from the range of its rowids (the builder writes
// them in one run, without gaps); 0 for an empty table.  Database failures
// throw AppError with the engine's message.
qint64 explanationRowCount(const QString &databasePath = {});

// The first rows a search over a share of the data tests: `thirds` of three
// (1, 2, or 3 for all of them) of the table's rows.
qint64 rowShare(qint64 tableRows, int thirds);

// Where the first occurrence of needle in text begins; -1 when there is none
// or the needle is empty, so that nothing is coloured.
qsizetype firstOccurrence(const QString &text, const QString &needle);

} // namespace mirulan
