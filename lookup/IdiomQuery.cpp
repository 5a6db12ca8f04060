/*
 * Runs the idiom window's statements over one DictQuery made on first use, and keeps the last list
 * search so that reopen() and the filtered openNames() can repeat it. Each opening replaces the
 * result that rows() gives. The counter goes up before the call that may throw, so a failed
 * opening counts too.
 */
#include "IdiomQuery.h"

namespace mirulan {

IdiomQuery::IdiomQuery(QString databasePath) : m_path(std::move(databasePath))
{
}

DictQuery &IdiomQuery::query()
{
    if (!m_query)
        m_query = std::make_unique<DictQuery>(Table::Cy, m_path);
    return *m_query;
}

namespace {
const QString kName = QStringLiteral("name");
} // namespace

void IdiomQuery::openMatch(Match match, const QString &input)
{
    ++m_openings;
    try {
        query().openMatch(kName, match, input, Wildcards::Literal);
    } catch (const PatternTooLongError &) {
        throw; // refused before anything ran: the scope stays
    } catch (...) {
        // Recorded on failure as well, so a later reopen() repeats this search and not the one
        // before it.
        m_statement = {false, match, input};
        throw;
    }
    m_statement = {false, match, input};
}

void IdiomQuery::openEntry(const QString &name)
{
    ++m_openings;
    query().openMatch(kName, Match::Exact, name);
}

void IdiomQuery::reopen()
{
    ++m_openings;
    if (m_statement.everyIdiom)
        query().openAll();
    else
        query().openMatch(kName, m_statement.match, m_statement.input, Wildcards::Literal);
}

void IdiomQuery::openNames(DictQuery::RowFilter keep)
{
    // Stays unset while the scope is every idiom, so no condition on name is passed.
    std::optional<std::pair<Match, QString>> condition;
    if (!m_statement.everyIdiom)
        condition = std::make_pair(m_statement.match, m_statement.input);
    ++m_openings;
    query().openColumn(kName, condition, std::move(keep), Wildcards::Literal);
}

void IdiomQuery::openNames(Match match, const QString &input)
{
    ++m_openings;
    query().openColumn(kName, std::make_pair(match, input), {}, Wildcards::Literal);
}

DictQuery &IdiomQuery::rows()
{
    return query();
}

void IdiomQuery::release()
{
    // Counted so that a holder of an older openings() value sees its rows are gone; the scope
    // itself survives.
    ++m_openings;
    m_query.reset();
}

} // namespace mirulan
