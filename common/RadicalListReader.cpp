/*
 * Reads radical sections out of a GBK text and lays characters out in a grid. section cuts out and
 * decodes the text of one label; strokeLabels, group and allCharacters work on such a decoded
 * string, and gridColumns and gridCell arrange a character string column by column. Nothing is
 * stored between calls.
 */
#include "RadicalListReader.h"

#include "Gbk.h"

namespace mirulan::radicals {

QString labelOf(const QString &entry)
{
    const QString see = QStringLiteral("(见");
    const qsizetype at = entry.indexOf(see);
    if (at < 0 || entry.isEmpty())
        return entry;
    // The main form moves to the front: "氺(见水)" becomes "水(氺)".
    return entry.mid(at + see.size(), 1) + QLatin1Char('(') + entry.left(1) + QLatin1Char(')');
}

QString section(const QByteArray &radicalListGbk, const QString &label)
{
    const QByteArray head = gbk::encode(QString(QLatin1Char('[') + label + QStringLiteral("部]")));
    const qsizetype at = gbk::find(radicalListGbk, head);
    if (at < 0)
        return {};
    const qsizetype start = at + head.size();
    // CR and LF are never part of a double-byte character: a byte search is safe.
    const QByteArray window = radicalListGbk.mid(start, 1500);
    // The line end must lie inside the 1500 bytes, otherwise the section reads as empty. Decoding
    // only up to it also keeps a character cut by the window's edge out of the result.
    const qsizetype end = window.indexOf("\r\n");
    if (end < 0)
        return {};
    return gbk::decode(window.left(end));
}

QString allCharacters(const QString &section)
{
    static const QString labelCharacters = QStringLiteral("(1234567890)-以上");
    QString chars;
    chars.reserve(section.size());
    for (const QChar c : section)
        if (!labelCharacters.contains(c))
            chars.append(c);
    return chars;
}

QStringList strokeLabels(const QString &section)
{
    QStringList labels;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = section.indexOf(QLatin1Char('('), from);
        if (open < 0)
            break;
        const qsizetype close = section.indexOf(QLatin1Char(')'), open + 1);
        if (close < 0)
            break;
        // A label that comes twice is listed once; it stands for both groups.
        const QString label = section.mid(open + 1, close - open - 1);
        if (!labels.contains(label))
            labels.append(label);
        from = close + 1;
    }
    return labels;
}

// Joins the groups that share this label, the counterpart of strokeLabels listing it once:
// "(1)甲(2)乙(1)丙(3)丁" with label 1 gives "甲丙". A group is added when another "(" follows its label
// within 300 UTF-16 units.
QString group(const QString &currentSection, const QString &label)
{
    const QString head = QLatin1Char('(') + label + QLatin1Char(')');
    QString characters;
    for (qsizetype at = currentSection.indexOf(head); at >= 0; at = currentSection.indexOf(head, at + head.size())) {
        const QString following = currentSection.mid(at + head.size(), 300);
        const qsizetype open = following.indexOf(QLatin1Char('('));
        if (open >= 0)
            characters += following.left(open);
    }
    return characters;
}

int gridColumns(int n)
{
    // Rounds up: gridRows characters fill one column and one more opens a second. An empty list
    // still gets one column.
    return n <= 0 ? 1 : (n + gridRows - 1) / gridRows;
}

QString gridCell(const QString &chars, int column, int row)
{
    const qsizetype index = qsizetype(column) * gridRows + row;
    // Without the row check, a row equal to gridRows would read the top cell of the next column.
    if (column < 0 || row < 0 || row >= gridRows || index >= chars.size())
        return {};
    return QString(chars[index]);
}

} // namespace mirulan::radicals
