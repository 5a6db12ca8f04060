/*
 * Fills the program-wide pinyin index text and picks the items of a selected tree node out of
 * whatever that text holds at the time.
 */
#include "PinyinWindowState.h"

#include "Gbk.h"
#include "ListFile.h"
#include "PinyinIndexReader.h"

namespace mirulan {

void loadPinyinIndex()
{
    lists::pinyinIndex = gbk::decode(loadList(6));
}

void PinyinWindowState::select(int level, const QString &nodeText)
{
    // Cleared first, so level 0 or an unknown level lists nothing.
    m_items.clear();
    if (level == 1)
        m_items = pinyinindex::syllableItems(lists::pinyinIndex, nodeText);
    else if (level == 2)
        m_items = pinyinindex::tonedItems(lists::pinyinIndex, nodeText);
}

QString PinyinWindowState::characterAt(int row) const
{
    if (row < 0 || row >= m_items.size() || m_items.at(row).isEmpty())
        return {};
    return m_items.at(row).left(1);
}

} // namespace mirulan
