#pragma once

#include "Database.h"

#include <QString>
#include <memory>

namespace mirulan {

// The idiom window's query object on table cy.  It remembers the last list
// search run on it, the scope of the advanced search: every idiom while the
// window has searched nothing, else the idioms that search listed.  Showing
// one idiom and the steps of a chain run other statements on it without
// changing that scope.  A "%" or "_" of an input is that character, not a
// wildcard.
class IdiomQuery {
public:
    explicit IdiomQuery(QString databasePath = {});

    // A list search: close, set the scope (a condition on name), open.  The
    // scope counts as set even when opening it fails, except for an input
    // too long for the engine (PatternTooLongError), which runs nothing.
    void openMatch(Match match, const QString &input);
    // The one idiom named exactly so, leaving the scope as it is.
    void openEntry(const QString &name);
    // Runs the scope again, from its first row.
    void reopen();
    // The scope's rows, but only their "rowid" and "name", in the order the
    // engine reads them fastest (DictQuery::openColumn): for the pattern scan,
    // which lets only the names it keeps out of the engine.
    void openNames(DictQuery::RowFilter keep = {});
    // The names of the idioms a condition selects (a step of a chain), as
    // openNames() reads them, leaving the scope as it is.
    void openNames(Match match, const QString &input);

    // The open result.  Throws AppError when no connection can be made.
    DictQuery &rows();

    // Whether the scope is still the initial one, which selects every idiom.
    bool selectsEveryIdiom() const { return m_statement.everyIdiom; }
    // Counts the statements opened through this object (and its release),
    // so that work reading rows() can tell that something else has opened
    // another statement on it in the meantime.
    quint64 openings() const { return m_openings; }

    // Many short statements to come (a chain): see DictQuery::beginRead().
    // endRead() leaves a released query released.
    void beginRead() { query().beginRead(); }
    void endRead()
    {
        if (m_query)
            m_query->endRead();
    }

    // The close button: the result and the connection go.
    void release();

private:
    struct Statement {
        bool everyIdiom = true; // the initial statement, "select * from cy"
        Match match = Match::Exact;
        QString input;
    };

    DictQuery &query();

    QString m_path;
    std::unique_ptr<DictQuery> m_query;
    Statement m_statement;
    quint64 m_openings = 0;
};

} // namespace mirulan
