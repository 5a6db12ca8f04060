#pragma once

#include "IdiomListModel.h"
#include "IdiomQuery.h"

#include <QString>

namespace mirulan {

// One idiom's fields as table cy holds them.
struct IdiomEntry {
    QString py; // pinyin
    QString nr; // explanation
    QString cc; // source (出处), may be empty
    QString lz; // example (示例), may be empty
};

// The pane text of an idiom: 【成语】 with the list item trimmed, 【拼音】,
// 【解释】, then 【出处】 and 【示例】 only when they are not empty; nothing
// follows the last section.
QString idiomEntryText(const QString &itemText, const IdiomEntry &entry);

// Leading and trailing blanks and control characters (everything up to
// U+0020) removed; other spaces, such as the ideographic one, stay.
QString trimmedItemText(const QString &text);

// The idiom window's lookups: its query (also driven by the advanced search),
// its result list and its count.
class IdiomSearch {
public:
    explicit IdiomSearch(QString databasePath = {});

    IdiomListModel *model() { return &m_model; }
    const QString &countText() const { return m_count; }
    IdiomQuery &query() { return m_query; }

    // The search of "查词": "提示" for an empty input, "错误" when nothing
    // matches or the input is too long for the engine's patterns (list and
    // count left as they were).  The input is a bound parameter; a "%" or
    // "_" in it is that character, not a wildcard.  A database failure
    // throws AppError after the list has taken what was read so far.
    void find(const QString &input, Match match);
    // The pane's double-click (one character) and quick lookup (the first
    // character of the selection): the text looked up with the chosen mode,
    // except that in exact mode, which no single character meets as an
    // idiom, it is looked up as a prefix.  The chosen mode stays the window's.
    void lookUpFromPane(const QString &text, Match chosen);
    // Whether the last search put exactly one idiom into the list: the window
    // then shows its entry at once.
    bool singleHit() const { return m_singleHit; }
    // The advanced search wrote the list: the count is what it holds.
    void countListed() { m_count = QString::number(m_model.rowCount()); }

    // The pane text of a listed idiom: the first row whose name equals the
    // item text exactly.  Throws AppError when the database fails.
    QString entryText(const QString &itemText);

    void close(); // the close button: releases the query

private:
    IdiomQuery m_query;
    IdiomListModel m_model;
    QString m_count;
    bool m_singleHit = false;
};

} // namespace mirulan
