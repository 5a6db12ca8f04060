#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The radical window's reading of the radical list text: lines
// "[氵部](1)...(2)...", groups of characters by strokes besides the radical.
namespace mirulan::radicals {

// How the list text labels an entry: X(见Y) is filed under Y, whose line is
// labelled Y(X) (示(见礻) -> 礻(示)); other entries stand as they are.
QString labelOf(const QString &entry);

// The text after "[label部]" up to its first CR LF, which must lie within the
// 1500 GBK bytes that follow; empty otherwise or when the line is missing.
QString section(const QByteArray &radicalListGbk, const QString &label);

// The section without the characters of its stroke labels, "(1234567890)-以上".
QString allCharacters(const QString &section);

// The text between each "(" and the next ")", in order.
QStringList strokeLabels(const QString &section);

// The characters of the group "(label)" of the current section (the section
// followed by "("): the text before the first "(" within the 300 characters
// after the label; empty when there is none.
QString group(const QString &currentSection, const QString &label);

// Columns of the grid of 11 rows for n characters: n / 11 rounded up, at
// least 1.
int gridColumns(int n);
inline constexpr int gridRows = 11;

// The character shown at column, row (filled down each column), or empty.
QString gridCell(const QString &chars, int column, int row);

} // namespace mirulan::radicals
