/*
 * Shows one large text as list rows without splitting it into strings. setListText() records the
 * offset of each line start plus a final entry for the end of the text, and row() cuts and decodes
 * the bytes between two neighbouring offsets on demand.
 */
#include "ListTextModel.h"

#include "Gbk.h"

#include <cstring>

namespace mirulan {

int ListTextModel::rowCount(const QModelIndex &parent) const
{
    // The closing offset is not a row: "ab\r\ncd\r\n" gives offsets 0, 4, 8 and thus two rows; an
    // empty text gives only 0 and no rows.
    return parent.isValid() ? 0 : int(m_lineStarts.size()) - 1;
}

QVariant ListTextModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return row(index.row());
}

void ListTextModel::setListText(QByteArray text)
{
    beginResetModel();
    m_text = std::move(text);
    m_lineStarts.clear();
    const char *begin = m_text.constData();
    const char *end = begin + m_text.size();
    m_lineStarts.reserve(m_text.size() / 16 + 2);
    // Lines end with LF (after CR); LF never occurs inside a GBK character.
    for (const char *p = begin; p < end;) {
        m_lineStarts.append(p - begin);
        const void *lf = std::memchr(p, '\n', size_t(end - p));
        p = lf ? static_cast<const char *>(lf) + 1 : end;
    }
    m_lineStarts.append(m_text.size());
    endResetModel();
}

QString ListTextModel::row(int row) const
{
    // The row must lie in 0 to rowCount() - 1; data() checks this, direct callers have to do it
    // themselves.
    const qsizetype start = m_lineStarts[row];
    qsizetype stop = m_lineStarts[row + 1];
    if (stop > start && m_text[stop - 1] == '\n')
        --stop;
    if (stop > start && m_text[stop - 1] == '\r')
        --stop;
    return gbk::decode(QByteArrayView(m_text).sliced(start, stop - start));
}

} // namespace mirulan
