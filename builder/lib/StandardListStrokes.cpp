/*
 * Uses a character's place in a sorted list to judge which stroke counts and orders it can have.
 * listPlace looks outwards for the nearest entries with a known count, and countFromListPlace and
 * fitsListPlace draw their conclusions from its result. ordersFromTraditional works apart from the
 * list.
 */
#include "StandardListStrokes.h"

namespace mirulan::data {

namespace {
// The list's levels: 3,500 first-level characters, 3,000 second, then the rest.
int levelOf(int number)
{
    return number <= 3500 ? 1 : number <= 6500 ? 2 : 3;
}
} // namespace

ListPlace listPlace(const ListStrokes &list, int number)
{
    ListPlace place;
    const int last = static_cast<int>(list.counts.size()) - 1;
    // Stops at the level's edge, since counts start low again in the next level. number may be at
    // most counts.size(), or n would begin past the end.
    for (int n = number - 1; n >= 1 && levelOf(n) == levelOf(number); --n)
        if (list.counts[n] > 0) {
            place.lowCount = list.counts[n];
            place.lowOrder = list.orders[n];
            break;
        }
    for (int n = number + 1; n <= last && levelOf(n) == levelOf(number); ++n)
        if (list.counts[n] > 0) {
            place.highCount = list.counts[n];
            place.highOrder = list.orders[n];
            break;
        }
    return place;
}

int countFromListPlace(const ListPlace &place)
{
    return place.lowCount > 0 && place.lowCount == place.highCount ? place.lowCount : 0;
}

bool fitsListPlace(const ListPlace &place, const QString &order)
{
    const int count = static_cast<int>(order.size());
    // A missing lower neighbour has count 0 and passes by itself; a missing higher one needs its
    // own test.
    if (place.lowCount > count || (place.highCount > 0 && place.highCount < count))
        return false;
    if (place.lowCount == count && place.lowOrder > order)
        return false;
    return !(place.highCount == count && place.highOrder < order);
}

QStringList ordersFromTraditional(
    const QString &traditionalOrder, const QList<std::pair<QString, QString>> &simplifiedParts, int count)
{
    QStringList out;
    if (traditionalOrder.isEmpty() || count <= 0)
        return out;
    for (const auto &[full, simplified] : simplifiedParts) {
        // The length tells at once whether this part can be the one.
        if (full.size() < 2 || traditionalOrder.size() - full.size() + simplified.size() != count)
            continue;
        // Tries overlapping occurrences too. Replacing 4111251 by 45 in an 11-stroke order leaves
        // 11 - 7 + 2 = 6 strokes.
        for (qsizetype at = traditionalOrder.indexOf(full); at >= 0; at = traditionalOrder.indexOf(full, at + 1)) {
            const QString order = traditionalOrder.left(at) + simplified + traditionalOrder.mid(at + full.size());
            if (!out.contains(order))
                out.append(order);
        }
    }
    return out;
}

} // namespace mirulan::data
