#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>

namespace mirulan {

// A list text (GBK lines, each ended by CR LF) as a list model, one row per
// line.  Filling it only records where the lines start; a row is decoded when
// the view asks for it, so a list of 45,000 lines is shown at once.
class ListTextModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void setListText(QByteArray text); // one reset
    QString row(int row) const; // the line without its CR LF

private:
    QByteArray m_text;
    QList<qsizetype> m_lineStarts{0}; // and one past the last line: the end of the text
};

} // namespace mirulan
