/*
 * Looks up words and counts rows in ci, opening a separate query per call, and does stateless
 * arithmetic for row shares and text positions.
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

qint64 explanationRowCount(const QString &databasePath)
{
    DictQuery query(Table::Ci, databasePath.isEmpty() ? defaultDatabasePath() : databasePath);
    const auto bounds = query.rowidBounds();
    // Both bounds are inclusive: rowids 5 to 9 make 5 rows.
    return bounds ? bounds->last - bounds->first + 1 : 0;
}

qint64 rowShare(qint64 tableRows, int thirds)
{
    // Multiplies first, as integer 2 / 3 is 0: 100 rows at 2 give 66.
    return thirds >= 3 ? tableRows : tableRows * thirds / 3;
}

qsizetype firstOccurrence(const QString &text, const QString &needle)
{
    // For an empty needle indexOf would return 0, a match.
    return needle.isEmpty() ? -1 : text.indexOf(needle);
}

} // namespace mirulan
