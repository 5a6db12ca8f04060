#include "ListTexts.h"

#include "Gbk.h"
#include "PinyinTree.h"
#include "Readings.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace mirulan::data::lists {

namespace {
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

int tierOf(const CharacterFacts &c)
{
    if (isGb2312(c.gbk))
        return static_cast<unsigned char>(c.gbk[0]) < 0xD8 ? 0 : 1;
    if (c.standardNumber > 0)
        return 2;
    return c.xinhuaIndex >= 0 ? 3 : 4;
}
} // namespace

// The result points at the table's own facts and copies nothing, so the table must outlive it.
// Characters without a GBK code are left out, and the builders below use gbk without testing it.
QList<const CharacterFacts *> commonFirst(const CharacterTable &table)
{
    QList<const CharacterFacts *> out;
    for (const auto &[cp, c] : table.all())
        if (!c.gbk.isEmpty())
            out.append(&c);
    std::stable_sort(out.begin(), out.end(), [](const CharacterFacts *a, const CharacterFacts *b) {
        const int ta = tierOf(*a), tb = tierOf(*b);
        return ta != tb ? ta < tb : a->gbk < b->gbk;
    });
    return out;
}

QByteArray strokeCounts(const QList<const CharacterFacts *> &chars)
{
    QByteArray out;
    for (const CharacterFacts *c : chars)
        if (c->strokes > 0)
            out += c->gbk + ' ' + QByteArray::number(c->strokes) + ' ' + kLineEnd;
    return out;
}

QByteArray strokeOrders(const QList<const CharacterFacts *> &chars)
{
    QByteArray out;
    for (const CharacterFacts *c : chars)
        if (!c->strokeOrder.isEmpty() && c->strokeOrder.size() < kStrokeOrderWindow)
            out += c->gbk + c->strokeOrder.toLatin1() + ' ' + kLineEnd;
    return out;
}

// With a window of 6 the test allows codes of up to four letters, so the two-byte character and
// its code fill at most 6 bytes.
QByteArray wubiCodes(const QList<const CharacterFacts *> &chars)
{
    QByteArray out;
    for (const CharacterFacts *c : chars)
        if (!c->wubi.isEmpty() && c->wubi.size() < kWubiWindow - 1)
            out += c->gbk + c->wubi.toLatin1() + ' ' + kLineEnd;
    return out;
}

QByteArray pinyinTable(const QList<const CharacterFacts *> &chars)
{
    QByteArray out;
    for (const CharacterFacts *c : chars) {
        // The main reading, or the first that GBK holds within the window.
        for (const QString &r : c->readings) {
            const QByteArray g = gbk::encode(r);
            // A reading must survive the trip to GBK and back, which also catches a letter mapped
            // to another one. The window holds 2 bytes of character, the pinyin and a space: zhōng
            // takes 6 bytes, as ō needs two, so 9 of 15 are used.
            if (g.isEmpty() || g.contains('?') || gbk::decode(g) != r || 2 + g.size() + 1 > kPinyinWindow)
                continue;
            out += ' ' + c->gbk + g + ' ' + kLineEnd;
            break;
        }
    }
    return out;
}

QByteArray wordReadings(const QHash<QString, QStringList> &readings)
{
    QStringList words = readings.keys();
    std::sort(words.begin(), words.end());
    QByteArray out;
    for (const QString &w : words) {
        const QString line = w + QLatin1Char(' ') + readings.value(w).join(QLatin1Char(' '));
        const QByteArray g = gbk::encode(line);
        if (g.contains('?') || gbk::decode(g) != line)
            continue;
        out += g + kLineEnd;
    }
    return out;
}

QByteArray outsideGbkCodes(const CharacterTable &table)
{
    QByteArray out;
    for (const auto &[cp, c] : table.all()) {
        if (!c.gbk.isEmpty())
            continue;
        const QString strokes = c.strokes > 0 ? QString::number(c.strokes) : QString();
        const QStringList fields{c.ch, c.radicalLabel, strokes, c.wubi, c.strokeOrder};
        out += fields.join(QLatin1Char('\t')).toUtf8() + kLineEnd;
    }
    return out;
}

QByteArray pinyinIndex(const QList<const CharacterFacts *> &chars)
{
    // Sections in the tree's order, one per distinct syllable; within each the
    // tone groups of its toned nodes in the tree's order.  A toned form the
    // tree names twice gets one group with characters and the second empty.
    struct Section {
        QString syllable;
        QStringList labels;
    };
    QList<Section> sections;
    QHash<QString, int> sectionOf; // syllable -> section
    QHash<QString, int> baseSection; // toneless base -> section holding it
    QSet<QString> nodeLabels;
    for (const PinyinNode &letter : pinyinTree()) {
        for (const PinyinNode &syllable : letter.children) {
            int s = sectionOf.value(syllable.text, -1);
            if (s < 0) {
                s = static_cast<int>(sections.size());
                sections.append({syllable.text, {}});
                sectionOf.insert(syllable.text, s);
            }
            for (const PinyinNode &toned : syllable.children) {
                sections[s].labels.append(toned.text);
                nodeLabels.insert(toned.text);
                const QString base = readings::split(toned.text).base;
                if (!base.isEmpty() && !baseSection.contains(base))
                    baseSection.insert(base, s);
            }
        }
    }

    // Readings the tree has no toned node for go into an extra group: first in
    // the section the tree names after that very form (lǐng, tián), else last
    // in the section of its toneless syllable.
    QHash<QString, QByteArray> groups;
    QHash<int, QStringList> extraFirst, extraLast;
    for (const CharacterFacts *c : chars) {
        for (const QString &r : c->readings) {
            if (!nodeLabels.contains(r)) {
                int s = sectionOf.value(r, -1);
                bool first = s >= 0;
                if (s < 0) {
                    const QString base = readings::split(r).base;
                    s = sectionOf.value(base, baseSection.value(base, -1));
                }
                if (s < 0)
                    continue;
                QStringList &extra = first ? extraFirst[s] : extraLast[s];
                if (!extra.contains(r))
                    extra.append(r);
            }
            QByteArray &g = groups[r];
            if (gbk::find(g, c->gbk) < 0)
                g += c->gbk;
        }
    }
    QByteArray out;
    for (int s = 0; s < sections.size(); ++s) {
        out += '[' + gbk::encode(sections[s].syllable) + ']';
        QStringList labels = extraFirst.value(s) + sections[s].labels + extraLast.value(s);
        QSet<QString> done;
        for (const QString &label : labels) {
            out += '(' + gbk::encode(label) + ')';
            if (!done.contains(label))
                out += groups.value(label);
            done.insert(label);
        }
    }
    // The reader closes a section at the next "[", so the last one needs one too.
    out += '[';
    return out;
}

RadicalListResult radicalList(const QList<const CharacterFacts *> &chars, const RadicalFiling &filing)
{
    const QStringList &labels = filing.labels();
    QHash<QString, int> lineOf;
    for (int i = 0; i < labels.size(); ++i)
        lineOf.insert(labels[i], i);
    // Per line: residual strokes -> characters by their rank in `chars`.
    std::vector<std::map<int, std::map<qsizetype, QByteArray>>> groups(labels.size());
    std::vector<int> lineBytes(labels.size(), static_cast<int>(kLineEnd.size())); // after "部]"
    std::vector<int> lineChars(labels.size());
    int walkChars = 1; // the LF that ends the first line
    for (int i = 0; i < labels.size(); ++i) {
        lineChars[i] = static_cast<int>(labels[i].size()) + 3 + 2; // "[" label "部]" ... CR LF
        if (i > 0)
            walkChars += lineChars[i];
    }
    // The radicals' own characters are taken first, so that no line goes
    // without its radical; then the characters in the order given, which is
    // also their order within a group.
    QList<qsizetype> order;
    for (qsizetype i = 0; i < chars.size(); ++i)
        if (chars[i]->ch == RadicalFiling::radicalCharacter(chars[i]->radicalLabel))
            order.append(i);
    for (qsizetype i = 0; i < chars.size(); ++i)
        if (chars[i]->ch != RadicalFiling::radicalCharacter(chars[i]->radicalLabel))
            order.append(i);
    // A character whose radical has no line stands on the line it is filed
    // under and, by its total strokes, on the 难检字 line, where a reader of
    // the older dictionaries looks for it (长), right after its own place so
    // that the bounds keep the commoner characters' second places too.  The
    // character window's radical field shows the first line, the one it is
    // filed under.
    const int hardLine = lineOf.value(RadicalFiling::hardToClassify(), -1);
    std::vector<std::pair<qsizetype, bool>> places; // rank, whether its second place
    for (const qsizetype rank : order) {
        places.push_back({rank, false});
        if (chars[rank]->alsoHardToClassify && hardLine >= 0)
            places.push_back({rank, true});
    }
    RadicalListResult result;
    for (const auto &[rank, again] : places) {
        const CharacterFacts *c = chars[rank];
        const int line = again ? hardLine : lineOf.value(c->radicalLabel, -1);
        if (line < 0)
            continue;
        const int residual = again ? c->strokes : c->residualStrokes;
        auto &lineGroups = groups[line];
        const bool newGroup = lineGroups.find(residual) == lineGroups.end();
        const int labelLength = newGroup ? 2 + static_cast<int>(QByteArray::number(residual).size()) : 0;
        const int addBytes = 2 + labelLength;
        const int addChars = 1 + labelLength;
        if (lineBytes[line] + addBytes > kRadicalLineBytes || (line > 0 && walkChars + addChars > kRadicalWalkChars)) {
            result.skipped += !again;
            continue;
        }
        lineGroups[residual].emplace(rank, c->gbk);
        lineBytes[line] += addBytes;
        lineChars[line] += addChars;
        if (line > 0)
            walkChars += addChars;
        result.listed += !again;
    }
    for (int i = 0; i < labels.size(); ++i) {
        result.text += '[' + gbk::encode(labels[i]) + gbk::encode(u"部") + ']';
        for (const auto &[residual, members] : groups[i]) {
            result.text += '(' + QByteArray::number(residual) + ')';
            for (const auto &[rank, gbk] : members)
                result.text += gbk;
        }
        result.text += kLineEnd;
    }
    return result;
}

QByteArray fitAnswer(const QString &word, const QStringList &answers)
{
    // Counts the word in UTF-16 units, not bytes. For 提高 the budget is 20 - 2 - 2 = 16: answers of
    // two characters bring the text to 4, 9 and 14 bytes with their spaces, and a fourth would
    // need 19.
    const int budget = kAnswerBudget - static_cast<int>(word.size()) - static_cast<int>(kLineEnd.size());
    QByteArray out;
    for (const QString &a : answers) {
        const QByteArray g = gbk::encode(a);
        if (g.contains('?') || g.contains('~'))
            continue;
        const qsizetype need = out.isEmpty() ? g.size() : out.size() + 1 + g.size();
        if (need > budget)
            continue; // a shorter word further on may still fit
        out = out.isEmpty() ? g : out + ' ' + g;
    }
    return out;
}

QByteArray relationList(const QList<Relation> &relations)
{
    QList<const Relation *> order;
    for (const Relation &r : relations)
        order.append(&r);
    std::stable_sort(order.begin(), order.end(),
        [](const Relation *a, const Relation *b) { return a->word.size() < b->word.size(); });
    QByteArray out;
    for (const Relation *r : order) {
        const QByteArray word = gbk::encode(r->word);
        if (word.isEmpty() || word.contains('?') || word.contains('~'))
            continue;
        const QByteArray answer = fitAnswer(r->word, r->answers);
        if (!answer.isEmpty())
            out += word + '~' + answer + kLineEnd;
    }
    return out;
}

namespace {
// Merges per word in order of first appearance.
class RelationCollector {
public:
    // Ignores empty words and a word paired with itself. synonymRelations relies on this, as it
    // pairs each group with itself.
    void add(const QString &word, const QString &answer)
    {
        if (word.isEmpty() || answer.isEmpty() || word == answer)
            return;
        int at = m_index.value(word, -1);
        if (at < 0) {
            at = static_cast<int>(m_list.size());
            m_index.insert(word, at);
            m_list.append({word, {}});
        }
        if (!m_list[at].answers.contains(answer))
            m_list[at].answers.append(answer);
    }
    // Moves the list out and leaves the index behind, so it must be the last call on a collector.
    QList<Relation> take() { return std::move(m_list); }

private:
    QHash<QString, int> m_index;
    QList<Relation> m_list;
};
} // namespace

// A group of three different words gives each two answers, in group order. A word in several
// groups collects from earlier groups first, which matters because fitAnswer fills from the front.
QList<Relation> synonymRelations(const QList<QStringList> &groups)
{
    RelationCollector c;
    for (const QStringList &g : groups)
        for (const QString &w : g)
            for (const QString &other : g)
                c.add(w, other);
    return c.take();
}

QList<Relation> antonymRelations(const QList<std::pair<QString, QString>> &pairs)
{
    RelationCollector c;
    // Given directions go in before the reverse ones, so they get the room first: with 冷——热 and
    // 热——凉, 热 answers 凉 and then 冷.
    for (const auto &[w, a] : pairs)
        c.add(w, a);
    // Antonymy goes both ways: 冷——热 also answers 热.
    for (const auto &[w, a] : pairs)
        c.add(a, w);
    return c.take();
}

} // namespace mirulan::data::lists
