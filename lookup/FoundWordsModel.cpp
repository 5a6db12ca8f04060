/*
 * Serves a borrowed word list to views through its own row count, which changes only between begin
 * and end notifications.
 */
#include "FoundWordsModel.h"

namespace mirulan {

FoundWordsModel::FoundWordsModel(const QStringList *words, QObject *parent)
    : QAbstractListModel(parent), m_words(words), m_shown(int(words->size()))
{
}

int FoundWordsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

QVariant FoundWordsModel::data(const QModelIndex &index, int role) const
{
    // The list may be emptied before restarted() runs, while m_shown still counts the old rows.
    if (!index.isValid() || index.row() >= m_shown || index.row() >= m_words->size() || role != Qt::DisplayRole)
        return {};
    return m_words->at(index.row());
}

void FoundWordsModel::grown()
{
    const int size = int(m_words->size());
    if (size <= m_shown)
        return;
    // The last row is inclusive: growing from 3 to 5 words inserts rows 3 to 4.
    beginInsertRows({}, m_shown, size - 1);
    m_shown = size;
    endInsertRows();
}

void FoundWordsModel::restarted()
{
    beginResetModel();
    m_shown = int(m_words->size());
    endResetModel();
}

} // namespace mirulan
