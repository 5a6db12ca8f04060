/*
 * Holds what the radical window shows as the choice narrows from stroke group to radical to stroke
 * label. A clicked radical's section is looked up in the copied list; labels and grid come from
 * it, and a label click then regroups the grid from the section kept by that click.
 */
#include "RadicalWindowState.h"

#include "ListFile.h"
#include "RadicalList.h"
#include "RadicalListReader.h"

namespace mirulan {

namespace {
const QString kAll = QStringLiteral("所有部首");
}

RadicalWindowState::RadicalWindowState() : m_list(lists::radical)
{
    choose(kAll);
}

void RadicalWindowState::choose(const QString &choice)
{
    // Caption, labels and grid stay those of the last clicked radical.
    m_choice = choice;
    m_entries = radicallist::entriesFor(choice);
}

bool RadicalWindowState::isHeadingShown(int row) const
{
    // isHeading() is given the row number alone, so the choice must be checked here.
    return m_choice == kAll && row >= 0 && row < m_entries.size() && radicallist::isHeading(row);
}

bool RadicalWindowState::clickRadical(int row)
{
    if (row < 0 || row >= m_entries.size())
        return false;
    const QString entry = m_entries.at(row);
    if (entry.contains(QStringLiteral("画")))
        return false;
    m_caption = entry;
    const QString section = radicals::section(m_list, radicals::labelOf(entry));
    m_currentSection = section + QLatin1Char('(');
    m_labels = radicals::strokeLabels(section);
    m_grid = radicals::allCharacters(section);
    return true;
}

bool RadicalWindowState::clickLabel(int row)
{
    if (row < 0 || row >= m_labels.size())
        return false;
    m_grid = radicals::group(m_currentSection, m_labels.at(row));
    return true;
}

int RadicalWindowState::gridColumns() const
{
    return radicals::gridColumns(int(m_grid.size()));
}

QString RadicalWindowState::gridCell(int column, int row) const
{
    return radicals::gridCell(m_grid, column, row);
}

} // namespace mirulan
