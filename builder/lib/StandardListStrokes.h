#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace mirulan::data {

// The 2013 standard list orders each of its three levels by stroke count,
// then by the strokes themselves (横 竖 撇 点 折 as 1-5, the first stroke
// first), so a character's place tells its count where the sources give
// another form's (䜣 6 strokes where Unihan counts 訢's 11), and an order
// of that count that would stand out of line is some other form's.
struct ListPlace {
    int lowCount = 0, highCount = 0; // the nearest confirmed neighbours' counts in the level, 0: none
    QString lowOrder, highOrder; // their orders
};

// Counts and orders by number in the list (index 0 unused); a count of 0
// is one no two sources confirm.
struct ListStrokes {
    std::vector<int> counts;
    std::vector<QString> orders;
};

ListPlace listPlace(const ListStrokes &list, int number);
// The count both neighbours have, else 0.
int countFromListPlace(const ListPlace &place);
// Whether the order can stand between its neighbours of the same count.
bool fitsListPlace(const ListPlace &place, const QString &order);

// The orders of a simplified character made from its traditional form's:
// one part written in its simplified form (訁 4111251 -> 讠 45), of the given
// count.  Every distinct result, so more than one means the part is unclear.
QStringList ordersFromTraditional(
    const QString &traditionalOrder, const QList<std::pair<QString, QString>> &simplifiedParts, int count);

} // namespace mirulan::data
