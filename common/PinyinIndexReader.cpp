/*
 * Cuts character lists out of the bracketed index text by plain string searches, keeping no state
 * between calls. syllableItems walks a whole section and tonedItems takes a single group; both
 * hand their groups to appendItems, which pairs the characters with the toned syllable.
 */
#include "PinyinIndexReader.h"

namespace mirulan::pinyinindex {

namespace {

void appendItems(QStringList &items, QStringView group, const QString &label)
{
    for (const QChar c : group)
        items.append(QString(c) + QLatin1Char(' ') + label);
}

} // namespace

QStringList syllableItems(const QString &index, const QString &syllable)
{
    const QString head = QLatin1Char('[') + syllable + QLatin1Char(']');
    const qsizetype at = index.indexOf(head);
    if (at < 0)
        return {};
    const qsizetype start = at + head.size();
    const qsizetype next = index.indexOf(QLatin1Char('['), start);
    if (next <= start) // no "[" after it, or an empty section
        return {};
    // Pass over the "(" that opens the first tone group.
    QString rest = index.mid(start + 1, next - start - 1) + QLatin1Char('(');

    // Each round takes one label and its characters: "[ba](bā)八巴[" leaves rest as "bā)八巴(", which
    // gives "八 bā" and "巴 bā" and then an empty rest.
    QStringList items;
    while (!rest.isEmpty()) {
        const qsizetype close = rest.indexOf(QLatin1Char(')'));
        const QString label = close < 0 ? QString() : rest.left(close);
        rest.remove(0, close + 1);
        // rest still ends with the "(" appended above, so this always advances.
        const qsizetype open = rest.indexOf(QLatin1Char('('));
        appendItems(items, QStringView(rest).left(open), label);
        rest.remove(0, open + 1);
    }
    return items;
}

QStringList tonedItems(const QString &index, const QString &toned)
{
    const QString head = QLatin1Char('(') + toned + QLatin1Char(')');
    const qsizetype at = index.indexOf(head);
    if (at < 0)
        return {};
    const qsizetype start = at + head.size();
    const qsizetype next = index.indexOf(QLatin1Char('['), start);
    if (next < 0)
        return {};
    QStringView group = QStringView(index).mid(start, next - start);
    // Within a section the group ends at the next tone label. The section's last group has none
    // and runs up to the "[".
    const qsizetype open = group.indexOf(QLatin1Char('('));
    if (open >= 0)
        group = group.left(open);
    QStringList items;
    appendItems(items, group, toned);
    return items;
}

} // namespace mirulan::pinyinindex
