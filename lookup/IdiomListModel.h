#pragma once

#include <QString>
#include <QStringList>
#include <QStringListModel>

namespace mirulan {

// The idiom window's result list idiomList: names in the order they were put
// in, duplicates kept.  The idiom search replaces it; the advanced search
// clears it, appends to it, looks into it and takes its last item away.
class IdiomListModel : public QStringListModel {
    Q_OBJECT
public:
    using QStringListModel::QStringListModel;

    QStringList names() const { return stringList(); }
    void setNames(const QStringList &names) { setStringList(names); } // one reset, however many names
    void clear() { setStringList({}); }
    void append(const QString &name) { append(QStringList{name}); }
    void append(const QStringList &names); // one insertion for the lot
    void removeLast(); // nothing when empty
    bool contains(const QString &name) const;
};

} // namespace mirulan
