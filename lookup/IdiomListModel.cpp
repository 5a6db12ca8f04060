#include "IdiomListModel.h"

namespace mirulan {

int IdiomListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_names.size());
}

QVariant IdiomListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_names[index.row()];
    return {};
}

void IdiomListModel::setNames(QStringList names)
{
    beginResetModel();
    m_names = std::move(names);
    endResetModel();
}

void IdiomListModel::clear()
{
    setNames({});
}

void IdiomListModel::append(const QString &name)
{
    append(QStringList{name});
}

void IdiomListModel::append(const QStringList &names)
{
    if (names.isEmpty())
        return;
    const int first = static_cast<int>(m_names.size());
    beginInsertRows({}, first, first + static_cast<int>(names.size()) - 1);
    m_names.append(names);
    endInsertRows();
}

void IdiomListModel::removeLast()
{
    if (m_names.isEmpty())
        return;
    const int last = static_cast<int>(m_names.size()) - 1;
    beginRemoveRows({}, last, last);
    m_names.removeLast();
    endRemoveRows();
}

} // namespace mirulan
