#include "DictionaryContent.h"

#include "DamagedText.h"
#include "ReadingCorrections.h"
#include "ReadingCoverage.h"

#include "Readings.h"
#include "TextCleanup.h"
#include "ZiText.h"

#include <QHash>
#include <algorithm>
#include <QRegularExpression>

namespace mirulan::data {

QStringList traditionalForms(const QString &ch, const UnihanCharacter &u)
{
    QStringList forms = u.traditionalVariants;
    forms.removeAll(ch);
    return forms;
}

namespace {
constexpr int kRelatedWords = 12;

QStringList singleSyllables(const QStringList &list)
{
    QStringList out;
    for (const QString &r : list)
        if (readings::split(r).tone)
            out.append(r);
    return out;
}
} // namespace

namespace {
constexpr int kWordsOfAReading = 6;

// The source's questions written full-width, as Chinese text has them
// (是: "是…还是…?"); a "?" for a lost character is left for what shows it.
QString withQuestionsFullWidth(const QString &text)
{
    if (!text.contains(u'?'))
        return text;
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString &line : lines)
        if (line.contains(u'?') && damaged::lostCharacters(line).isEmpty())
            line.replace(u'?', u'？');
    return lines.join(QStringLiteral("\r\n"));
}

// The entry with the project's own explanation where no source explains the
// character in Chinese; an own entry no longer needed, or whose reading the
// entry does not list, is noted for review and left out.
QString withOwnCharacterExplanation(const QString &ch, const QString &text, const CharacterSupplements &supplements)
{
    if (!supplements.ownCharacters)
        return text;
    const auto own = supplements.ownCharacters->constFind(ch);
    if (own == supplements.ownCharacters->constEnd())
        return text;
    const bool explained = entryExplainsInChinese(text);
    const QStringList listed = entryHeaderReadings(text);
    QString out = text;
    bool used = false;
    // The blocks in the header's order of readings.
    QList<OwnExplanation> entries = *own;
    std::stable_sort(entries.begin(), entries.end(), [&listed](const OwnExplanation &a, const OwnExplanation &b) {
        return listed.indexOf(a.reading.first()) < listed.indexOf(b.reading.first());
    });
    for (const OwnExplanation &e : entries) {
        QString note;
        if (explained)
            note = QStringLiteral("a source now explains it in Chinese");
        else if (!listed.contains(e.reading.first()))
            note = QStringLiteral("the entry does not list the reading %1").arg(e.reading.first());
        if (!note.isEmpty()) {
            if (supplements.ownNotes)
                supplements.ownNotes->append(QStringLiteral("%1\tline %2: %3").arg(ch).arg(e.line).arg(note));
            continue;
        }
        out = withOwnExplanation(out, e.reading.first(), ownExplanationText(e));
        used = true;
    }
    if (used && supplements.ownUsed)
        ++*supplements.ownUsed;
    return out;
}
} // namespace

QList<TextRow> ziRows(const CharacterTable &table, const XinhuaSource *xinhua,
    const std::map<char32_t, UnihanCharacter> &unihan, const CharacterSupplements &supplements)
{
    QList<TextRow> rows;
    QHash<QString, int> rowOf;
    if (xinhua) {
        // The words of each character's detailed dictionary, in its order.
        QHash<QString, QStringList> related;
        for (const MoreWord &w : xinhua->moreWords) {
            QStringList &list = related[w.word.left(1)];
            if (list.size() < kRelatedWords && !list.contains(w.word))
                list.append(w.word);
        }
        for (const XinhuaCharacter &x : xinhua->characters) {
            const CharacterFacts *facts = table.find(x.ch);
            ZiParsed parsed = parseCharacterExplanation(x.ch, x.explanation);
            CharacterSenses senses = x.senses;
            correctReadings(x.ch, readingCorrections(), senses, parsed);
            // The entry's own readings, the character's main reading first: the
            // header agrees with the pinyin table.  A reading no other source
            // knows for the character is a slip of the source (饱 bā): its
            // block goes under the main reading.
            QStringList readings;
            if (facts && !facts->readings.isEmpty()) {
                const QString main = facts->readings.first();
                readings.append(main);
                const QStringList &known = facts->confirmed.isEmpty() ? facts->readings : facts->confirmed;
                for (const QString &r : facts->readings)
                    if (parsed.readings.contains(r) && known.contains(r) && !readings.contains(r))
                        readings.append(r);
                for (ZiReadingBlock &b : parsed.blocks)
                    if (!b.reading.isEmpty() && !known.contains(b.reading))
                        b.reading = main;
            } else {
                readings = parsed.readings;
            }
            // The traditional forms are Unihan's: the source's own field is
            // wrong for a good third of the characters that have one.
            const auto u = unihan.find(singleCodePoint(x.ch));
            const QStringList traditional = u != unihan.end() ? traditionalForms(x.ch, u->second) : QStringList();
            const QStringList relatedHere = rowOf.contains(x.ch) ? QStringList() : related.value(x.ch);
            // The structured entry, where the source has one, with every
            // reading of the current standard.
            const QStringList english
                = supplements.english && !rowOf.contains(x.ch) ? supplements.english->linesFor(x.ch) : QStringList();
            QString text;
            QStringList header;
            QHash<QString, QStringList> wordsOf;
            if (facts && !facts->standard.isEmpty()) {
                const QStringList entry = senses.readings() + parsed.readings;
                // Readings in current use: the modern dictionaries' (the 2013
                // standard's, 现代汉语词典's) and today's texts'; the historical
                // ones (北 bèi, 他 tuó) only 汉语大字典 gives stay out of the header.
                const QStringList current = u != unihan.end() ? u->second.currentReadings() : QStringList();
                header = headerReadings(facts->standard, entry, facts->confirmed, current);
                if (supplements.words)
                    for (const QString &r : header)
                        wordsOf.insert(r, supplements.words->words(x.ch, r, kWordsOfAReading));
                text = layoutStructuredCharacter(
                    x.ch, header, senses, parsed, traditional, relatedHere, english, wordsOf, facts->standard);
            }
            if (text.isEmpty()) {
                // The flattened entry names the standard's readings too (瞭
                // liǎo); one without a block of its own shows its words.
                for (const QString &r : header) {
                    if (readings.contains(r))
                        continue;
                    readings.append(r);
                    if (const QStringList block = wordsBlock(wordsOf.value(r)); !block.isEmpty())
                        parsed.blocks.append({r, block});
                }
                for (ZiReadingBlock &b : parsed.blocks)
                    if (!b.reading.isEmpty())
                        b.lines = renumbered(b.lines);
                text = layoutCharacter(x.ch, readings, parsed, traditional, relatedHere, english);
            }
            if (!entryExplains(text) && u != unihan.end() && !u->second.definition.isEmpty())
                text += QStringLiteral("【英文释义】") + u->second.definition;
            text = withQuestionsFullWidth(text);
            text = withOwnCharacterExplanation(x.ch, text, supplements);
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
        if (rowOf.contains(facts.ch))
            continue;
        const auto u = unihan.find(cp);
        // Outside GBK only the standard list's characters.
        if (u == unihan.end() || (facts.gbk.isEmpty() && u->second.standardNumber == 0))
            continue;
        // English where no Chinese explanation exists: CC-CEDICT's lines
        // (铝 aluminum), else Unihan's gloss of the character or, for a
        // simplified form Unihan leaves without one, of its traditional form.
        const QStringList english = supplements.english ? supplements.english->linesFor(facts.ch) : QStringList();
        QString definition = u->second.definition;
        for (const QString &t : u->second.traditionalVariants) {
            if (!definition.isEmpty())
                break;
            if (const auto tu = unihan.find(singleCodePoint(t)); t != facts.ch && tu != unihan.end())
                definition = tu->second.definition;
        }
        rows.append({facts.ch,
            withOwnCharacterExplanation(facts.ch,
                layoutUnihanCharacter(facts.ch, singleSyllables(facts.readings),
                    english.isEmpty() ? definition : QString(), u->second.simplifiedVariant,
                    traditionalForms(facts.ch, u->second), english),
                supplements)});
    }
    return rows;
}

namespace {
bool hasSectionBesides(const QString &ziText, const QStringList &notExplaining)
{
    const QStringList sections = ziText.split(QStringLiteral("【"));
    for (qsizetype i = 1; i < sections.size(); ++i) {
        const qsizetype close = sections[i].indexOf(QStringLiteral("】"));
        if (close < 0)
            continue;
        if (!notExplaining.contains(sections[i].left(close)) && !sections[i].mid(close + 1).trimmed().isEmpty())
            return true;
    }
    return false;
}
} // namespace

bool entryExplains(const QString &ziText)
{
    static const QStringList notExplaining{
        QStringLiteral("拼音"), QStringLiteral("繁体"), QStringLiteral("字形"), QStringLiteral("相关词语")};
    return hasSectionBesides(ziText, notExplaining);
}

bool entryExplainsInChinese(const QString &ziText)
{
    static const QStringList notExplaining{QStringLiteral("拼音"), QStringLiteral("繁体"), QStringLiteral("字形"),
        QStringLiteral("相关词语"), QStringLiteral("英文"), QStringLiteral("英文释义")};
    return hasSectionBesides(ziText, notExplaining);
}

namespace {
// Tests single UTF-16 units: surrogates fall outside the range, so characters beyond the BMP do
// not count. 〇 is U+3007, below the range, and needs its own test.
bool isHanChar(QChar c)
{
    return (c >= QChar(0x3400) && c <= QChar(0x9FFF)) || c == u'〇';
}

QString hanOnly(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (isHanChar(c))
            out.append(c);
    return out;
}

// A run of marks counts as one gap, and a mark at either end adds nothing: "yī xīn，yī yì" gives
// four syllables.
QStringList syllablesOf(const QString &pinyin)
{
    static const QRegularExpression gaps(QStringLiteral("[\\s，,、；;。！!？?：:·]+"));
    return pinyin.split(gaps, Qt::SkipEmptyParts);
}

// Whether every character of word can be read as the syllable at its place.
bool readsAs(const QString &word, const QStringList &syllables, const IdiomChecks &checks)
{
    if (word.size() != syllables.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        // Only the bases are compared, so a differing tone does not rule a word out.
        const QString base = readings::split(readings::normalizeMarked(syllables[i])).base;
        bool fits = false;
        // readingsOf is called without a test, so it must be set whenever checks are passed. A
        // character for which it returns no reading fails the word.
        for (const QString &r : checks.readingsOf(word.mid(i, 1)))
            fits = fits || readings::split(r).base == base;
        if (!fits)
            return false;
    }
    return true;
}

// The known word that a name stands for after the scrape merged some of its
// characters into one ("沧横流" for 沧海横流): as many characters as the
// pinyin has syllables, read as the pinyin, keeping all but one of the name's.
QString repairedName(const QString &name, const QStringList &syllables, const IdiomChecks &checks,
    const QHash<qsizetype, QStringList> &byLength)
{
    const QString han = hanOnly(name);
    QStringList found;
    for (const QString &w : byLength.value(syllables.size())) {
        int kept = 0;
        for (const QChar c : han)
            kept += w.contains(c);
        if (kept + 1 < han.size() || !readsAs(w, syllables, checks) || found.contains(w))
            continue;
        found.append(w);
    }
    return found.size() == 1 ? found.first() : QString();
}
} // namespace

QList<IdiomRow> cyRows(const QList<IdiomEntry> &idioms, const IdiomChecks *checks, IdiomStats *stats)
{
    IdiomStats local;
    IdiomStats &st = stats ? *stats : local;
    QHash<qsizetype, QStringList> byLength, othersByLength;
    if (checks) {
        for (const QString &w : checks->knownWords)
            if (w == hanOnly(w))
                byLength[w.size()].append(w);
        for (const QString &w : checks->otherNames)
            if (w == hanOnly(w))
                othersByLength[w.size()].append(w);
    }
    QList<IdiomRow> rows;
    QHash<QString, int> seen;
    for (const IdiomEntry &i : idioms) {
        QString name = i.word.trimmed();
        if (name.isEmpty() || seen.contains(name))
            continue;
        QString py = i.pinyin.trimmed();
        py.replace(QChar(0x0261), QLatin1Char('g'));
        const QStringList syllables = syllablesOf(py);
        const qsizetype characters = hanOnly(name).size();
        if (checks) {
            ++st.pinyinChecked;
            if (syllables.size() == characters) {
                ++st.pinyinAgreeing;
            } else if (syllables.size() > characters && name == hanOnly(name)) {
                QString repaired = repairedName(name, syllables, *checks, byLength);
                if (repaired.isEmpty())
                    repaired = repairedName(name, syllables, *checks, othersByLength);
                st.disagreements.append(QStringLiteral("idiom name\t%1\t%2\t%3")
                                            .arg(name, py, repaired.isEmpty() ? QStringLiteral("dropped") : repaired));
                if (repaired.isEmpty()) {
                    ++st.namesDropped;
                    continue;
                }
                ++st.namesRepaired;
                name = repaired;
                if (seen.contains(name))
                    continue;
            } else {
                const QStringList reading = checks->wordReadings.value(hanOnly(name));
                st.disagreements.append(
                    QStringLiteral("idiom pinyin\t%1\t%2\t%3").arg(name, py, reading.join(QLatin1Char(' '))));
                if (!reading.isEmpty() && name == hanOnly(name)) {
                    py = reading.join(QLatin1Char(' '));
                    ++st.pinyinRebuilt;
                }
            }
        }
        seen.insert(name, 1);
        auto text = [&st](const QString &field) {
            if (cleanup::isPlaceholder(field)) {
                ++st.placeholders;
                return QString();
            }
            return cleanup::lines(cleanup::quotes(field));
        };
        rows.append({name, py, cleanup::lines(cleanup::quotes(i.explanation)), text(i.derivation), text(i.example)});
    }
    return rows;
}

namespace {
// Where a bracket opened in text is still open at its end, or -1.
qsizetype openBracket(const QString &text)
{
    // Remembers the outermost bracket still open. A closing one without a partner is ignored, and
    // full and half width forms may pair: "a（b）c（d" gives 5, "a（b）c" gives -1.
    qsizetype open = -1;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'（' || text[i] == u'(') {
            if (depth++ == 0)
                open = i;
        } else if ((text[i] == u'）' || text[i] == u')') && depth > 0) {
            --depth;
        }
    }
    return depth > 0 ? open : -1;
}
} // namespace

QStringList xhyRows(const QList<SayingEntry> &sayings, SayingStats *stats)
{
    SayingStats local;
    SayingStats &st = stats ? *stats : local;
    QStringList rows;
    for (const SayingEntry &s : sayings) {
        const QString riddle = cleanup::quotes(s.riddle.trimmed());
        QString answer = cleanup::quotes(s.answer.trimmed());
        // The scrape split these at a tone-marked letter inside a pinyin
        // gloss ("撵（ni" + "n追赶）西北风"): the real second part is lost.
        if (openBracket(riddle) >= 0) {
            ++st.splitInBrackets;
            continue;
        }
        // Cutting keeps the text before the gloss: "风（fēng" becomes "风". An answer that begins
        // with the bracket becomes empty, counts as cut and gets no row.
        if (const qsizetype open = openBracket(answer); open >= 0) {
            answer = answer.left(open).trimmed();
            ++st.glossCut;
        }
        if (!riddle.isEmpty() && !answer.isEmpty())
            rows.append(riddle + QStringLiteral("——") + answer);
    }
    return rows;
}

} // namespace mirulan::data
