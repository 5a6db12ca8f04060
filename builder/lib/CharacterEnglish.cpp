/*
 * Turns CC-CEDICT entries into lines of English for single characters, built once in the
 * constructor and only looked up afterwards. Glosses are cleaned by plainGloss and gathered by
 * addGlosses under character and reading, then joined into one line per reading. Readings and
 * glosses keep the order in which the entries first bring them.
 */
#include "CharacterEnglish.h"

#include "Gbk.h"
#include "Readings.h"

#include <QRegularExpression>

namespace mirulan::data {

namespace {
// "see 疙瘩|疙瘩[ge1 da5]" -> "see 疙瘩 gēda", "(Taiwan pr. [zhang3])" ->
// "(Taiwan pr. zhǎng)": the traditional twin goes, a reading is marked as
// the entry marks its own.
QString plainGloss(QString gloss)
{
    static const QRegularExpression twin(QStringLiteral("\\|\\p{Han}+"));
    // Every syllable must end in a tone digit 1 to 5, so other bracketed text stays as it is; the
    // colon admits spellings such as lu:4.
    static const QRegularExpression numbered(QStringLiteral("\\s?\\[([A-Za-z:]+[1-5](?: [A-Za-z:]+[1-5])*)\\]"));
    gloss.remove(twin);
    QString marked;
    qsizetype from = 0;
    for (auto it = numbered.globalMatch(gloss); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        marked += QStringView(gloss).mid(from, m.capturedStart() - from);
        QString syllables;
        for (const QString &syllable : m.captured(1).split(u' ')) {
            const QString one = readings::fromNumbered(syllable);
            syllables += one.isEmpty() ? syllable : one;
        }
        // The match takes in a space before the bracket, so it is put back here; after a Han
        // character one is added even where there was none.
        const bool afterHan = m.capturedStart() > 0 && gloss.at(m.capturedStart() - 1).script() == QChar::Script_Han;
        marked += (afterHan || m.captured().startsWith(u' ') ? QStringLiteral(" ") : QString()) + syllables;
        from = m.capturedEnd();
    }
    marked += QStringView(gloss).mid(from);
    gloss = marked;
    // The window shows GBK: a letter it lacks loses its accent (é -> e).
    const auto inGbk = [](QChar c) { return c.unicode() < 0x80 || gbk::decode(gbk::encode(QStringView(&c, 1))) == c; };
    QString out;
    for (const QChar c : gloss.trimmed()) {
        if (inGbk(c)) {
            out.append(c);
            continue;
        }
        // Splits the character into base and accents and keeps the base, so ö becomes o; one with
        // no part in GBK is dropped.
        for (const QChar d : QString(c).normalized(QString::NormalizationForm_D))
            if (d.category() != QChar::Mark_NonSpacing && inGbk(d))
                out.append(d);
    }
    return out;
}

using ReadingGlosses = QList<std::pair<QString, QStringList>>; // reading -> glosses, in order

void addGlosses(ReadingGlosses &readingsOf, const QString &reading, const QStringList &glosses)
{
    auto at = std::find_if(readingsOf.begin(), readingsOf.end(), [&](const auto &r) { return r.first == reading; });
    if (at == readingsOf.end()) {
        readingsOf.append({reading, {}});
        // The append may move the elements, so the iterator is taken anew.
        at = readingsOf.end() - 1;
    }
    // Duplicates are judged after cleaning, so glosses that differ only in what plainGloss removes
    // are kept once.
    for (const QString &g : glosses)
        if (const QString plain = plainGloss(g); !plain.isEmpty() && !at->second.contains(plain))
            at->second.append(plain);
}
} // namespace

CharacterEnglish::CharacterEnglish(const QList<CedictEntry> &cedict)
{
    QHash<QString, ReadingGlosses> byCharacter;
    // A character outside the BMP takes two UTF-16 units.
    const auto isCharacter
        = [](const QString &w) { return w.size() == 1 || (w.size() == 2 && w.at(0).isHighSurrogate()); };
    for (const CedictEntry &e : cedict) {
        const QString reading = readings::fromNumbered(e.reading);
        if (reading.isEmpty())
            continue;
        // A traditional headword is the character's too (瞭 liǎo, whose
        // simplified form is 了).
        for (const QString &head : {e.word, e.traditional}) {
            // Where both forms are the same, the second pass adds nothing, as addGlosses skips
            // glosses already held.
            if (isCharacter(head))
                addGlosses(byCharacter[head], reading, e.glosses);
        }
    }

    for (auto it = byCharacter.cbegin(); it != byCharacter.cend(); ++it) {
        QStringList lines;
        for (const auto &[reading, glosses] : it.value())
            if (!glosses.isEmpty())
                lines.append(reading + QStringLiteral(": ") + glosses.join(QStringLiteral("; ")));
        if (!lines.isEmpty())
            m_lines.insert(it.key(), lines);
    }
}

QStringList CharacterEnglish::linesFor(const QString &ch) const
{
    return m_lines.value(ch);
}

} // namespace mirulan::data
