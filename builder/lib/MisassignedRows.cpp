#include "MisassignedRows.h"

#include "Readings.h"
#include "ZiText.h"

#include <QHash>
#include <QSet>

namespace mirulan::data {

namespace {
// Whether Unihan gives the character the syllable of the row's reading, tone
// aside: the source's reading field loses tone marks now and then ("jiang"
// for 江), and its entry's own header ("江jiāng") names the reading too.
bool confirmedByUnihan(const XinhuaCharacter &row, const std::map<char32_t, UnihanCharacter> &unihan)
{
    const auto u = unihan.find(singleCodePoint(row.ch));
    if (u == unihan.end())
        return false;
    QSet<QString> known;
    const UnihanCharacter &c = u->second;
    for (const QStringList *list : {&c.mandarin, &c.xhc, &c.hanyu, &c.pinlu})
        for (const QString &r : *list)
            known.insert(readings::split(r).base);
    QStringList own = parseCharacterExplanation(row.ch, row.explanation).readings;
    own.append(readings::normalizeMarked(row.pinyin));
    for (const QString &r : own)
        if (!r.isEmpty() && known.contains(readings::split(r).base))
            return true;
    return false;
}
} // namespace

int dropMisassignedRows(QList<XinhuaCharacter> &rows, const std::map<char32_t, UnihanCharacter> &unihan)
{
    struct Tally {
        int rows = 0;
        int confirmed = 0;
    };
    QHash<QString, Tally> tally;
    QList<bool> confirmed(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        confirmed[i] = confirmedByUnihan(rows[i], unihan);
        Tally &t = tally[rows[i].ch];
        ++t.rows;
        t.confirmed += confirmed[i];
    }
    QList<XinhuaCharacter> kept;
    kept.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Tally &t = tally[rows[i].ch];
        if (confirmed[i] || t.rows == 1 || t.confirmed == 0)
            kept.append(std::move(rows[i]));
    }
    const int dropped = static_cast<int>(rows.size() - kept.size());
    rows = std::move(kept);
    return dropped;
}

} // namespace mirulan::data
