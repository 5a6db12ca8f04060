#pragma once

#include "Database.h"

#include <QString>
#include <memory>

namespace mirulan {

// The idiom window's query object on table cy.  It remembers the statement it
// last ran, because the advanced search scans the query "in its current
// state": every idiom while the window has run nothing, else its last search,
// the one idiom it showed last, or the last statement of a chain.
class IdiomQuery {
public:
    explicit IdiomQuery(QString databasePath = {});

    // Close, set the statement (a condition on name), open.  The statement
    // counts as set even when opening it fails.
    void openMatch(Match match, const QString &input);
    // Runs the statement in its current state again, from its first row.
    void reopen();
    // The same rows, but only their "rowid" and "name", in the order the
    // engine reads them fastest (DictQuery::openColumn): for the pattern scan,
    // which lets only the names it keeps out of the engine.
    void openNames(DictQuery::RowFilter keep = {});
    // Sets the statement as openMatch() does and opens its names alone.
    void openNames(Match match, const QString &input);

    // The open result.  Throws AppError when no connection can be made.
    DictQuery &rows();

    // Whether the statement in its current state is the initial one, which
    // selects every idiom.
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
