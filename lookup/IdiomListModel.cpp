/*
 * Grows and shrinks the string list at its end by row operations, not a reset.
 */
#include "IdiomListModel.h"

namespace mirulan {

void IdiomListModel::append(const QStringList &names)
{
    if (names.isEmpty())
        return;
    // Taken before the insertion: with 3 names held, new ones start at row 3.
    const int first = rowCount();
    insertRows(first, static_cast<int>(names.size()));
    for (int i = 0; i < names.size(); ++i)
        setData(index(first + i), names[i]);
}

void IdiomListModel::removeLast()
{
    if (rowCount() > 0)
        removeRows(rowCount() - 1, 1);
}

bool IdiomListModel::contains(const QString &name) const
{
    return stringList().contains(name); // shared, not copied
}

} // namespace mirulan
