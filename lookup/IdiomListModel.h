#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

namespace mirulan {

// The idiom window's result list chylist: names in the order they were put
// in, duplicates kept.  The idiom search replaces it; the advanced search
// clears it, appends to it, looks into it and takes its last item away.
class IdiomListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const QStringList &names() const { return m_names; }
    void setNames(QStringList names); // one reset, however many names
    void clear();
    void append(const QString &name);
    void append(const QStringList &names); // one insertion for the lot
    void removeLast();                      // nothing when empty
    bool contains(const QString &name) const { return m_names.contains(name); }

private:
    QStringList m_names;
};

} // namespace mirulan
