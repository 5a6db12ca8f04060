#pragma once

#include "Database.h"

#include <QString>
#include <QStringListModel>
#include <memory>

namespace mirulan {

// The xiehouyu search of the other-lookups window: sayings of table xhy that
// begin with, end with or contain the typed text, in stored order.
class XiehouyuSearch {
public:
    explicit XiehouyuSearch(QString databasePath = {});
    ~XiehouyuSearch();

    // The result rows (xiehouyuList).
    QStringListModel *model() { return &m_model; }

    // Match::Prefix (首位相符), Suffix (末尾相符) or Contains (模糊); the
    // text is a bound parameter, "%" and "_" in it stay wildcards.  Empty
    // text: a hint; no row: an error box and the old rows stay; a database
    // failure is swallowed, the rows staying as far as they got.
    void find(const QString &text, Match match);

private:
    QString m_databasePath;
    std::unique_ptr<DictQuery> m_query;
    QStringListModel m_model;
};

} // namespace mirulan
