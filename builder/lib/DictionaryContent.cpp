#include "DictionaryContent.h"

#include "Readings.h"
#include "TextCleanup.h"
#include "ZiText.h"

#include <QHash>

namespace mirulan::data {

namespace {
QStringList singleSyllables(const QStringList &list)
{
    QStringList out;
    for (const QString &r : list)
        if (readings::split(r).tone)
            out.append(r);
    return out;
}
} // namespace

QList<TextRow> ziRows(const CharacterTable &table, const XinhuaSource *xinhua,
                      const std::map<char32_t, UnihanCharacter> &unihan)
{
    QList<TextRow> rows;
    QHash<QString, int> rowOf;
    if (xinhua) {
        for (const XinhuaCharacter &x : xinhua->characters) {
            const CharacterFacts *facts = table.find(x.ch);
            const ZiParsed parsed = parseCharacterExplanation(x.ch, x.explanation);
            // The entry's own readings, the character's main reading first.
            QStringList readings;
            if (facts)
                for (const QString &r : facts->readings)
                    if (parsed.readings.contains(r))
                        readings.append(r);
            for (const QString &r : parsed.readings)
                if (!readings.contains(r))
                    readings.append(r);
            if (readings.isEmpty() && facts)
                readings = singleSyllables(facts->readings);
            const QString text = layoutCharacter(x.ch, readings, parsed, x.oldword);
            const auto at = rowOf.constFind(x.ch);
            if (at != rowOf.constEnd()) {
                rows[*at].text += QStringLiteral("\r\n\r\n") + text;
                continue;
            }
            rowOf.insert(x.ch, static_cast<int>(rows.size()));
            rows.append({x.ch, text});
        }
    }
    for (const auto &[cp, facts] : table.all()) {
        if (facts.gbk.isEmpty() || rowOf.contains(facts.ch))
            continue;
        const auto u = unihan.find(cp);
        if (u == unihan.end())
            continue;
        rows.append({facts.ch, layoutUnihanCharacter(facts.ch, singleSyllables(facts.readings), u->second.definition,
                                                     u->second.simplifiedVariant, u->second.traditionalVariant)});
    }
    return rows;
}

QList<TextRow> ciRows(const QList<WordEntry> &words, WordStats *stats)
{
    WordStats local;
    WordStats &st = stats ? *stats : local;
    QList<TextRow> rows;
    QHash<QString, int> rowOf;
    for (const WordEntry &w : words) {
        const QString word = cleanup::quotes(w.word.trimmed()).remove(QChar(u'“')).remove(QChar(u'”'));
        const QString text = cleanup::lines(cleanup::quotes(w.explanation));
        if (word.isEmpty() || text.isEmpty()) {
            ++st.withoutText;
            continue;
        }
        if (cleanup::hasLostCharacter(word)) {
            ++st.lostCharacter;
            continue;
        }
        const auto at = rowOf.constFind(word);
        if (at != rowOf.constEnd()) {
            if (!rows[*at].text.contains(text))
                rows[*at].text += QStringLiteral("\r\n") + text;
            ++st.merged;
            continue;
        }
        rowOf.insert(word, static_cast<int>(rows.size()));
        rows.append({word, text});
    }
    return rows;
}

QList<IdiomRow> cyRows(const QList<IdiomEntry> &idioms)
{
    QList<IdiomRow> rows;
    QHash<QString, int> seen;
    for (const IdiomEntry &i : idioms) {
        const QString name = i.word.trimmed();
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name, 1);
        QString py = i.pinyin.trimmed();
        py.replace(QChar(0x0261), QLatin1Char('g'));
        rows.append({name, py, cleanup::lines(cleanup::quotes(i.explanation)), cleanup::lines(cleanup::quotes(i.derivation)),
                     cleanup::lines(cleanup::quotes(i.example))});
    }
    return rows;
}

QStringList xhyRows(const QList<SayingEntry> &sayings)
{
    QStringList rows;
    for (const SayingEntry &s : sayings) {
        const QString riddle = cleanup::quotes(s.riddle.trimmed());
        const QString answer = cleanup::quotes(s.answer.trimmed());
        if (!riddle.isEmpty() && !answer.isEmpty())
            rows.append(riddle + QStringLiteral("——") + answer);
    }
    return rows;
}

} // namespace mirulan::data
