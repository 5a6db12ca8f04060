/*
 * Finds words for input typed in Latin letters, by pinyin and by English gloss. parseLatinInput()
 * reduces the input to an index key, plus the syllable breaks and tones the user gave as offsets
 * into that key. findLatinWords() selects rows by the bare key, then lets readingFits() drop the
 * readings that disagree with those offsets. One input can be read both ways, and the pinyin words
 * then come first.
 */
#include "LatinWordSearch.h"

#include "WordIndexKeys.h"

#include <QSet>

namespace mirulan {

using namespace wordindex;

namespace {
bool isBreak(QChar c)
{
    return c == u' ' || c == u'\'' || c == u'-' || c == u'’' || c == u'\t';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The pinyin reading of an input, or an empty key when it is none.
void readPinyin(const QString &input, LatinInput &out)
{
    QString key;
    QList<int> breaks;
    QList<LatinInput::Tone> tones;
    bool afterLetter = false; // a tone digit follows its syllable's last letter
    for (const QChar c : input) {
        if (const PlainLetter p = plainLetter(c); p.letter) {
            // The mark's offset is taken before its letter is appended, so it points at that
            // letter; a digit comes after its letter and needs size - 1.
            if (p.tone)
                tones.append({int(key.size()), p.tone});
            key += QChar(p.letter);
            afterLetter = true;
        } else if (c >= u'0' && c <= u'5' && afterLetter) {
            // Both 0 and 5 mean the neutral tone. For "zhong1guo2" the tones become {4, 1} and {7,
            // 2}, with breaks at 5 and 8.
            const int tone = c == u'0' ? 5 : c.unicode() - u'0';
            tones.append({int(key.size()) - 1, tone});
            breaks.append(int(key.size()));
            afterLetter = false;
        } else if (isBreak(c)) {
            breaks.append(int(key.size()));
            afterLetter = false;
        } else {
            // Leaves out untouched, so the key stays empty. A digit that follows no letter ends
            // here too, such as the second one in "zhong12".
            return;
        }
    }
    // Breaks at either end, or doubled, say nothing.
    QList<int> inner;
    // In "zhong1 guo2" the digit and the space both record 5, which is kept once; the 8 at the end
    // of the key is dropped.
    for (const int b : std::as_const(breaks))
        if (b > 0 && b < key.size() && !inner.contains(b))
            inner.append(b);
    out.pinyinKey = key;
    out.breaks = inner;
    out.tones = tones;
}

// Offsets count letters only, matching pinyinKey: "xi1 an1" gives {0, 2, 1} and {2, 4, 1}.
struct Syllable {
    int start;
    int end; // past the last letter
    int tone;
};

QList<Syllable> syllablesOf(const QString &reading)
{
    QList<Syllable> list;
    int at = 0;
    for (const QString &s : reading.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Relies on each syllable of a reading ending in its tone digit, which is not counted as a
        // letter.
        const int letters = int(s.size()) - 1;
        list.append({at, at + letters, s.back().digitValue()});
        at += letters;
    }
    return list;
}
} // namespace

bool isLatinInput(const QString &input)
{
    // Other ASCII characters pass here, so "a%" counts as Latin yet parses to neither a key nor a
    // term.
    bool letter = false;
    for (const QChar c : input) {
        if (plainLetter(c).letter)
            letter = true;
        else if (c.unicode() >= 0x80 && !isBreak(c))
            return false;
    }
    return letter;
}

LatinInput parseLatinInput(const QString &input)
{
    LatinInput out;
    if (!isLatinInput(input))
        return out;
    readPinyin(input, out);
    // Tone marks and digits rule English out, while a plain "school" fills both the key and the
    // term.
    const bool english = std::all_of(input.cbegin(), input.cend(),
        [](QChar c) { return isAsciiLetter(c) || c == u' ' || c == u'-' || c == u'\'' || c == u'\t'; });
    if (english)
        out.englishTerm = englishWords(input).join(QLatin1Char(' '));
    return out;
}

bool readingFits(const LatinInput &input, const QString &reading)
{
    const QList<Syllable> syllables = syllablesOf(reading);
    // A break must fall on a syllable's end: "xi an" breaks at 2, which fits "xi1 an1" but not
    // "xian1", whose only end is 4.
    for (const int b : input.breaks)
        if (std::none_of(syllables.cbegin(), syllables.cend(), [b](const Syllable &s) { return s.end == b; }))
            return false;
    for (const LatinInput::Tone &t : input.tones) {
        const auto it = std::find_if(syllables.cbegin(), syllables.cend(),
            [&t](const Syllable &s) { return t.letter >= s.start && t.letter < s.end; });
        if (it == syllables.cend() || it->tone != t.tone)
            return false;
    }
    return true;
}

QStringList findLatinWords(DictQuery &query, const LatinInput &input)
{
    QStringList words;
    // The set makes the check for repeats quick, while the list keeps the order of first
    // appearance across both indexes.
    QSet<QString> listed;
    auto add = [&](const QString &word) {
        if (!listed.contains(word)) {
            listed.insert(word);
            words.append(word);
        }
    };
    const bool constrained = !input.breaks.isEmpty() || !input.tones.isEmpty();
    if (!input.pinyinKey.isEmpty() && query.hasTable(kPinyinTable)) {
        query.openStatement(
            "SELECT word, reading, rank FROM " + QByteArray(kPinyinTable) + " WHERE key = ?1 ORDER BY rank",
            {input.pinyinKey});
        for (; !query.eof(); query.next()) {
            // Initials carry no breaks nor tones to check.
            const bool initials = query.integer(QStringLiteral("rank")) >= kKindStep;
            if (constrained && (initials || !readingFits(input, query.text(QStringLiteral("reading")))))
                continue;
            add(query.text(QStringLiteral("word")));
        }
        query.close();
    }
    if (!input.englishTerm.isEmpty() && query.hasTable(kEnglishTable)) {
        query.openStatement(
            "SELECT word FROM " + QByteArray(kEnglishTable) + " WHERE term = ?1 ORDER BY rank", {input.englishTerm});
        for (; !query.eof(); query.next())
            add(query.text(QStringLiteral("word")));
        query.close();
    }
    return words;
}

} // namespace mirulan
