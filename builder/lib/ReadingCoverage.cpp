#include "ReadingCoverage.h"

#include "DamagedText.h"

#include <QHash>

namespace mirulan::data {

namespace {
constexpr int kFirstLevel = 3500;

// Unihan's readings in mainland use: kMandarin's second value is Taiwan's
// (帆 fán, 跌 dié), which rime's table shares, so two tables would agree on
// a reading no mainland dictionary gives.  kHanyuPinyin is the historical
// dictionary's: its old readings (仅 fù nú) are in no current use.
QStringList mainlandUnihanReadings(const UnihanCharacter &u)
{
    QStringList out = u.mandarin.mid(0, 1) + u.xhc;
    out.removeDuplicates();
    return out;
}
} // namespace

QStringList entryHeaderReadings(const QString &ziText)
{
    const QString heading = QStringLiteral("【拼音】");
    const qsizetype at = ziText.indexOf(heading);
    if (at < 0)
        return {};
    const qsizetype from = at + heading.size();
    const qsizetype end = ziText.indexOf(u'【', from);
    return ziText.mid(from, end < 0 ? -1 : end - from).split(u'，', Qt::SkipEmptyParts);
}

ReadingCoverage measureReadingCoverage(const QList<TextRow> &zi, const CharacterTable &table,
    const std::map<char32_t, UnihanCharacter> &unihan, const RimeSource &rime)
{
    QHash<QString, const QString *> textOf;
    for (const TextRow &r : zi)
        if (!textOf.contains(r.key))
            textOf.insert(r.key, &r.text);
    ReadingCoverage out;
    for (const auto &[cp, u] : unihan) {
        if (u.standardNumber < 1 || u.standardNumber > kFirstLevel)
            continue;
        const QString ch = fromCodePoint(cp);
        const QString *text = textOf.value(ch);
        if (!text)
            continue;
        ++out.common;
        if (damaged::hasDebrisMark(*text))
            out.withDebris.append(ch);
        const CharacterFacts *facts = table.find(ch);
        const QStringList pinyinPro = facts ? facts->standard : QStringList();
        const QStringList unihanReadings = mainlandUnihanReadings(u);
        const QStringList current = u.currentReadings();
        const auto r = rime.readings.find(cp);
        const QStringList rimeReadings = r != rime.readings.end() ? r->second : QStringList();
        // Only the current standard follows the 1985 review of readings:
        // Unihan (the 1983 dictionary) and rime (Taiwan's usage) agree on
        // readings it abolished (框 kuāng, 沿 yàn) and on the sandhi tones of
        // 一 and 不.  A reading is sure where the standard and another table
        // give it; the others two tables agree on are counted apart.
        // Rime's table, Taiwan's and older usage, speaks only for a character
        // no modern table has: the standard's readings out of current use
        // that rime keeps (他 tuó, 女 rǔ) are counted apart and left out.
        QStringList sure, older, outOfUse;
        for (const QString &reading : pinyinPro) {
            if (sure.contains(reading))
                continue;
            if (current.contains(reading) || (current.isEmpty() && rimeReadings.contains(reading)))
                sure.append(reading);
            else if (rimeReadings.contains(reading) && !outOfUse.contains(reading))
                outOfUse.append(reading);
        }
        out.outOfUseReadings += static_cast<int>(outOfUse.size());
        if (!outOfUse.isEmpty())
            out.disagreements.append(
                QStringLiteral("reading out of current use\t%1\t%2\tpinyin-pro: %3\tmodern tables: %4\trime: %5")
                    .arg(ch, outOfUse.join(u' '), pinyinPro.join(u' '), current.join(u' '), rimeReadings.join(u' ')));
        for (const QString &reading : unihanReadings)
            if (!pinyinPro.contains(reading) && rimeReadings.contains(reading))
                older.append(reading);
        out.olderReadings += static_cast<int>(older.size());
        if (!older.isEmpty())
            out.disagreements.append(QStringLiteral("older reading\t%1\t%2\tpinyin-pro: %3\tUnihan: %4\trime: %5")
                                         .arg(ch, older.join(u' '), pinyinPro.join(u' '), unihanReadings.join(u' '),
                                             rimeReadings.join(u' ')));
        const QStringList header = entryHeaderReadings(*text);
        out.withoutSenses += std::none_of(header.cbegin(), header.cend(), [text](const QString &reading) {
            return text->contains(QStringLiteral("【") + reading + QStringLiteral("】"));
        });
        QStringList missing, withoutSenses;
        for (const QString &reading : sure) {
            if (!header.contains(reading))
                missing.append(reading);
            else if (!text->contains(QStringLiteral("【") + reading + QStringLiteral("】")))
                withoutSenses.append(reading);
        }
        out.lackingSure += !missing.isEmpty();
        if (sure.size() > 1) {
            ++out.polyphones;
            out.polyphonesInHeader += missing.isEmpty();
            out.polyphonesWithSenses += missing.isEmpty() && withoutSenses.isEmpty();
        }
        if (!missing.isEmpty() || (sure.size() > 1 && !withoutSenses.isEmpty()))
            out.disagreements.append(QStringLiteral("entry reading\t%1\tentry: %2\tmissing: %3\twithout senses: %4\t"
                                                    "pinyin-pro: %5\tmodern tables: %6\trime: %7")
                                         .arg(ch, header.join(u' '), missing.join(u' '), withoutSenses.join(u' '),
                                             pinyinPro.join(u' '), current.join(u' '), rimeReadings.join(u' ')));
    }
    return out;
}

} // namespace mirulan::data
