#include "HeadwordNote.h"

#include "Readings.h"

#include <QRegularExpression>

namespace mirulan::data {

namespace {
// The word list writes readings and dates in full-width letters, digits,
// dashes and spaces; its Chinese punctuation stays.
QString halfWidth(QString text)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0xFF10 && u <= 0xFF19) || (u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A) || u == 0xFF0D)
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000)
            c = QLatin1Char(' ');
    }
    return text;
}
} // namespace

HeadwordNote splitHeadwordNote(const QString &headword, const CharacterReadings &readingsOf)
{
    HeadwordNote whole{headword, {}, {}};
    // The word may be a saying of two halves (为渊驱鱼，为丛驱雀).
    static const QRegularExpression shape(QStringLiteral("^(\\p{Han}[\\p{Han}，﹐]*)\\s*[(（]([^()（）]+)[)）]$"));
    const QRegularExpressionMatch m = shape.match(headword);
    if (!m.hasMatch())
        return whole;
    HeadwordNote note{m.captured(1), {}, {}};
    QStringList chars;
    for (const char32_t cp : note.word.toUcs4())
        chars.append(QString::fromUcs4(&cp, 1));
    const QString inner = halfWidth(m.captured(2)).trimmed();

    static const QRegularExpression digit(QStringLiteral("\\d"));
    if (inner.contains(digit)) {
        // Dates as dictionaries write them: （1897—1968）, （1936—）, （？—192）.
        static const QRegularExpression dash(QStringLiteral("\\s*[-—~～]\\s*"));
        QString dates = inner;
        dates.replace(dash, QStringLiteral("—"));
        dates.replace(QLatin1Char('?'), QStringLiteral("？"));
        note.firstLine = QStringLiteral("（") + dates.trimmed() + QStringLiteral("）");
        return note;
    }
    static const QRegularExpression latin(QStringLiteral("\\p{Latin}"));
    if (!inner.contains(latin))
        return whole; // part of a title or a name: 念奴娇(大江东去), 联共(布)

    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    if (inner.contains(han)) {
        // "为wèi", "阿ē，倒dào": the characters named, each with its reading
        // wherever it stands in the word.
        static const QRegularExpression named(QStringLiteral("(\\p{Han})\\s*(\\p{Latin}+)"));
        for (auto it = named.globalMatch(inner); it.hasNext();) {
            const QRegularExpressionMatch n = it.next();
            const QString syllable = readings::normalizeMarked(n.captured(2));
            if (!chars.contains(n.captured(1)) || syllable.isEmpty())
                return whole;
            for (qsizetype at = 0; at < chars.size(); ++at)
                if (chars[at] == n.captured(1))
                    note.readings.insert(at, syllable);
        }
        return note.readings.isEmpty() ? whole : note;
    }
    // "zhòng-": the first character's reading, "-hèng": the last one's.
    const bool first = inner.endsWith(QLatin1Char('-')), last = inner.startsWith(QLatin1Char('-'));
    if (first != last) {
        QString syllable = inner;
        syllable.remove(QLatin1Char('-'));
        syllable = readings::normalizeMarked(syllable);
        if (syllable.isEmpty())
            return whole;
        note.readings.insert(first ? 0 : chars.size() - 1, syllable);
        return note;
    }
    // "zhēngzhá", "mò qí": the whole word's reading; else the name in Latin letters.
    QStringList syllables = syllabify(note.word, inner, readingsOf);
    // A reading the character tables lack, written with tone marks, is
    // still a reading (燥子 sàozi); a name has none.
    static const QRegularExpression toneMark(QStringLiteral("[āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜ]"));
    if (syllables.isEmpty() && inner.contains(toneMark))
        syllables = syllabify(note.word, inner, [](const QString &) { return QStringList(); });
    for (qsizetype i = 0; i < syllables.size(); ++i)
        note.readings.insert(i, syllables[i]);
    if (syllables.isEmpty())
        note.firstLine = QStringLiteral("（") + inner + QStringLiteral("）");
    return note;
}

} // namespace mirulan::data
