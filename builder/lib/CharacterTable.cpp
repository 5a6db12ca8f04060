#include "CharacterTable.h"

#include "ComponentOrders.h"
#include "Gbk.h"
#include "Readings.h"
#include "StandardListStrokes.h"
#include "WubiCheck.h"
#include "ZiText.h"

#include <QHash>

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

QString radicalFormStrokeOrder(const QString &ch)
{
    static const QHash<QString, QString> forms = [] {
        const char16_t *table[][2] = {
            {u"阝", u"52"},
            {u"艹", u"122"},
            {u"辶", u"454"},
            {u"礻", u"4524"},
            {u"衤", u"45234"},
            {u"廴", u"54"},
            {u"氵", u"441"},
            {u"扌", u"121"},
            {u"亻", u"32"},
            {u"忄", u"442"},
            {u"讠", u"45"},
            {u"钅", u"31115"},
            {u"饣", u"355"},
            {u"纟", u"551"},
            {u"刂", u"22"},
            {u"冫", u"41"},
            {u"彳", u"332"},
            {u"犭", u"353"},
            {u"宀", u"445"},
            {u"冖", u"45"},
            {u"灬", u"4444"},
            {u"攵", u"3134"},
            {u"牜", u"3121"},
            {u"疒", u"41341"},
            {u"罒", u"25221"},
            {u"覀", u"125221"},
            {u"耂", u"1213"},
            {u"卩", u"52"},
            {u"彐", u"511"},
            {u"彡", u"333"},
            {u"夂", u"354"},
            {u"丬", u"412"},
            {u"爫", u"3443"},
            {u"亠", u"41"},
            {u"勹", u"35"},
            {u"匚", u"15"},
            {u"冂", u"25"},
            {u"凵", u"52"},
            {u"厶", u"54"},
            {u"廾", u"132"},
        };
        QHash<QString, QString> h;
        for (const auto &row : table)
            h.insert(QString::fromUtf16(row[0]), QString::fromUtf16(row[1]));
        return h;
    }();
    return forms.value(ch);
}

QStringList mainReadingFirst(const QStringList &standard, const QStringList &others)
{
    QStringList ordered = standard;
    for (const QString &r : others)
        if (!ordered.contains(r))
            ordered.append(r);
    if (standard.isEmpty() && !ordered.isEmpty() && readings::split(ordered.first()).tone == 5) {
        const auto toned = std::find_if(ordered.begin(), ordered.end(), [](const QString &x) {
            const int tone = readings::split(x).tone;
            return tone >= 1 && tone <= 4;
        });
        if (toned != ordered.end()) {
            const QString main = *toned;
            ordered.erase(toned);
            ordered.prepend(main);
        }
    }
    return ordered;
}

StrokeChoice chooseStrokes(int standardCount, const QList<StrokeWitness> &witnesses)
{
    // Every count said, in order of trust, with the sources that say it.
    QList<std::pair<int, QStringList>> said;
    auto vote = [&said](int count, const QString &source) {
        if (count <= 0)
            return;
        for (auto &[value, sources] : said)
            if (value == count) {
                if (!sources.contains(source))
                    sources.append(source);
                return;
            }
        said.append({count, {source}});
    };
    vote(standardCount, QStringLiteral("standard"));
    for (const StrokeWitness &w : witnesses) {
        vote(w.count, w.source);
        vote(static_cast<int>(w.order.size()), w.source);
    }
    StrokeChoice choice;
    choice.agreed = said.size() <= 1;
    for (const auto &[value, sources] : said)
        if (sources.size() >= 2) {
            choice.count = value;
            break;
        }
    if (choice.count == 0 && !said.isEmpty())
        choice.count = said.first().first;
    for (const StrokeWitness &w : witnesses)
        if (!w.order.isEmpty() && w.order.size() == choice.count) {
            choice.order = w.order;
            break;
        }
    return choice;
}

bool radicalIsComponent(const QString &radicalOrder, const QString &characterOrder)
{
    return radicalOrder.isEmpty() || characterOrder.isEmpty() || characterOrder.contains(radicalOrder);
}

namespace {
// Radicals that enclose the rest and are finished after it (国 = 囗 251 around
// 王 with its last stroke at the end): their strokes never stand in one run.
bool encloses(const QString &radical)
{
    return radical.size() == 1 && QStringLiteral("囗匚冂凵勹门辶廴鬥").contains(radical);
}
} // namespace

namespace {
// The line of the side form of a line's radical (水 -> 氵) where the
// character is made of it (hanzi's parts) or its order begins or ends with
// that form's strokes; else empty.
QString sideFormLine(const RadicalFiling &filing, const QString &label, const QString &ch, const QString &order,
    const QStringList &parts)
{
    static const QHash<QString, QString> sideOf = [] {
        const char16_t *pairs[][2] = {{u"水", u"氵"}, {u"手", u"扌"}, {u"心", u"忄"}, {u"人", u"亻"}, {u"言", u"讠"},
            {u"金", u"钅"}, {u"食", u"饣"}, {u"糸", u"纟"}, {u"刀", u"刂"}, {u"犬", u"犭"}, {u"衣", u"衤"},
            {u"火", u"灬"}, {u"攴", u"攵"}, {u"牛", u"牜"}, {u"老", u"耂"}, {u"爪", u"爫"}};
        QHash<QString, QString> h;
        for (const auto &p : pairs)
            h.insert(QString::fromUtf16(p[0]), QString::fromUtf16(p[1]));
        return h;
    }();
    const QString main = RadicalFiling::radicalCharacter(label);
    const QString side = sideOf.value(main);
    const QString sideOrder = radicalFormStrokeOrder(side);
    if (side.isEmpty() || ch == main || sideOrder.isEmpty())
        return {};
    const bool written = parts.contains(side)
        || (order.size() > sideOrder.size() && (order.startsWith(sideOrder) || order.endsWith(sideOrder)));
    return written ? filing.labelFor(side) : QString();
}
} // namespace

void CharacterTable::checkAgainstParts(const SourceSet &src, const std::map<char32_t, QStringList> &candidates)
{
    if (!src.npm || src.npm->compositions.isEmpty())
        return;
    // Parts are radical forms or GB2312 characters: the orders of rarer
    // parts (尃 夋 尞) are themselves often wrong.
    const auto orderOf = [this](const QString &part) {
        if (const QString form = radicalFormStrokeOrder(part); !form.isEmpty())
            return form;
        const auto it = m_chars.find(singleCodePoint(part));
        return it != m_chars.end() && isGb2312(it->second.gbk) ? it->second.strokeOrder : QString();
    };
    // Judged on the orders as chosen so far, then changed, so that the
    // outcome does not hang on the order the characters are visited in.
    std::vector<std::pair<CharacterFacts *, QString>> taken;
    for (auto &[cp, c] : m_chars) {
        if (!isGb2312(c.gbk) || c.strokeOrder.isEmpty() || !radicalFormStrokeOrder(c.ch).isEmpty())
            continue;
        const auto composition = src.npm->compositions.constFind(c.ch);
        if (composition == src.npm->compositions.constEnd())
            continue;
        const QString fromParts = orderFromParts(*composition, orderOf);
        if (fromParts.isEmpty())
            continue;
        ++m_checks.partsCompared;
        if (fromParts == c.strokeOrder) {
            ++m_checks.partsAgreeing;
            continue;
        }
        // Where the sources disagree, the one that agrees with the parts wins.
        const auto others = candidates.find(cp);
        const bool another
            = others != candidates.end() && others->second.contains(fromParts) && fromParts.size() == c.strokes;
        if (another)
            taken.push_back({&c, fromParts});
        m_checks.disagreements.append(
            QStringLiteral("stroke order against parts\t%1\t%2: %3\tparts %4: %5\tchosen: %6")
                .arg(c.ch,
                    composition->kind == QLatin1String("a") ? QStringLiteral("side by side")
                                                            : QStringLiteral("one above the other"),
                    c.strokeOrder, composition->parts.join(QLatin1Char('+')), fromParts,
                    another ? fromParts : c.strokeOrder));
    }
    m_checks.partsDecided = static_cast<int>(taken.size());
    for (const auto &[c, order] : taken)
        c->strokeOrder = order;
    // A character left without an order, no source's having its count,
    // takes the order its two parts give where that has the count.
    std::vector<std::pair<CharacterFacts *, QString>> filled;
    for (auto &[cp, c] : m_chars) {
        if (!c.strokeOrder.isEmpty() || c.strokes <= 0)
            continue;
        const auto composition = src.npm->compositions.constFind(c.ch);
        if (composition == src.npm->compositions.constEnd())
            continue;
        if (const QString fromParts = orderFromParts(*composition, orderOf); fromParts.size() == c.strokes)
            filled.push_back({&c, fromParts});
    }
    m_checks.ordersFromParts = static_cast<int>(filled.size());
    for (const auto &[c, order] : filled)
        c->strokeOrder = order;
}

void CharacterTable::chooseWubiCodes(const SourceSet &src)
{
    static const QStringList none;
    for (auto &[cp, c] : m_chars) {
        const auto first = src.rime->wubiCodes.find(cp);
        const QStringList &a = first != src.rime->wubiCodes.end() ? first->second : none;
        const QStringList *b = &none;
        if (src.secondWubi)
            if (const auto it = src.secondWubi->find(cp); it != src.secondWubi->end())
                b = &it->second;
        if (a.isEmpty() && b->isEmpty())
            continue;
        // A code of fewer than four roots ends with the identification letter
        // of the last stroke and the shape; 力 刀 九 匕 count as ending in 折.
        QChar identification;
        if (src.npm && !c.strokeOrder.isEmpty()) {
            const auto structure = src.npm->structure.find(cp);
            const int last = endsWithHookedPart(c.ch, src.npm->compositions) ? 5 : c.strokeOrder.back().digitValue();
            if (structure != src.npm->structure.end())
                identification = identificationLetter(last, wubiShape(structure->second));
        }
        const WubiChoice choice = chooseWubi(a, *b, identification);
        if (!choice.code.isEmpty())
            c.wubi = choice.code;
        if (!isGb2312(c.gbk) || choice.outcome == WubiChoice::OneTable)
            continue;
        ++m_checks.wubiCompared;
        m_checks.wubiAgreeing += choice.outcome == WubiChoice::Agree;
        m_checks.wubiShorterOnly += choice.outcome == WubiChoice::ShorterOnly;
        if (choice.outcome == WubiChoice::Disagree) {
            ++m_checks.wubiDisagreeing;
            m_checks.wubiSecondChosen += choice.secondChosen;
            m_checks.disagreements.append(
                QStringLiteral("Wubi\t%1\trime: %2\tHaifeng: %3\tidentification letter: %4\tchosen: %5")
                    .arg(c.ch, a.join(QLatin1Char(' ')), b->join(QLatin1Char(' ')),
                        identification.isNull() ? QStringLiteral("-") : QString(identification), choice.code));
        }
    }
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

void CharacterTable::completeStandardStrokes(const SourceSet &src, const std::map<char32_t, QStringList> &sourceOrders,
    const std::set<char32_t> &residualFromTotal)
{
    auto confirmed = [](const CharacterFacts &c) { return c.strokes > 0 && c.strokeOrder.size() == c.strokes; };
    ListStrokes list;
    std::vector<CharacterFacts *> byNumber;
    for (auto &[cp, c] : m_chars) {
        if (c.standardNumber <= 0)
            continue;
        const auto n = static_cast<size_t>(c.standardNumber);
        if (n >= byNumber.size()) {
            byNumber.resize(n + 1, nullptr);
            list.counts.resize(n + 1, 0);
            list.orders.resize(n + 1);
        }
        byNumber[n] = &c;
        if (confirmed(c)) {
            list.counts[n] = c.strokes;
            list.orders[n] = c.strokeOrder;
        }
    }
    // Parts a traditional character is simplified in: the characters
    // Unihan pairs with a simplified form, both orders known, and the side
    // forms of the radicals, written otherwise than the characters.
    QList<std::pair<QString, QString>> parts{{QStringLiteral("34112431"), QStringLiteral("31115")},
        {QStringLiteral("4111251"), QStringLiteral("45")}, {QStringLiteral("554444"), QStringLiteral("551")},
        {QStringLiteral("34451154"), QStringLiteral("355")}};
    for (const auto &[cp, u] : *src.unihan) {
        if (u.simplifiedVariant.isEmpty())
            continue;
        const auto full = m_chars.find(cp);
        const auto simplified = m_chars.find(singleCodePoint(u.simplifiedVariant));
        if (full != m_chars.end() && simplified != m_chars.end() && full != simplified && confirmed(full->second)
            && confirmed(simplified->second) && full->second.strokeOrder != simplified->second.strokeOrder)
            parts.append({full->second.strokeOrder, simplified->second.strokeOrder});
    }
    auto fromTraditional = [&](const CharacterFacts &c, int count) {
        QStringList made;
        const auto u = src.unihan->find(singleCodePoint(c.ch));
        if (u == src.unihan->end())
            return made;
        for (const QString &t : u->second.traditionalVariants) {
            const auto full = m_chars.find(singleCodePoint(t));
            if (full != m_chars.end() && full->second.ch != c.ch && confirmed(full->second))
                for (const QString &o : ordersFromTraditional(full->second.strokeOrder, parts, count))
                    if (!made.contains(o))
                        made.append(o);
        }
        return made;
    };
    for (size_t n = 1; n < byNumber.size(); ++n) {
        CharacterFacts *c = byNumber[n];
        if (!c)
            continue;
        const ListPlace place = listPlace(list, static_cast<int>(n));
        if (confirmed(*c)) {
            // How far the making from the traditional form is to be trusted.
            // Only a single result is ever taken, so only those are checked.
            if (const QStringList made = fromTraditional(*c, c->strokes); made.size() == 1) {
                ++m_checks.traditionalChecked;
                m_checks.traditionalAgreeing += made.first() == c->strokeOrder;
                if (made.first() != c->strokeOrder)
                    m_checks.disagreements.append(
                        QStringLiteral("stroke order made from the traditional form\t%1\tmade: %2\tconfirmed: %3")
                            .arg(c->ch, made.first(), c->strokeOrder));
            }
            continue;
        }
        const int before = c->strokes;
        const int count = countFromListPlace(place);
        if (count > 0 && count != c->strokes) {
            ++m_checks.countsFromListPlace;
            m_checks.disagreements.append(
                QStringLiteral("stroke count by the list's order\t%1\tchosen: %2\tlist's place: %3")
                    .arg(c->ch)
                    .arg(c->strokes)
                    .arg(count));
            c->strokes = count;
        }
        QString order;
        if (const auto it = sourceOrders.find(singleCodePoint(c->ch)); it != sourceOrders.end())
            for (const QString &o : it->second)
                if (o.size() == c->strokes && fitsListPlace(place, o)) {
                    order = o;
                    ++m_checks.ordersOfListCount;
                    break;
                }
        if (order.isEmpty()) {
            const QStringList made = fromTraditional(*c, c->strokes);
            if (made.size() == 1 && fitsListPlace(place, made.first())) {
                order = made.first();
                ++m_checks.ordersFromTraditional;
                m_checks.disagreements.append(
                    QStringLiteral("stroke order from the traditional form\t%1\t%2").arg(c->ch, order));
            }
        }
        if (!order.isEmpty())
            c->strokeOrder = order;
        if (residualFromTotal.count(singleCodePoint(c->ch)))
            c->residualStrokes = qMax(0, c->residualStrokes + c->strokes - before);
    }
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
    std::map<char32_t, QString> sourceReading; // the first source's pinyin field
    std::map<char32_t, int> sourceCount; // the first source's stroke count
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
            if (!field.isEmpty())
                sourceReading[cp] = field;
            const bool confirmed = headers.contains(field)
                || (uc && (uc->xhc.contains(field) || uc->hanyu.contains(field) || uc->mandarin.contains(field)))
                || (headers.isEmpty() && (!uc || (uc->mandarin.isEmpty() && uc->xhc.isEmpty())));
            if (confirmed)
                addReadings(c, {field});
            addReadings(c, headers);
            // The structured entry names readings the flattened text lost (长 zhǎng, 地 de).
            addReadings(c, x.senses.readings());
            // Rows without a radical give the strokes besides it, not the total.
            c.strokes = x.moreStrokes > 0 ? x.moreStrokes : (!x.radical.isEmpty() ? x.strokes : 0);
            if (c.strokes > 0)
                sourceCount[cp] = c.strokes;
            c.strokeOrder = x.moreStrokeOrder;
            sourceRadical[cp] = !x.moreRadical.isEmpty() ? x.moreRadical : x.radical;
        }
    }
    // Unihan: every GBK character with a reading or a gloss, and what the first
    // source lacks.  Its total stroke count (the mainland standard's) beats
    // the first source's, which is off for some characters (稼 16, 碛 16).
    for (const auto &[cp, u] : *src.unihan) {
        // The characters of the 2013 standard list are all taken, those GBK
        // lacks (㑊, 𣲗) too.
        const bool known = m_chars.count(cp) > 0 || u.standardNumber > 0;
        if (!known
            && (gbkOf(fromCodePoint(cp)).isEmpty()
                || (u.mandarin.isEmpty() && u.xhc.isEmpty() && u.definition.isEmpty())))
            continue;
        CharacterFacts &c = facts(cp);
        c.standardNumber = u.standardNumber;
        addReadings(c, u.xhc);
        addReadings(c, u.mandarin);
        addReadings(c, u.pinlu);
        if (c.readings.isEmpty())
            addReadings(c, u.hanyu);
        if (u.totalStrokes > 0)
            c.strokes = u.totalStrokes;
    }
    // A character's stroke order before any choice: the mainland sources'
    // first, for telling whether a radical is one of its parts.
    auto rawOrder = [&src, this](const QString &ch) -> QString {
        if (const QString form = radicalFormStrokeOrder(ch); !form.isEmpty())
            return form;
        const char32_t cp = singleCodePoint(ch);
        if (src.npm)
            if (const auto o = src.npm->strokeOrder.find(cp); o != src.npm->strokeOrder.end())
                return o->second;
        if (const auto it = m_chars.find(cp); it != m_chars.end() && !it->second.strokeOrder.isEmpty())
            return it->second.strokeOrder;
        const auto s = src.rime->strokeOrder.find(cp);
        return s != src.rime->strokeOrder.end() ? s->second.first() : QString();
    };
    // The forms a radical line's radical is written in inside characters.
    auto isComponent = [&rawOrder](const QString &label, const CharacterFacts &c) {
        static const QHash<QString, QString> sideForm = [] {
            QHash<QString, QString> h;
            const char16_t *pairs[][2]
                = {{u"水", u"氵"}, {u"手", u"扌"}, {u"心", u"忄"}, {u"人", u"亻"}, {u"言", u"讠"}, {u"金", u"钅"},
                    {u"食", u"饣"}, {u"糸", u"纟"}, {u"刀", u"刂"}, {u"犬", u"犭"}, {u"示", u"礻"}, {u"衣", u"衤"},
                    {u"火", u"灬"}, {u"艸", u"艹"}, {u"阜", u"阝"}, {u"邑", u"阝"}, {u"攴", u"攵"}, {u"牛", u"牜"},
                    {u"网", u"罒"}, {u"老", u"耂"}, {u"爪", u"爫"}, {u"玉", u"王"}, {u"冰", u"冫"}, {u"辵", u"辶"}};
            for (const auto &p : pairs) {
                h.insert(QString::fromUtf16(p[0]), QString::fromUtf16(p[1]));
                h.insert(QString::fromUtf16(p[1]), QString::fromUtf16(p[0]));
            }
            return h;
        }();
        if (c.strokeOrder.isEmpty())
            return true;
        QStringList forms;
        for (const QChar ch : label)
            if (ch.unicode() >= 0x2E80 && ch != u'部' && ch != u'左' && ch != u'右')
                forms.append(QString(ch));
        forms.append(RadicalFiling::radicalCharacter(label));
        for (const QString &f : QStringList(forms))
            if (sideForm.contains(f))
                forms.append(sideForm.value(f));
        for (const QString &f : forms) {
            if (f.isEmpty())
                continue;
            if (f == c.ch || encloses(f) || radicalIsComponent(rawOrder(f), c.strokeOrder))
                return true;
        }
        return false;
    };
    std::map<char32_t, QStringList> orderCandidates; // every source's order, for the check against the parts
    std::map<char32_t, QStringList> sourceOrders; // of the standard's characters: every order a source gives
    std::set<char32_t> residualFromTotal; // residual strokes that are the total less the radical's
    for (auto &[cp, c] : m_chars) {
        // Stroke orders in the mainland convention first, rime's other
        // convention only as the last resort; of those, the first whose length
        // is the stroke count.  Where cnchar-order and the first source differ
        // the first source is more often wrong (字 425521, 委 31234534), so
        // cnchar-order leads.  The count itself is the one two sources agree
        // on: an order of another length is some other character's (拃 with
        // 8 strokes had one of 14), so none is shown rather than that.
        QStringList orders;
        QList<StrokeWitness> witnesses;
        if (src.npm) {
            const auto o = src.npm->strokeOrder.find(cp);
            if (o != src.npm->strokeOrder.end()) {
                orders.append(o->second);
                witnesses.append({QStringLiteral("cnchar-order"), 0, o->second});
            }
        }
        if (!c.strokeOrder.isEmpty())
            orders.append(c.strokeOrder);
        if (const auto sc = sourceCount.find(cp); !c.strokeOrder.isEmpty() || sc != sourceCount.end())
            witnesses.append({QStringLiteral("first source"), sc != sourceCount.end() ? sc->second : 0, c.strokeOrder});
        const auto s = src.rime->strokeOrder.find(cp);
        if (s != src.rime->strokeOrder.end()) {
            orders.append(s->second.first());
            witnesses.append({QStringLiteral("rime"), 0, s->second.first()});
        }
        const auto un = src.unihan->find(cp);
        const int standardCount = un != src.unihan->end() ? un->second.totalStrokes : 0;
        StrokeChoice strokes = chooseStrokes(standardCount, witnesses);
        // rime's other line is another form's, but now and then the one of
        // the agreed count (坰 12125251 beside 121251251).
        if (strokes.order.isEmpty() && s != src.rime->strokeOrder.end())
            for (const QString &other : s->second)
                if (other.size() == strokes.count) {
                    strokes.order = other;
                    break;
                }
        if (strokes.count > 0)
            c.strokes = strokes.count;
        c.strokeOrder = strokes.order;
        if (c.standardNumber > 0) {
            QStringList &all = sourceOrders[cp];
            all = orders;
            if (s != src.rime->strokeOrder.end())
                all += s->second;
            all.removeDuplicates();
        }
        if (!strokes.agreed) {
            ++m_checks.strokeCountsDisagreeing;
            QStringList said{QStringLiteral("Unihan: %1").arg(standardCount)};
            for (const StrokeWitness &w : witnesses)
                said.append(QStringLiteral("%1: %2 %3").arg(w.source).arg(w.count).arg(w.order));
            m_checks.disagreements.append(
                QStringLiteral("stroke count\t%1\t%2\tchosen: %3 %4")
                    .arg(c.ch, said.join(QLatin1Char('\t')))
                    .arg(strokes.count)
                    .arg(strokes.order.isEmpty() ? QStringLiteral("(no order)") : strokes.order));
        }
        if (orders.size() > 1)
            orderCandidates.emplace(cp, orders);
        if (orders.size() > 1) {
            ++m_checks.strokeOrderCompared;
            if (orders[0] == orders[1])
                ++m_checks.strokeOrderAgreeing;
            else
                m_checks.disagreements.append(QStringLiteral("stroke order\t%1\tfirst: %2\tsecond: %3\tchosen: %4")
                                                  .arg(c.ch, orders[0], orders[1], c.strokeOrder));
        }
        // Radical forms: every source writes some of them as the whole
        // character they stand for (阝 552, 辶 4554); the form as written.
        if (const QString form = radicalFormStrokeOrder(c.ch); !form.isEmpty()) {
            ++m_checks.radicalForms;
            if (c.strokeOrder != form || c.strokes != form.size())
                ++m_checks.radicalFormOrdersMended;
            c.strokeOrder = form;
            c.strokes = static_cast<int>(form.size());
        }
        m_checks.strokeOrdersLeftOut += !strokes.agreed && !orders.isEmpty() && c.strokeOrder.isEmpty();
        const auto r = src.rime->readings.find(cp);
        if (c.readings.isEmpty() && r != src.rime->readings.end())
            addReadings(c, r->second);
        // The main reading follows the current mainland standard (pinyin-pro);
        // Unihan and the first source are the second opinions.
        if (src.standardReadings) {
            const auto it = src.standardReadings->find(cp);
            if (it != src.standardReadings->end() && !it->second.isEmpty()) {
                c.standard = it->second;
                QStringList ordered = it->second;
                for (const QString &old : c.readings)
                    if (!ordered.contains(old))
                        ordered.append(old);
                const auto un = src.unihan->find(cp);
                const QString unihanMain = un != src.unihan->end() && !un->second.mandarin.isEmpty()
                    ? un->second.mandarin.first()
                    : QString();
                const QString sourceMain = sourceReading.count(cp) ? sourceReading.at(cp) : QString();
                if (!c.gbk.isEmpty() && !unihanMain.isEmpty() && !sourceMain.isEmpty()) {
                    ++m_checks.readingCompared;
                    m_checks.readingAgreesUnihan += unihanMain == ordered.first();
                    m_checks.readingAgreesSource += sourceMain == ordered.first();
                    if (unihanMain != ordered.first() || sourceMain != ordered.first())
                        m_checks.disagreements.append(
                            QStringLiteral("main reading\t%1\tpinyin-pro: %2\tUnihan: %3\tsource: %4")
                                .arg(c.ch, ordered.first(), unihanMain, sourceMain));
                }
                c.readings = ordered;
            }
        }
        const int before = c.readings.isEmpty() ? 0 : readings::split(c.readings.first()).tone;
        c.readings = mainReadingFirst(c.standard, c.readings);
        // The pinyin index and table take the readings the entry's header
        // lists: the main one and those in current use (not 北 bèi).
        if (const auto un = src.unihan->find(cp); un != src.unihan->end())
            if (const QStringList current = un->second.currentReadings(); !current.isEmpty())
                for (qsizetype i = c.readings.size() - 1; i > 0; --i)
                    if (!current.contains(c.readings[i]))
                        c.readings.removeAt(i);
        m_checks.neutralMoved += before == 5 && !c.readings.isEmpty() && readings::split(c.readings.first()).tone != 5;
        {
            const auto un = src.unihan->find(cp);
            if (src.standardReadings)
                if (const auto it = src.standardReadings->find(cp); it != src.standardReadings->end())
                    c.confirmed += it->second;
            if (un != src.unihan->end())
                c.confirmed += un->second.mandarin + un->second.xhc + un->second.hanyu + un->second.pinlu;
            if (r != src.rime->readings.end())
                c.confirmed += r->second;
            c.confirmed.removeDuplicates();
        }

        if (c.strokes <= 0)
            c.strokes = static_cast<int>(c.strokeOrder.size());

        // The radical: the modern radicals package's, the first source's, then
        // Unihan's Kangxi radical, each only where it can be a component of
        // the character (忄 is none of 离's, 王 none of 录's); 难检字 when no
        // line of the list takes it.
        const auto u = src.unihan->find(cp);
        const int kangxi = u != src.unihan->end() ? u->second.radicalNumber : 0;
        QString npmLabel, sourceLabel;
        if (src.npm) {
            const auto it = src.npm->radical.find(cp);
            if (it != src.npm->radical.end())
                npmLabel = src.radicals->labelFor(it->second, kangxi);
        }
        if (const auto it = sourceRadical.find(cp); it != sourceRadical.end())
            sourceLabel = src.radicals->labelFor(it->second, kangxi);
        QString kangxiLabel = kangxi ? src.radicals->labelForKangxi(kangxi, u->second.simplifiedRadical) : QString();
        // Unihan names the full form (水 85) also where the character is
        // written with the side form (氵 in 𣲗): the order shows which.
        if (npmLabel.isEmpty() && sourceLabel.isEmpty())
            if (const QString side = sideFormLine(*src.radicals, kangxiLabel, c.ch, c.strokeOrder,
                    src.npm ? src.npm->compositions.value(c.ch).parts : QStringList());
                !side.isEmpty())
                kangxiLabel = side;
        // Where the sources disagree, a radical none of whose written forms
        // is a run of the character's strokes is refused.
        QString label;
        // Two modern sources that agree are trusted; otherwise the mainland
        // stroke order has to show the radical.
        const bool mainlandOrder = src.npm && src.npm->strokeOrder.count(cp) > 0;
        const bool disagree = mainlandOrder && !(!npmLabel.isEmpty() && npmLabel == sourceLabel);
        bool refused = false;
        for (const QString &candidate : {npmLabel, sourceLabel, kangxiLabel}) {
            if (candidate.isEmpty())
                continue;
            // Side forms (忄, 氵, 艹) are written in one run wherever they
            // stand, so they are checked even where the sources agree.
            const bool sideForm = !radicalFormStrokeOrder(RadicalFiling::radicalCharacter(candidate)).isEmpty()
                || !radicalFormStrokeOrder(candidate).isEmpty();
            if ((disagree || (mainlandOrder && sideForm)) && !isComponent(candidate, c)) {
                refused = true;
                ++m_checks.radicalNotComponent;
                m_checks.disagreements.append(QStringLiteral("radical not a component\t%1\t%2").arg(c.ch, candidate));
                continue;
            }
            label = candidate;
            break;
        }
        if (label.isEmpty() && !refused)
            label = !npmLabel.isEmpty() ? npmLabel : !sourceLabel.isEmpty() ? sourceLabel : kangxiLabel;
        if (!npmLabel.isEmpty() && !sourceLabel.isEmpty()) {
            ++m_checks.radicalCompared;
            if (npmLabel == sourceLabel)
                ++m_checks.radicalAgreeing;
            else
                m_checks.disagreements.append(QStringLiteral("radical\t%1\tcnchar-radical: %2\tsource: %3\tchosen: %4")
                                                  .arg(c.ch, npmLabel, sourceLabel, label));
        }
        // 行 has no line of its own in the modern system: its characters go under 彳.
        if (label.isEmpty() && kangxi == 144)
            label = src.radicals->labelFor(QStringLiteral("彳"));
        if (label.isEmpty()) {
            QStringList twoParts;
            if (src.npm)
                if (const auto it = src.npm->compositions.constFind(c.ch); it != src.npm->compositions.constEnd()
                    && it->parts.size() == 2 && (it->kind == QLatin1String("a") || it->kind == QLatin1String("d")))
                    twoParts = it->parts;
            label = src.radicals->lineWithoutOwnRadical(c.ch, twoParts, c.strokeOrder);
            c.alsoHardToClassify = !label.isEmpty();
            m_checks.radicalsWithoutLine += !label.isEmpty();
        }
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
            residualFromTotal.insert(cp);
        }
        c.residualStrokes = qMax(0, residual);
    }

    checkAgainstParts(src, orderCandidates);
    completeStandardStrokes(src, sourceOrders, residualFromTotal);
    chooseWubiCodes(src);

    // Readings that no source writes as a pinyin syllable: the old compound
    // units read as two syllables and the syllabic nasal of 嗯.
    const std::pair<const char16_t *, const char16_t *> special[]
        = {{u"瓩", u"qiānwǎ"}, {u"浬", u"hǎilǐ"}, {u"哩", u"yīnglǐ"}, {u"嗯", u"ng2"}};
    for (const auto &[ch, reading] : special) {
        const auto it = m_chars.find(singleCodePoint(QString::fromUtf16(ch)));
        if (it != m_chars.end())
            addReadings(it->second, {QString::fromUtf16(reading)});
    }
}

} // namespace mirulan::data
