#include "WordMerge.h"

#include "DamagedText.h"
#include "Gbk.h"
#include "HeadwordNote.h"
#include "OwnExplanations.h"
#include "Readings.h"
#include "TextCleanup.h"
#include "WordReadingChoice.h"

#include <QRegularExpression>
#include <QSet>

namespace mirulan::data {

namespace {
// Splits by whole characters, so that a surrogate pair counts as one and the size can be compared
// with a number of syllables.
QStringList characters(const QString &word)
{
    QStringList out;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const qsizetype n = word[i].isHighSurrogate() && i + 1 < word.size() ? 2 : 1;
        out.append(word.mid(i, n));
        i += n - 1;
    }
    return out;
}

// Keeps out single characters and words with Latin letters, digits or punctuation. Surrogates are
// accepted without looking at which character they form.
bool isHanWord(const QString &word)
{
    if (word.size() < 2)
        return false;
    for (const QChar c : word)
        if (!((c >= QChar(0x3400) && c <= QChar(0x9FFF)) || c == u'〇' || c.isSurrogate()))
            return false;
    return true;
}

QString circled(int n)
{
    if (n >= 1 && n <= 20)
        return QChar(char16_t(0x2460 + n - 1));
    return QStringLiteral("(%1)").arg(n);
}

const QString kErhuaCharacter = QStringLiteral("儿");
const QString kErhuaSyllable = QStringLiteral("r");

// "dà jiā" or "yī diǎn ér" as pinyin-pro and the idiom table write it, one syllable per
// character; empty when it is not.
QStringList spacedSyllables(const QString &word, const QString &reading)
{
    QStringList out;
    for (const QString &s : reading.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString m = readings::normalizeMarked(s);
        if (m.isEmpty())
            return {};
        out.append(m);
    }
    return out.size() == characters(word).size() ? out : QStringList();
}
} // namespace

namespace {
// English as the GBK pane can show it: a letter GBK lacks loses its accent
// (Gödel -> Godel) rather than turning into "?".
QString inGbk(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x80 || gbk::decode(gbk::encode(QStringView(&c, 1))) == c) {
            out.append(c);
            continue;
        }
        for (const QChar d : QString(c).normalized(QString::NormalizationForm_D))
            if (d.unicode() < 0x80
                || (d.category() != QChar::Mark_NonSpacing && gbk::decode(gbk::encode(QStringView(&d, 1))) == d))
                out.append(d);
    }
    return out;
}
} // namespace

QStringList syllabify(const QString &word, const QString &reading, const CharacterReadings &readingsOf)
{
    const QStringList chars = characters(word);
    QString s = reading.toLower().normalized(QString::NormalizationForm_C);
    s.replace(QChar(0x0261), QLatin1Char('g'));
    static const QString gaps = QStringLiteral(" '’·－-/　");
    s.removeIf([](QChar c) { return gaps.contains(c); });
    // For every character, the toneless forms it may take.
    QList<QSet<QString>> bases;
    for (const QString &c : chars) {
        QSet<QString> b;
        for (const QString &r : readingsOf(c))
            b.insert(readings::split(r).base);
        bases.append(b);
    }
    // Depth-first over the split points, one syllable per character; failed
    // (character, offset) pairs are remembered, so it stays linear in practice.
    QSet<qint64> failed;
    QStringList out;
    std::function<bool(qsizetype, qsizetype)> walk = [&](qsizetype ci, qsizetype at) -> bool {
        if (ci == chars.size())
            return at == s.size();
        const qint64 key = (qint64(ci) << 32) | at;
        if (failed.contains(key))
            return false;
        for (qsizetype len = qMin<qsizetype>(6, s.size() - at); len >= 1; --len) {
            const QString syllable = s.mid(at, len);
            const readings::Parts p = readings::split(syllable);
            // The 儿 of an erhua word is written as an r on the syllable before it (nǎr).
            const bool erhua = chars[ci] == kErhuaCharacter && syllable == kErhuaSyllable;
            if (!p.tone && !erhua)
                continue;
            if (!erhua && !bases[ci].isEmpty() && !bases[ci].contains(p.base))
                continue;
            out.append(syllable);
            if (walk(ci + 1, at + len))
                return true;
            out.removeLast();
        }
        failed.insert(key);
        return false;
    };
    if (chars.isEmpty() || !walk(0, 0))
        return {};
    return out;
}

QStringList fromCedictReading(const QString &word, const QString &reading)
{
    const QStringList parts = reading.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList chars = characters(word);
    if (parts.size() != chars.size())
        return {};
    QStringList out;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString p = parts[i].toLower();
        // CC-CEDICT writes the 儿 of an erhua word "r5" (哪儿 na3 r5).
        if (chars[i] == kErhuaCharacter && p == QLatin1String("r5")) {
            out.append(kErhuaSyllable);
            continue;
        }
        const QString m = readings::fromNumbered(p);
        if (m.isEmpty())
            return {};
        out.append(m);
    }
    return out;
}

namespace {
// A line that is pinyin alone ("àoyùn，àoyùnhuì"): another word's reading.
bool isReadingOnly(const QString &line)
{
    static const QRegularExpression reading(QStringLiteral("^[a-zA-Zāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜüɡ，,'’·－ -]+$"));
    return reading.match(line).hasMatch();
}

// The examples that belong to the sense: a gloss in brackets among them
// ("[the olympic games] 奥林匹克运动会的简称") opens another word, which the
// harvest could not tell (its headword and reading lines are before it):
// from that word's first line on, nothing is this sense's.
QStringList ownExamples(const QStringList &examples, int *otherGlosses)
{
    QStringList own = examples;
    for (qsizetype i = 0; i < own.size(); ++i) {
        if (!own[i].trimmed().startsWith(u'['))
            continue;
        qsizetype from = i;
        if (from > 0 && isReadingOnly(own[from - 1]))
            --from;
        if (from > 0 && from < i && !own[from - 1].contains(QRegularExpression(QStringLiteral("[。；！？]"))))
            --from;
        if (otherGlosses)
            *otherGlosses += int(own.size() - from);
        own.resize(from);
        break;
    }
    return own;
}
} // namespace

QString moreSensesText(const QList<MoreSense> &senses, int *otherGlosses)
{
    QList<const MoreSense *> chinese;
    for (const MoreSense &s : senses)
        if (!cleanup::brokenEnds(s.chinese).isEmpty())
            chinese.append(&s);
    QStringList lines;
    int n = 0;
    for (const MoreSense *s : chinese) {
        QString line = cleanup::brokenEnds(cleanup::quotes(s->chinese));
        if (chinese.size() > 1)
            line.prepend(circled(++n));
        lines.append(line);
        QStringList examples;
        for (const QString &e : ownExamples(s->examples, otherGlosses)) {
            const QString kept = cleanup::brokenEnds(cleanup::quotes(e));
            if (!kept.isEmpty())
                examples.append(kept);
        }
        if (!examples.isEmpty())
            lines.append(QStringLiteral("例：") + examples.join(QStringLiteral("｜")));
    }
    return lines.join(QStringLiteral("\r\n"));
}

namespace {
// A reference can still point at a word whose row was left out for want of
// text: such references go too, and a row left without Chinese shows its
// English alone or is left out, until no reference points at nothing.
void dropReferencesToNoRow(MergedWords &merged, QList<int> &origins)
{
    MergeStats &st = merged.stats;
    for (bool changed = true; changed;) {
        changed = false;
        QSet<QString> rowWords;
        for (const TextRow &row : std::as_const(merged.rows))
            rowWords.insert(row.key);
        for (qsizetype r = merged.rows.size() - 1; r >= 0; --r) {
            TextRow &row = merged.rows[r];
            if (!row.text.contains(QStringLiteral("见“")))
                continue;
            const auto another = [&](const QString &w) { return w != row.key && rowWords.contains(w); };
            const int before = st.wordReferencesLeftOut;
            QStringList head, chinese, tail;
            for (const QString &line : row.text.split(QStringLiteral("\r\n"))) {
                if (line.startsWith(QStringLiteral("【拼音】"))) {
                    head.append(line);
                } else if (line.startsWith(QStringLiteral("【英文"))) {
                    tail.append(line);
                } else {
                    const QString fixed = damaged::fixWordReferences(
                        line, another, &st.wordReferencesResolved, &st.wordReferencesLeftOut);
                    if (fixed == line || damaged::hasChineseText(fixed))
                        chinese.append(fixed);
                    if (fixed != line)
                        st.leftOutReferences.append(row.key + QLatin1Char('\t') + line);
                }
            }
            if (st.wordReferencesLeftOut == before)
                continue;
            changed = true;
            if (!chinese.isEmpty()) {
                row.text = (head + damaged::renumberSenses(chinese) + tail).join(QStringLiteral("\r\n"));
                continue;
            }
            --st.chinese;
            if (!tail.isEmpty()) {
                --st.chineseWithEnglish;
                ++st.englishOnly;
                tail.first().replace(QStringLiteral("【英文】"), QStringLiteral("【英文释义】"));
                row.text = (head + tail).join(QStringLiteral("\r\n"));
                continue;
            }
            ++st.dropped;
            st.withReading -= !head.isEmpty();
            (origins[r] == 0 ? st.fromWordList : origins[r] == 1 ? st.fromMore : st.fromCedict) -= 1;
            merged.rows.removeAt(r);
            origins.removeAt(r);
        }
    }
}
} // namespace

MergedWords mergeWords(const QList<WordEntry> &wordList, const QList<MoreWord> &more, const QList<CedictEntry> &cedict,
    const QHash<QString, QString> &standardWordReadings, const CharacterReadings &readingsOf,
    const ComputedReadings &computeReadings, const QHash<QString, QString> &idiomReadings,
    const QHash<QString, QString> &tableExplanations, const QList<OwnExplanation> &ownExplanations)
{
    MergedWords merged;
    MergeStats &st = merged.stats;
    QHash<QString, const OwnExplanation *> ownOf;
    for (const OwnExplanation &e : ownExplanations)
        ownOf.insert(e.word, &e);

    // Everything known about one word, gathered before its row is written.
    struct Word {
        QString word;
        QStringList texts; // the word list's explanations
        QList<const MoreWord *> more; // detailed-dictionary entries
        QList<const CedictEntry *> cedict;
        int origin = 0; // 0 word list, 1 detailed dictionaries, 2 CC-CEDICT
        QMap<qsizetype, QString> notedReadings; // from the word list's headword notes
    };
    QList<Word> words;
    QHash<QString, qsizetype> indexOf;
    auto slot = [&](const QString &word, int origin) -> Word & {
        const auto it = indexOf.constFind(word);
        if (it != indexOf.constEnd()) {
            ++st.duplicates;
            return words[*it];
        }
        indexOf.insert(word, words.size());
        words.append({word, {}, {}, {}, origin, {}});
        return words.last();
    };

    for (const WordEntry &w : wordList) {
        const QString headword = cleanup::quotes(w.word.trimmed()).remove(QChar(u'“')).remove(QChar(u'”'));
        QString text = cleanup::lines(cleanup::quotes(w.explanation));
        if (headword.isEmpty() || text.isEmpty() || cleanup::hasLostCharacter(headword)) {
            ++st.dropped;
            continue;
        }
        // A note in the headword goes to the reading or the explanation, and
        // the entry joins the row of its word (中肯(ｚｈòｎｇ-) is 中肯).
        const HeadwordNote note = splitHeadwordNote(headword, readingsOf);
        const QString &word = note.word;
        if (word != headword)
            ++st.headwordNotes;
        Word &slotFor = slot(word, 0);
        for (auto it = note.readings.cbegin(); it != note.readings.cend(); ++it)
            if (!slotFor.notedReadings.contains(it.key()))
                slotFor.notedReadings.insert(it.key(), it.value());
        // The twin of a noted headword often has the same text, with the
        // note's dates or name in other words before it.
        if (std::none_of(
                slotFor.texts.cbegin(), slotFor.texts.cend(), [&](const QString &t) { return t.contains(text); }))
            slotFor.texts.append(note.firstLine + text);
    }
    for (const MoreWord &m : more)
        slot(m.word, 1).more.append(&m);
    for (const CedictEntry &c : cedict) {
        if (!isHanWord(c.word))
            continue;
        slot(c.word, 2).cedict.append(&c);
    }

    QHash<QString, QString> computed;
    if (computeReadings) {
        QStringList all;
        all.reserve(words.size());
        for (const Word &w : words)
            all.append(w.word);
        computed = computeReadings(all);
    }
    // Whether a reading is what the annotation gives the characters one by
    // one: a word that reads so need not be listed for it.
    auto readsAsCharacters = [&](const QString &word, const QStringList &syllables) {
        const QStringList chars = characters(word);
        for (qsizetype i = 0; i < chars.size(); ++i) {
            const QStringList r = readingsOf(chars[i]);
            if (r.isEmpty() || r.first() != syllables.value(i))
                return false;
        }
        return true;
    };

    // The damaged lines of a Chinese text repaired, split or dropped; other
    // is a second source of the same word's text, to fill lost characters from.
    const auto wordExists = [&](const QString &word) { return indexOf.contains(word); };
    const auto repairedLines = [&](const QString &headword, const QString &text, const QString &other) {
        QStringList kept;
        for (const QString &textLine : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            // Senses run on in one line are split first, so that damage in
            // one of them costs no other.
            const QStringList senses = damaged::splitRunOnSenses(textLine);
            st.runOnLines += senses.size() > 1;
            for (QString line : senses) {
                if (damaged::hasMojibake(line)) {
                    ++st.mojibakeLines;
                    line = damaged::repairMojibake(line, headword);
                    if (line.isEmpty())
                        continue;
                    ++st.mojibakeRepaired;
                }
                if (!damaged::lostCharacters(line).isEmpty()) {
                    ++st.lostLines;
                    line = damaged::fillLostCharacters(line, other);
                    if (line.isEmpty())
                        continue;
                    ++st.lostFilled;
                }
                // The "?" left are questions: written full-width, as Chinese text
                // has them, they are not taken for a character the pane cannot show.
                if (line.contains(u'?')) {
                    ++st.questionMarks;
                    line.replace(u'?', u'？');
                }
                if (damaged::hasNumberedCrossReference(line)) {
                    line = damaged::fixCrossReferences(line, wordExists, &st.numberedReferences, &st.referencesLeftOut);
                    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
                    if (!QString(line).remove(u'见').contains(han))
                        continue;
                }
                // A reference to a word without an entry is left out (a line
                // that said nothing else with it).
                if (line.contains(QStringLiteral("见“"))) {
                    const int before = st.wordReferencesLeftOut;
                    const QString was = line;
                    // The scrape made some references to a traditional form
                    // point at the word itself (这里: 见“这里”): no reference either.
                    const auto another = [&](const QString &w) { return w != headword && wordExists(w); };
                    line = damaged::fixWordReferences(
                        line, another, &st.wordReferencesResolved, &st.wordReferencesLeftOut);
                    if (st.wordReferencesLeftOut != before)
                        st.leftOutReferences.append(headword + QLatin1Char('\t') + was);
                    if (!damaged::hasChineseText(line))
                        continue;
                }
                kept.append(line);
            }
        }
        // A sense left out leaves no gap in the numbering of the others.
        return damaged::renumberSenses(kept).join(QStringLiteral("\r\n"));
    };

    QList<int> rowOrigins; // of each row, as Word::origin
    for (const Word &w : words) {
        // The readings each source gives: pinyin-pro's table, else its computed
        // reading; the detailed dictionaries; CC-CEDICT; the idiom table.
        QList<ReadingEvidence> evidence;
        if (const auto it = standardWordReadings.constFind(w.word); it != standardWordReadings.constEnd()) {
            if (const QStringList s = spacedSyllables(w.word, *it); !s.isEmpty())
                evidence.append({QStringLiteral("pinyin-pro"), {s}, false});
        } else if (const auto c = computed.constFind(w.word); c != computed.constEnd()) {
            if (const QStringList s = spacedSyllables(w.word, *c); !s.isEmpty())
                evidence.append({QStringLiteral("pinyin-pro"), {s}, true});
        }
        QStringList shownReadings; // as the detailed dictionary writes them when they do not split
        ReadingEvidence xinhua{QStringLiteral("xinhua"), {}, false};
        for (const MoreWord *m : w.more) {
            const QStringList s = syllabify(w.word, m->reading, readingsOf);
            if (!s.isEmpty()) {
                if (!xinhua.readings.contains(s))
                    xinhua.readings.append(s);
            } else if (!shownReadings.contains(m->reading)) {
                shownReadings.append(m->reading);
            }
        }
        ReadingEvidence cedictReadings{QStringLiteral("cc-cedict"), {}, false};
        for (const CedictEntry *c : w.cedict) {
            // CC-CEDICT writes names with capitals; the reading is the same.
            QStringList s = fromCedictReading(w.word, c->reading);
            for (QString &syllable : s)
                syllable = syllable.toLower();
            if (!s.isEmpty() && !cedictReadings.readings.contains(s))
                cedictReadings.readings.append(s);
        }
        evidence.append(xinhua);
        evidence.append(cedictReadings);
        if (const auto it = idiomReadings.constFind(w.word); it != idiomReadings.constEnd())
            if (const QStringList s = spacedSyllables(w.word, *it); !s.isEmpty())
                evidence.append({QStringLiteral("idioms"), {s}, false});
        const ReadingChoice choice = chooseWordReading(evidence);
        if (choice.sources > 1) {
            ++st.readingsCompared;
            st.readingsAgreeing += choice.agreed();
        }
        if (choice.disputed)
            st.disagreements.append(w.word + QLatin1Char('\t') + describeEvidence(choice, evidence));
        if (choice.agreed())
            merged.standard.insert(w.word, choice.syllables);

        // A reading the word list noted in the headword is the dictionary's
        // own: it decides the characters it names, unless two other
        // dictionaries agree on today's reading (奄奄一息 yǎn yǎn, where the
        // note has the old yān).  The choice reads the other characters, and
        // its neutral tone stays where the note gives the same syllable
        // (掂量(-ｌｉáｎｇ) diān liang).
        QStringList reading = choice.syllables;
        QStringList notedReading;
        if (!w.notedReadings.isEmpty()) {
            const QStringList chars = characters(w.word);
            notedReading = reading;
            if (notedReading.size() != chars.size()) {
                notedReading.clear();
                for (const QString &c : chars)
                    notedReading.append(readingsOf(c).value(0));
            }
            for (auto it = w.notedReadings.cbegin(); it != w.notedReadings.cend(); ++it) {
                if (it.key() >= notedReading.size())
                    continue;
                QString &syllable = notedReading[it.key()];
                const readings::Parts was = readings::split(syllable);
                if (!(was.tone == 5 && was.base == readings::split(it.value()).base))
                    syllable = it.value();
            }
            if (notedReading.contains(QString()))
                notedReading.clear();
        }
        const qsizetype dictionariesForChoice = std::count_if(evidence.cbegin(), evidence.cend(),
            [&](const ReadingEvidence &e) { return !e.computed && e.readings.contains(choice.syllables); });
        const bool noted = !notedReading.isEmpty() && dictionariesForChoice < 2;
        if (!notedReading.isEmpty() && notedReading != choice.syllables)
            st.disagreements.append(w.word + QStringLiteral("\tnoted in the headword: ") + shownReading(notedReading)
                + (noted ? QStringLiteral(" (taken)") : QString()) + QLatin1Char('\t')
                + describeEvidence(choice, evidence));
        if (noted)
            reading = notedReading;

        // The entry shows the reading first, then the others worth showing;
        // a reading only the computed one gives is not shown.
        const bool explicitChoice = dictionariesForChoice > 0;
        QList<QStringList> shown;
        if (noted || explicitChoice)
            shown.append(reading);
        if (noted && choice.agreed())
            shown.append(choice.syllables);
        if (!notedReading.isEmpty())
            shown.append(notedReading);
        shown.append(choice.alternatives);
        QStringList readingTexts;
        for (const QStringList &r : std::as_const(shown))
            if (const QString text = shownReading(r); !readingTexts.contains(text))
                readingTexts.append(text);
        readingTexts.append(shownReadings);
        if (!reading.isEmpty() && (noted || explicitChoice || !readsAsCharacters(w.word, reading)))
            merged.readings.insert(w.word, reading);

        QStringList parts;
        if (!readingTexts.isEmpty())
            parts.append(QStringLiteral("【拼音】") + readingTexts.join(QStringLiteral("，")));
        QString moreText;
        for (const MoreWord *m : w.more)
            for (const MoreSense &s : m->senses)
                moreText += s.chinese + QLatin1Char('\n') + s.examples.join(QLatin1Char('\n')) + QLatin1Char('\n');
        const QString listText = w.texts.join(QStringLiteral("\r\n"));
        QString chinese = repairedLines(w.word, listText, moreText);
        if (chinese.isEmpty()) {
            QStringList blocks;
            for (const MoreWord *m : w.more) {
                const QString text = repairedLines(w.word, moreSensesText(m->senses, &st.otherGlosses), listText);
                if (!text.isEmpty() && !blocks.contains(text))
                    blocks.append(text);
            }
            chinese = blocks.join(QStringLiteral("\r\n"));
        }
        QStringList cedictEnglish;
        for (const CedictEntry *c : w.cedict)
            for (const QString &g : c->glosses)
                if (!cedictEnglish.contains(g))
                    cedictEnglish.append(g);
        const OwnExplanation *own = ownOf.value(w.word);
        if (own && !chinese.isEmpty())
            st.ownNotes.append(QStringLiteral("%1\tline %2: a source explains it now").arg(w.word).arg(own->line));
        if (chinese.isEmpty()) {
            if (const auto it = tableExplanations.constFind(w.word); it != tableExplanations.constEnd()) {
                chinese = repairedLines(w.word, cleanup::lines(cleanup::quotes(*it)), QString());
                st.fromOtherTables += !chinese.isEmpty();
            }
        }
        if (chinese.isEmpty() && own) {
            chinese = ownExplanationText(*own);
            ++st.ownExplanations;
            const QString english = cedictEnglish.join(QStringLiteral("; "));
            if (english != own->english)
                st.ownNotes.append(QStringLiteral("%1\tline %2: checked against \"%3\", CC-CEDICT has \"%4\"")
                                       .arg(w.word)
                                       .arg(own->line)
                                       .arg(own->english, english));
            if (!reading.isEmpty() && reading != own->reading)
                st.ownNotes.append(QStringLiteral("%1\tline %2: read %3, the row reads %4")
                                       .arg(w.word)
                                       .arg(own->line)
                                       .arg(own->reading.join(QLatin1Char(' ')), reading.join(QLatin1Char(' '))));
            if (readingTexts.isEmpty())
                parts.prepend(QStringLiteral("【拼音】") + shownReading(own->reading));
        }
        if (!chinese.isEmpty()) {
            parts.append(chinese);
            ++st.chinese;
            // CC-CEDICT's English, for the reader who wants it, under the Chinese.
            const QStringList &english = cedictEnglish;
            if (!english.isEmpty()) {
                parts.append(QStringLiteral("【英文】") + inGbk(english.join(QStringLiteral("; "))));
                ++st.chineseWithEnglish;
            }
        } else {
            QStringList english;
            for (const MoreWord *m : w.more)
                for (const MoreSense &s : m->senses)
                    if (!s.english.isEmpty() && !english.contains(s.english))
                        english.append(s.english);
            for (const CedictEntry *c : w.cedict)
                for (const QString &g : c->glosses)
                    if (!english.contains(g))
                        english.append(g);
            if (english.isEmpty()) {
                ++st.dropped;
                continue;
            }
            // The detailed dictionaries' "╠" is a slipped dash (liu ji╠an important advisor…).
            parts.append(QStringLiteral("【英文释义】")
                + inGbk(english.join(QStringLiteral("; ")).replace(u'╠', QStringLiteral(" - "))));
            ++st.englishOnly;
        }
        st.withReading += !readingTexts.isEmpty();
        (w.origin == 0 ? st.fromWordList : w.origin == 1 ? st.fromMore : st.fromCedict) += 1;
        merged.rows.append({w.word, parts.join(QStringLiteral("\r\n"))});
        rowOrigins.append(w.origin);
    }
    dropReferencesToNoRow(merged, rowOrigins);
    for (const OwnExplanation &e : ownExplanations)
        if (!indexOf.contains(e.word))
            st.ownNotes.append(QStringLiteral("%1\tline %2: no source has the word, left out").arg(e.word).arg(e.line));
    // What is left of the damage, as the rows show it.
    QSet<QString> rowWords;
    for (const TextRow &row : std::as_const(merged.rows))
        rowWords.insert(row.key);
    static const QRegularExpression quotedReference(QStringLiteral("见“(\\p{Han}{2,8})”"));
    for (const TextRow &row : std::as_const(merged.rows)) {
        for (QRegularExpressionMatchIterator it = quotedReference.globalMatch(row.text); it.hasNext();)
            st.referencesToNoRow += !rowWords.contains(it.next().captured(1));
        for (const QString &line : row.text.split(QStringLiteral("\r\n"))) {
            st.mojibakeLeft += damaged::hasMojibake(line);
            // English has real question marks and its own numbering.
            if (line.startsWith(QStringLiteral("【英文")))
                continue;
            st.lostLeft += line.contains(u'?');
            st.numberedReferencesLeft += damaged::hasNumberedCrossReference(line);
            st.runOnLeft += damaged::splitRunOnSenses(line).size() > 1;
            static const QRegularExpression glossExample(QStringLiteral("^例：(?:.*｜)?\\["));
            st.otherGlossesLeft += glossExample.match(line).hasMatch();
        }
    }
    return merged;
}

} // namespace mirulan::data
