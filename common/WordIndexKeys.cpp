/*
 * Reduces pinyin and English text to the plain lower-case forms used in index keys.
 * numberedSyllable passes each character through plainLetter, joins the letters and puts the tone
 * last. englishWords scans its text on its own, and no state is kept between calls.
 */
#include "WordIndexKeys.h"

namespace mirulan::wordindex {

namespace {
struct MarkedVowel {
    char16_t marked;
    char16_t letter;
    int tone;
};
constexpr MarkedVowel kMarkedVowels[] = {
    {u'ā', u'a', 1},
    {u'á', u'a', 2},
    {u'ǎ', u'a', 3},
    {u'à', u'a', 4},
    {u'ē', u'e', 1},
    {u'é', u'e', 2},
    {u'ě', u'e', 3},
    {u'è', u'e', 4},
    {u'ī', u'i', 1},
    {u'í', u'i', 2},
    {u'ǐ', u'i', 3},
    {u'ì', u'i', 4},
    {u'ō', u'o', 1},
    {u'ó', u'o', 2},
    {u'ǒ', u'o', 3},
    {u'ò', u'o', 4},
    {u'ū', u'u', 1},
    {u'ú', u'u', 2},
    {u'ǔ', u'u', 3},
    {u'ù', u'u', 4},
    {u'ǖ', u'v', 1},
    {u'ǘ', u'v', 2},
    {u'ǚ', u'v', 3},
    {u'ǜ', u'v', 4},
    {u'ń', u'n', 2},
    {u'ň', u'n', 3},
    {u'ǹ', u'n', 4},
    {u'ḿ', u'm', 2},
    {u'ê', u'e', 0},
    {u'ü', u'v', 0},
};
} // namespace

PlainLetter plainLetter(QChar c)
{
    const char16_t u = c.toLower().unicode();
    if (u >= u'a' && u <= u'z')
        return {u, 0};
    // Only precomposed letters match: a separate combining accent yields letter 0, which makes
    // numberedSyllable return empty for the whole syllable.
    for (const MarkedVowel &v : kMarkedVowels)
        if (v.marked == u)
            return {v.letter, v.tone};
    return {};
}

QString numberedSyllable(const QString &marked)
{
    QString base;
    int tone = 0;
    for (const QChar c : marked) {
        const PlainLetter p = plainLetter(c);
        if (!p.letter)
            return {};
        base += QChar(p.letter);
        if (p.tone)
            tone = p.tone;
    }
    if (base.isEmpty())
        return {};
    // Without a tone mark the syllable is neutral: "ma" gives "ma5", while "nǚ" gives "nv3".
    return base + QString::number(tone ? tone : 5);
}

QStringList englishWords(QStringView text)
{
    QStringList words;
    QString word;
    // Counts nesting; a stray "]" leaves it at 0, but an unclosed "[" hides the rest of the text.
    int bracketDepth = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'[')
            ++bracketDepth;
        else if (u == u']' && bracketDepth > 0)
            --bracketDepth;
        // Anything else ends the word, so "don't" gives "don" and "t".
        const bool letter = bracketDepth == 0 && ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'));
        if (letter) {
            word += c.toLower();
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    // A word running to the end of the text has no separator to store it.
    if (!word.isEmpty())
        words.append(word);
    return words;
}

} // namespace mirulan::wordindex
