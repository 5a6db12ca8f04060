#pragma once

#include "Database.h"

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace mirulan {

// The result list of the word window: words in stored order, duplicates kept.
class WordListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void setWords(QStringList words); // one reset, however many words
    const QStringList &words() const { return m_words; }

private:
    QStringList m_words;
};

// "词语： " + word + CR LF CR LF + "解释：" + explanation
QString wordEntryText(const QString &word, const QString &explanation);

// The word window's lookups on table ci, with one query object of its own.
class WordSearch {
public:
    explicit WordSearch(QString databasePath = {});

    WordListModel *model() { return &m_model; }
    const QString &countText() const { return m_count; }

    // The search of "查词": messages for an empty input ("提示") and for no
    // match ("错误", list and count left as they were); a database failure is
    // swallowed, leaving list and count as far as they got.  Words whose GBK
    // form holds "?" are skipped.  A "%" or "_" in the input is that
    // character, not a wildcard; an input too long for the engine's patterns
    // gets a message of its own ("错误").
    // An input of Latin letters alone (pinyin, English) lists first the
    // words of that reading or gloss, whatever the mode (LatinWordSearch.h),
    // then the words the mode finds for it, as for any input.
    void find(const QString &input, Match match);
    // Prefix, suffix and contains lists: the commonest words first (jieba's
    // counts, stored order breaking ties; the default), or in stored order.
    void setCommonestFirst(bool commonestFirst) { m_commonestFirst = commonestFirst; }
    // The pane's double-click (one character) and quick lookup (the
    // selection): the text looked up with the chosen mode, except that in
    // exact mode, which no single character meets as a word, it is looked up
    // as a prefix.  The chosen mode stays the window's.
    void lookUpFromPane(const QString &text, Match chosen);
    // Whether the last search put exactly one word into the list: the window
    // then shows its entry at once.
    bool singleHit() const { return m_singleHit; }

    // The entry text of a listed word (first row with that word).  Throws
    // AppError when the database fails.
    QString entryText(const QString &word);

    void close(); // releases the query

private:
    // The words of a Latin input; empty when there are none or the indexes fail.
    QStringList findLatin(const QString &input);
    void openMatch(const QString &input, Match match);

    std::unique_ptr<DictQuery> m_query;
    QString m_databasePath;
    WordListModel m_model;
    QString m_count;
    bool m_singleHit = false;
    bool m_commonestFirst = true;
    std::optional<bool> m_hasRanks; // whether data.db ranks its words
};

} // namespace mirulan
