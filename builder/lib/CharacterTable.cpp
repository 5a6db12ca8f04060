#include "CharacterTable.h"

#include "Gbk.h"
#include "Readings.h"
#include "ZiText.h"

namespace mirulan::data {

QByteArray gbkOf(const QString &ch)
{
    const QByteArray bytes = gbk::encode(ch);
    if (bytes.size() != 2 || gbk::decode(bytes) != ch)
        return {};
    return bytes;
}

bool isGb2312(QByteArrayView g)
{
    if (g.size() != 2)
        return false;
    const auto hi = static_cast<unsigned char>(g[0]);
    const auto lo = static_cast<unsigned char>(g[1]);
    if (hi < 0xB0 || hi > 0xF7 || lo < 0xA1 || lo > 0xFE)
        return false;
    return !(hi == 0xD7 && lo >= 0xFA);
}

void CharacterTable::addReadings(CharacterFacts &c, const QStringList &more)
{
    for (const QString &r : more)
        if (!r.isEmpty() && !c.readings.contains(r))
            c.readings.append(r);
}

const CharacterFacts *CharacterTable::find(const QString &ch) const
{
    const auto it = m_chars.find(singleCodePoint(ch));
    return it == m_chars.end() ? nullptr : &it->second;
}

CharacterTable::CharacterTable(const SourceSet &src)
{
    auto facts = [this](char32_t cp) -> CharacterFacts & {
        CharacterFacts &c = m_chars[cp];
        if (c.ch.isEmpty()) {
            c.ch = fromCodePoint(cp);
            c.gbk = gbkOf(c.ch);
        }
        return c;
    };

    // The first source: readings, strokes, stroke order and radical as its
    // dictionary gives them.
    std::map<char32_t, QString> sourceRadical;
    if (src.xinhua) {
        for (qsizetype i = 0; i < src.xinhua->characters.size(); ++i) {
            const XinhuaCharacter &x = src.xinhua->characters[i];
            const char32_t cp = singleCodePoint(x.ch);
            CharacterFacts &c = facts(cp);
            if (c.xinhuaIndex >= 0)
                continue; // a second row of the same character adds nothing new here
            c.xinhuaIndex = static_cast<int>(i);
            // The mainland standard reading (Unihan's kMandarin) leads; the
            // source's pinyin field lost tone marks here and there ("nai" for
            // 耐, "ní" for 您), so it counts only where something confirms it.
            const auto u = src.unihan->find(cp);
            const UnihanCharacter *uc = u != src.unihan->end() ? &u->second : nullptr;
            if (uc)
                addReadings(c, uc->mandarin);
            const QStringList headers = parseCharacterExplanation(x.ch, x.explanation).readings;
            const QString field = readings::normalizeMarked(x.pinyin);
            const bool confirmed = headers.contains(field)
                                   || (uc && (uc->xhc.contains(field) || uc->hanyu.contains(field) || uc->mandarin.contains(field)))
                                   || (headers.isEmpty() && (!uc || (uc->mandarin.isEmpty() && uc->xhc.isEmpty())));
            if (confirmed)
                addReadings(c, {field});
            addReadings(c, headers);
            // Rows without a radical give the strokes besides it, not the total.
            c.strokes = x.moreStrokes > 0 ? x.moreStrokes : (!x.radical.isEmpty() ? x.strokes : 0);
            c.strokeOrder = x.moreStrokeOrder;
            sourceRadical[cp] = !x.moreRadical.isEmpty() ? x.moreRadical : x.radical;
        }
    }
    // Unihan: every GBK character with a reading or a gloss, and what the first
    // source lacks.  Its total stroke count (the mainland standard's) beats
    // the first source's, which is off for some characters (稼 16, 碛 16).
    for (const auto &[cp, u] : *src.unihan) {
        const bool known = m_chars.count(cp) > 0;
        if (!known && (gbkOf(fromCodePoint(cp)).isEmpty() || (u.mandarin.isEmpty() && u.xhc.isEmpty() && u.definition.isEmpty())))
            continue;
        CharacterFacts &c = facts(cp);
        addReadings(c, u.xhc);
        addReadings(c, u.mandarin);
        addReadings(c, u.pinlu);
        if (c.readings.isEmpty())
            addReadings(c, u.hanyu);
        if (u.totalStrokes > 0)
            c.strokes = u.totalStrokes;
    }
    for (auto &[cp, c] : m_chars) {
        // Stroke orders in the mainland convention first, rime's other
        // convention only as the last resort; of those, the first whose length
        // is the stroke count.  Where cnchar-order and the first source differ
        // the first source is more often wrong (字 425521, 委 31234534), so
        // cnchar-order leads.
        QStringList orders;
        if (src.npm) {
            const auto o = src.npm->strokeOrder.find(cp);
            if (o != src.npm->strokeOrder.end())
                orders.append(o->second);
        }
        if (!c.strokeOrder.isEmpty())
            orders.append(c.strokeOrder);
        const auto s = src.rime->strokeOrder.find(cp);
        if (s != src.rime->strokeOrder.end())
            orders.append(s->second);
        if (!orders.isEmpty()) {
            c.strokeOrder = orders.first();
            for (const QString &o : orders)
                if (o.size() == c.strokes) {
                    c.strokeOrder = o;
                    break;
                }
        }
        const auto r = src.rime->readings.find(cp);
        if (c.readings.isEmpty() && r != src.rime->readings.end())
            addReadings(c, r->second);
        const auto w = src.rime->wubiFull.find(cp);
        if (w != src.rime->wubiFull.end())
            c.wubi = w->second;
        if (c.strokes <= 0)
            c.strokes = static_cast<int>(c.strokeOrder.size());

        // The radical: the first source's, the modern radicals package's, then
        // Unihan's Kangxi radical; 难检字 when no line of the list takes it.
        const auto u = src.unihan->find(cp);
        const int kangxi = u != src.unihan->end() ? u->second.radicalNumber : 0;
        QString label;
        if (const auto it = sourceRadical.find(cp); it != sourceRadical.end())
            label = src.radicals->labelFor(it->second, kangxi);
        if (label.isEmpty() && src.npm) {
            const auto it = src.npm->radical.find(cp);
            if (it != src.npm->radical.end())
                label = src.radicals->labelFor(it->second, kangxi);
        }
        if (label.isEmpty() && kangxi)
            label = src.radicals->labelForKangxi(kangxi, u->second.simplifiedRadical);
        if (label.isEmpty())
            label = RadicalFiling::hardToClassify();
        // A radical's own character stands on its own line, which would
        // otherwise stay empty where the sources file it elsewhere (业, 其).
        if (const QString own = src.radicals->ownLine(c.ch); !own.isEmpty())
            label = own;
        c.radicalLabel = label;

        // Strokes besides the radical: Unihan's count where its radical is the
        // same line, else the total less the radical's own strokes.
        int residual = -1;
        if (kangxi && src.radicals->labelForKangxi(kangxi, u->second.simplifiedRadical) == label)
            residual = u->second.residualStrokes;
        if (residual < 0) {
            const QString rc = RadicalFiling::radicalCharacter(label);
            int own = 0;
            if (!rc.isEmpty()) {
                const auto ru = src.unihan->find(singleCodePoint(rc));
                own = ru != src.unihan->end() ? ru->second.totalStrokes : 0;
            }
            residual = c.strokes - own;
        }
        c.residualStrokes = qMax(0, residual);
    }

    // Readings that no source writes as a pinyin syllable: the old compound
    // units read as two syllables and the syllabic nasal of 嗯.
    const std::pair<const char16_t *, const char16_t *> special[] = {
        {u"瓩", u"qiānwǎ"}, {u"浬", u"hǎilǐ"}, {u"哩", u"yīnglǐ"}, {u"嗯", u"ng2"}};
    for (const auto &[ch, reading] : special) {
        const auto it = m_chars.find(singleCodePoint(QString::fromUtf16(ch)));
        if (it != m_chars.end())
            addReadings(it->second, {QString::fromUtf16(reading)});
    }
}

} // namespace mirulan::data
