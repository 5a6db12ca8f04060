/*
 * Reads hand-kept explanations from tab-separated UTF-8 text and lays out an explanation for
 * display. parseOwnExplanations takes the text line by line; problemOf both checks a line's fields
 * and fills the entry from them, so an entry is complete only when it returns an empty string. The
 * first problem ends the parse with an AppError naming file and line, and no partial list comes
 * back. ownExplanationText works later, on one parsed entry.
 */
#include "OwnExplanations.h"

#include "AppError.h"
#include "Readings.h"

#include <QRegularExpression>
#include <QSet>

namespace mirulan::data {

namespace {
bool isHan(char32_t c)
{
    // The extensions beyond the BMP hold characters of the 2013 standard list (𬉼).
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0x20000 && c <= 0x323AF) || c == U'〇';
}

// What is wrong with one entry, or empty.
QString problemOf(const QStringList &fields, OwnExplanation &entry)
{
    // Must come first, since the fields are indexed below.
    if (fields.size() != 4)
        return QStringLiteral("%1 fields, expected 4 (word, reading, explanation, English) separated by tabs")
            .arg(fields.size());
    entry.word = fields[0].trimmed();
    // Code points, not UTF-16 units: 𬉼 takes two units but needs one syllable.
    const QList<uint> characters = entry.word.toUcs4();
    if (characters.isEmpty() || !std::all_of(characters.cbegin(), characters.cend(), isHan))
        return QStringLiteral("the word \"%1\" is not Chinese characters alone").arg(entry.word);
    const QStringList syllables = fields[1].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (syllables.size() != characters.size())
        return QStringLiteral("the reading \"%1\" has %2 syllables for %3 characters")
            .arg(fields[1])
            .arg(syllables.size())
            .arg(characters.size());
    for (qsizetype i = 0; i < syllables.size(); ++i) {
        // The r of 儿 skips the syllable check and keeps its own place, so 玩儿 is written "wán r",
        // two for two.
        if (characters[i] == U'儿' && syllables[i] == QLatin1String("r")) {
            entry.reading.append(syllables[i]);
            continue;
        }
        const QString marked = readings::normalizeMarked(syllables[i]);
        if (marked.isEmpty() || !readings::isSyllable(readings::split(marked).base))
            return QStringLiteral("\"%1\" is no pinyin syllable").arg(syllables[i]);
        entry.reading.append(marked);
    }
    entry.explanation = fields[2].trimmed();
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    if (!entry.explanation.contains(han))
        return QStringLiteral("the explanation is empty or not Chinese");
    // A mark of use for every sense (〈书〉 literary, 〈方〉 dialect) may come first.
    static const QRegularExpression firstSense(QStringLiteral("^(〈[^〉]+〉)?[①-⑳]"));
    // A lone sense needs no number; ② shows there are several, so "〈书〉①…②…" passes and "…②…" does
    // not.
    if (entry.explanation.contains(u'②') && !firstSense.match(entry.explanation).hasMatch())
        return QStringLiteral("several senses, but the explanation does not begin with ①");
    entry.english = fields[3].trimmed();
    if (entry.english.isEmpty())
        return QStringLiteral("no English gloss it was checked against");
    return {};
}
} // namespace

QList<OwnExplanation> parseOwnExplanations(const QByteArray &text, const QString &fileName, OwnEntries entries)
{
    QList<OwnExplanation> out;
    QSet<QString> seen;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]).remove(u'\r');
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        OwnExplanation entry;
        // Counts from 1 and includes skipped blank and # lines, so the message gives the line's
        // place in the file.
        entry.line = int(i + 1);
        QString problem = problemOf(line.split(QLatin1Char('\t')), entry);
        // With OnePerReading, 长 may stand once as cháng and once as zhǎng; otherwise the second is
        // a duplicate.
        const QString key = entries == OwnEntries::OnePerReading ? entry.word + entry.reading.join(u' ') : entry.word;
        if (problem.isEmpty() && seen.contains(key))
            problem = QStringLiteral("\"%1\" is explained twice").arg(entry.word);
        if (!problem.isEmpty())
            throw AppError(QStringLiteral("%1 line %2: %3").arg(fileName).arg(entry.line).arg(problem));
        seen.insert(key);
        out.append(entry);
    }
    return out;
}

QString ownExplanationText(const OwnExplanation &entry)
{
    // A sense number or an example after other text opens a line.
    static const QRegularExpression breaks(QStringLiteral("\\s*(?=[②-⑳]|例：)"));
    QString text = entry.explanation;
    // The lookahead leaves the mark in place, and ① is not in its range: "〈书〉①甲。②乙。例：丙" becomes
    // three lines, the first still opening with 〈书〉①.
    text.replace(breaks, QStringLiteral("\r\n"));
    // Drops the break put before a text that itself begins with 例：.
    return text.trimmed();
}

} // namespace mirulan::data
