/*
 * Looks up one word's decoded explanation and finds where a text first holds a given string.
 */
#include "FullTextEntry.h"

#include "Database.h"

namespace mirulan {

QString fullTextExplanation(const QString &word, const QString &databasePath)
{
    DictQuery query(Table::Ci, databasePath.isEmpty() ? defaultDatabasePath() : databasePath);
    query.openMatch(QStringLiteral("ciyu"), Match::Exact, word);
    if (query.eof())
        return {};
    const QString explanation = DecodeJieshi(Table::Ci, query.bytes(QStringLiteral("jieshi")));
    query.close();
    return explanation;
}

qsizetype firstOccurrence(const QString &text, const QString &needle)
{
    // For an empty needle indexOf would return 0, a match at the start, not -1.
    return needle.isEmpty() ? -1 : text.indexOf(needle);
}

} // namespace mirulan
