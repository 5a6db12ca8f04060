#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace mirulan {

// The full-text window's list of found words as a view sees it: a window onto
// a list that only grows (or starts afresh), one row per word.  A batch of
// words becomes one insertion and costs the view no item objects, so a search
// that finds thousands of words lists them in a fraction of a millisecond.
class FoundWordsModel : public QAbstractListModel {
    Q_OBJECT
public:
    // words must outlive the model.
    explicit FoundWordsModel(const QStringList *words, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The list has grown to its present size.
    void grown();
    // The list was emptied (and may have grown again since).
    void restarted();

private:
    const QStringList *m_words;
    int m_shown = 0; // rows the views know of
};

} // namespace mirulan
