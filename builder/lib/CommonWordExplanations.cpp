/*
 * Sorts the entries of a frequency list by how ci explains them and words the result. The
 * measuring pass asks isDictionaryWord about each entry, then counts it under one outcome:
 * skipped, no row, English only or Chinese. The filled struct goes to the printer for the report
 * and to the line builder for the disagreement file; both only read it, so either may run first.
 */
#include "CommonWordExplanations.h"

namespace mirulan::data {

namespace {
// A whole of 0 gives "n/a" instead of a division by zero; 1 of 3 gives "33.33 %".
QString percentOf(int part, int whole)
{
    return whole ? QString::number(100.0 * part / whole, 'f', 2) + QStringLiteral(" %") : QStringLiteral("n/a");
}
} // namespace

bool isDictionaryWord(const FrequencyWord &entry, bool inWordSources)
{
    // jieba tags numerals and numeral phrases "m" or "mq", persons' names
    // "nr", "nrt" (transliterated) and "nrfg".
    static const QSet<QString> phraseOrName{
        QStringLiteral("m"), QStringLiteral("mq"), QStringLiteral("nr"), QStringLiteral("nrt"), QStringLiteral("nrfg")};
    return inWordSources || !phraseOrName.contains(entry.tag);
}

CommonWordExplanations measureCommonWordExplanations(
    const QList<FrequencyWord> &commonest, const QSet<QString> &ciKeys, const QSet<QString> &englishOnly)
{
    CommonWordExplanations m;
    for (const FrequencyWord &e : commonest) {
        // The ci keys stand for the word sources here, so a skipped entry is never one that ci
        // has.
        const bool inCi = ciKeys.contains(e.word);
        if (!isDictionaryWord(e, inCi)) {
            ++m.skipped;
            if (m.skippedExamples.size() < 20)
                m.skippedExamples.append(e.word);
            continue;
        }
        ++m.words;
        if (!inCi) {
            ++m.noRow;
            m.noRowWords.append(e.word);
        } else if (englishOnly.contains(e.word)) {
            ++m.englishOnly;
            m.englishOnlyWords.append(e.word);
        } else {
            // Chinese is concluded by elimination: a key of ci that englishOnly does not hold.
            ++m.chinese;
        }
    }
    return m;
}

void printCommonWordExplanations(const CommonWordExplanations &m, int listSize, QTextStream &out)
{
    // Words without a row stay out of the percentage's base: 90 Chinese and 10 English only give
    // 90.00 %, however large noRow is.
    const int inCi = m.chinese + m.englishOnly;
    out << "report: explanations of the commonest " << listSize << " words of 2-4 characters (" << m.skipped
        << " numeral phrases and persons' names no word source has left aside, such as "
        << m.skippedExamples.mid(0, 10).join(QLatin1Char(' ')) << "): of " << m.words << " words, " << inCi
        << " in ci, " << m.chinese << " (" << percentOf(m.chinese, inCi) << ") with a Chinese explanation, "
        << m.englishOnly << " English only";
    if (!m.englishOnlyWords.isEmpty())
        out << " (" << m.englishOnlyWords.mid(0, 30).join(QLatin1Char(' ')) << ")";
    out << ", " << m.noRow << " without a row: " << m.noRowWords.mid(0, 30).join(QLatin1Char(' ')) << "\n";
}

QStringList commonWordExplanationLines(const CommonWordExplanations &m)
{
    QStringList lines;
    for (const QString &w : m.englishOnlyWords)
        lines.append(QStringLiteral("common word with English only\t") + w);
    return lines;
}

} // namespace mirulan::data
