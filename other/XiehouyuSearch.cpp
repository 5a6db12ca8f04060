#include "XiehouyuSearch.h"

#include "AppError.h"
#include "DamagedDataFile.h"
#include "Messages.h"

namespace mirulan {

XiehouyuSearch::XiehouyuSearch(QString databasePath) : m_databasePath(std::move(databasePath))
{
}

XiehouyuSearch::~XiehouyuSearch() = default;

void XiehouyuSearch::find(const QString &text, Match match)
{
    if (text.isEmpty()) {
        showHint(QStringLiteral("请输入要查询的歇后语!"));
        return;
    }
    QStringList rows;
    bool cleared = false;
    try {
        if (!m_query)
            m_query = std::make_unique<DictQuery>(Table::Xhy, m_databasePath);
        m_query->openMatch(QStringLiteral("xhy"), match, text);
        if (m_query->isEmpty()) {
            showFailure(QStringLiteral("没有你要查找的歇后语!"));
            return;
        }
        cleared = true;
        for (; !m_query->eof(); m_query->next())
            rows.append(m_query->text(QStringLiteral("xhy")));
        // The rows are copied out; a contains search read the whole table,
        // whose pages would otherwise stay cached for the kept window's life.
        m_query->close();
        m_query->releaseMemory();
    } catch (const AppError &e) {
        // The search stays quiet about a missing database; a damaged one is
        // said, after what was read before the damage is listed.
        if (dynamic_cast<const DamagedDataFile *>(&e)) {
            if (cleared)
                m_model.setStringList(rows);
            throw;
        }
        if (!cleared)
            return;
    }
    m_model.setStringList(rows);
}

} // namespace mirulan
