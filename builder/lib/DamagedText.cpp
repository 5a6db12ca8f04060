/*
 * Detects and repairs lines of Chinese dictionary text whose GBK bytes were shifted or lost, and
 * tidies sense numbers and cross-references. The byte repairs encode the suspicious characters
 * back to GBK, pair the bytes anew and decode them. Where the mojibake or "?" repair is not
 * certain, the result is an empty string rather than a guess, so a caller has to tell that from a
 * repaired line. Nothing is kept between calls but constant patterns; the reference fixers ask the
 * caller's lookup and add to the caller's counters.
 */
#include "DamagedText.h"

#include "CharacterTable.h"
#include "Gbk.h"

#include <QRegularExpression>

namespace mirulan::data::damaged {

namespace {
bool isBox(QChar c)
{
    return c.unicode() >= 0x2500 && c.unicode() <= 0x257F;
}

// Tests a single UTF-16 unit, so either half of a surrogate pair counts as Han. Trimming with it,
// as fixWordReferences does, therefore never cuts a pair in two.
bool isHan(QChar c)
{
    return (c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF) || c.isSurrogate();
}

const QString kCorners = QStringLiteral("┌┐└┘┏┓┗┛");

// Box characters that the text means: one alone in quotes, or a run of the
// four-corner method's corner shapes.
bool isMeant(const QString &line, qsizetype i)
{
    // The two marks need not belong together: any opening quote before and any closing quote after
    // will do.
    static const QString open = QStringLiteral("‘“\"'");
    static const QString close = QStringLiteral("’”\"'");
    if (i > 0 && i + 1 < line.size() && open.contains(line[i - 1]) && close.contains(line[i + 1]))
        return true;
    // CC-CEDICT draws the Chinese dash with two of them (──).
    if (line[i] == u'─' && ((i > 0 && line[i - 1] == u'─') || (i + 1 < line.size() && line[i + 1] == u'─')))
        return true;
    if (!kCorners.contains(line[i]))
        return false;
    // A corner shape needs another one beside it: both in "┏┗" are meant, while a lone "┏" between
    // Han characters is taken as damage.
    const bool before = i > 0 && kCorners.contains(line[i - 1]);
    const bool after = i + 1 < line.size() && kCorners.contains(line[i + 1]);
    return before || after;
}

const QString kExampleBar = QStringLiteral("｜");
} // namespace

bool hasMojibake(const QString &line)
{
    for (qsizetype i = 0; i < line.size(); ++i)
        if (isBox(line[i]) && !isMeant(line, i))
            return true;
    return false;
}

QString repairMojibake(const QString &line, const QString &headword)
{
    QString text = line;
    // The longer patterns go first. If "╠《" were replaced before "╠╠", "╠╠《" would come out with
    // three dashes; if the single "╠" went first, "╠《" would get only one.
    text.replace(QStringLiteral("╠╠"), QStringLiteral("——"));
    // A single one is a dash too: before a source, or of a span (712╠770, 5╠10米).
    text.replace(QStringLiteral("╠《"), QStringLiteral("——《"));
    text.replace(u'╠', u'—');
    // "│" is itself in the box range, so it has to be gone before the loop, which would take it
    // for a shifted character.
    text.replace(QStringLiteral("│"), kExampleBar);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isBox(text[i]) || isMeant(text, i)) {
            out.append(text[i]);
            continue;
        }
        // The box character must encode as the stray 0xA9 plus the true first byte of the lost
        // character. In "白┰疲用", ┰ is A9D4 and 疲 is C6A3: D4 and C6 pair up as 云, and the A3 left
        // over is the separator's first byte, so ｜ is added and 疲 skipped.
        const QByteArray box = gbk::encode(QStringView(text).sliced(i, 1));
        if (box.size() != 2 || uchar(box[0]) != 0xA9)
            return {};
        const QByteArray next = i + 1 < text.size() ? gbk::encode(QStringView(text).sliced(i + 1, 1)) : QByteArray();
        const QByteArray shifted = box.sliced(1) + next.left(1);
        // The run ends with the lost byte of a full-width separator (A3xx).
        if (next.size() == 2 && isGb2312(shifted) && uchar(next[1]) == 0xA3) {
            out.append(gbk::decode(shifted));
            out.append(kExampleBar);
            ++i;
            continue;
        }
        // Nothing shifted after it: the character's second byte is lost.  An
        // example repeats its headword, so the headword's one character with
        // that first byte is the one (崎岖: "山岭崎┽｜" is 山岭崎岖).
        if (i + 1 >= text.size() || QStringLiteral("｜。，；").contains(text[i + 1])) {
            QString found;
            for (const QChar c : headword)
                if (const QByteArray g = gbk::encode(QStringView(&c, 1));
                    g.size() == 2 && g[0] == box[1] && !found.contains(c))
                    found.append(c);
            // A repeated character in the headword counts once, but two different ones with the
            // same first byte leave the choice open. With the default empty headword this branch
            // can't succeed.
            if (found.size() != 1)
                return {};
            out.append(found);
            continue;
        }
        return {};
    }
    // isMeant judged the box characters by their old neighbours; the repaired line is tested again
    // because those neighbours may have changed.
    return hasMojibake(out) ? QString() : out;
}

namespace {
// The symbols of the GBK row A1 that stand for "。" and a character of row
// BA in the character entries; ○ (a zero) and △ are meant where they stand.
const QString kDebrisMarks = QStringLiteral("『〖〗§∥◇◆■□●★↑↓→←▲※◎☆");
} // namespace

bool hasDebrisMark(const QString &line)
{
    return std::any_of(line.cbegin(), line.cend(), [](QChar c) { return kDebrisMarks.contains(c); });
}

QString repairDebris(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (!kDebrisMarks.contains(c)) {
            out.append(c);
            continue;
        }
        // The mark's second byte is the second byte of the lost character: § is A1EC, so BA EC
        // gives 红.
        const QByteArray mark = gbk::encode(QStringView(&c, 1));
        const char lost[] = {char(0xBA), mark.size() == 2 ? mark[1] : char(0)};
        // Looks at the repaired text so far, not the input, so "绿～§" becomes "绿～。红" while a mark
        // at the very start or after "！" gets no extra full stop.
        if (!out.isEmpty() && !QStringLiteral("。！？").contains(out.back()))
            out.append(u'。');
        out.append(gbk::decode(QByteArrayView(lost, 2)));
    }
    return out;
}

// Returns ascending positions. A "?" is a question mark only after a Han character and not before
// an ASCII letter or digit; at the start of a line the null character before it is not Han, so it
// counts as lost.
QList<qsizetype> lostCharacters(const QString &line)
{
    QList<qsizetype> lost;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != u'?')
            continue;
        const QChar before = i > 0 ? line[i - 1] : QChar();
        const QChar after = i + 1 < line.size() ? line[i + 1] : QChar();
        bool question = isHan(before) && !(after.isLetterOrNumber() && after.unicode() < 0x80);
        // A short quoted form ("丢?", "?瓶") names a variant: the character is lost.
        if (question) {
            // The nearest opening quote may be at most four places back, which allows three
            // characters before the mark. In “何必当真呢?” the distance is six, so it stays a question.
            const qsizetype open = line.lastIndexOf(QRegularExpression(QStringLiteral("[\"“]")), i);
            if (open >= 0 && i - open <= 4 && (after == u'"' || after == u'”'))
                question = false;
        }
        if (!question)
            lost.append(i);
    }
    return lost;
}

QString fillLostCharacters(const QString &line, const QString &otherText)
{
    // A line with nothing lost comes back unchanged even when otherText is empty; only a line that
    // needs filling can fail.
    const QList<qsizetype> lost = lostCharacters(line);
    if (lost.isEmpty())
        return line;
    if (otherText.isEmpty())
        return {};
    QString out = line;
    // Positions are filled from left to right in out, so a character already restored serves as
    // context for the next one.
    for (const qsizetype at : lost) {
        // The passage around the lost character, up to the next damage.
        qsizetype from = at, to = at + 1;
        while (from > 0 && at - from < 4 && out[from - 1] != u'?')
            --from;
        while (to < out.size() && to - at < 5 && out[to] != u'?')
            ++to;
        // At least two characters of context are required; with fewer, the pattern could match
        // almost anywhere in otherText. The window is up to four characters on either side.
        if (to - from < 3)
            return {};
        const QString pattern = QRegularExpression::escape(out.mid(from, at - from)) + QStringLiteral("(\\p{Han})")
            + QRegularExpression::escape(out.mid(at + 1, to - at - 1));
        const QRegularExpressionMatch m = QRegularExpression(pattern).match(otherText);
        if (!m.hasMatch())
            return {};
        out[at] = m.captured(1).at(0);
    }
    return out;
}

QStringList splitRunOnSenses(const QString &line)
{
    // Circled numbers count anywhere; plain ones only at the start or after a sentence end,
    // closing quote or space, and not before another digit, so "1.5" is no sense number.
    static const QRegularExpression number(QStringLiteral("[①-⑳]|(?<=^|[。；！？”\\s])(\\d{1,2})\\.(?!\\d)"));
    QList<qsizetype> cuts;
    int last = 0;
    bool circled = false;
    QRegularExpressionMatchIterator it = number.globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const bool isCircled = m.captured(1).isEmpty();
        const int n = isCircled ? m.captured(0).at(0).unicode() - u'①' + 1 : m.captured(1).toInt();
        // The first number makes no cut; it sets the count and the kind that later numbers must
        // share. In "1.大河。2.姓。" the 2 follows 1, so the line is cut at index 5. Numbers that don't
        // fit stay as text and leave the count alone.
        if (last == 0) {
            last = n;
            circled = isCircled;
        } else if (isCircled == circled && (n == last + 1 || n == 1 || (n == last && n > 1))) {
            // A new entry's numbering starts with its headword (【深邃】①).
            qsizetype at = m.capturedStart();
            if (n == 1 && at > 0 && line[at - 1] == u'】') {
                const qsizetype open = line.lastIndexOf(u'【', at);
                if (open >= 0)
                    at = open;
            }
            cuts.append(at);
            last = n;
        }
    }
    if (cuts.isEmpty())
        return {line};
    QStringList parts;
    qsizetype from = 0;
    for (const qsizetype c : cuts) {
        parts.append(line.mid(from, c - from).trimmed());
        from = c;
    }
    parts.append(line.mid(from).trimmed());
    parts.removeAll(QString());
    return parts;
}

QStringList renumberSenses(const QStringList &lines)
{
    static const QRegularExpression number(QStringLiteral("^(?:([①-⑳])|(\\d{1,2})\\.(?!\\d))"));
    QStringList out;
    int last = 0;
    for (const QString &line : lines) {
        const QRegularExpressionMatch m = number.match(line);
        if (!m.hasMatch()) {
            // A sense number inside the line ("〈方〉①…") counts on from there.
            for (const QChar c : line)
                if (c >= u'①' && c <= u'⑳')
                    last = c.unicode() - u'①' + 1;
            out.append(line);
            continue;
        }
        const bool circled = !m.captured(1).isEmpty();
        const int n = circled ? m.captured(1).at(0).unicode() - u'①' + 1 : m.captured(2).toInt();
        // Lines "1.", "3.", "4." become "1.", "2.", "3.": the count comes from the lines kept, not
        // from their old numbers.
        last = n == 1 ? 1 : last + 1;
        if (n == last) {
            out.append(line);
            continue;
        }
        const QString renumbered = circled ? QString(QChar(char16_t(u'①' + last - 1))) : QString::number(last) + u'.';
        out.append(renumbered + line.mid(m.capturedLength()));
    }
    return out;
}

namespace {
const QRegularExpression &numberedReference()
{
    // The number is one digit, closed by the quote or the sentence
    // ("见盘1”", "见磅2”。"), so that "见面1946年" is no reference.
    static const QRegularExpression re(QStringLiteral("见“?(\\p{Han}{1,4})\\d(?:”|(?=[。，；、）)]|$))"));
    return re;
}
} // namespace

bool hasNumberedCrossReference(const QString &line)
{
    return numberedReference().match(line).hasMatch();
}

QString fixCrossReferences(
    const QString &line, const std::function<bool(const QString &)> &exists, int *numbered, int *leftOut)
{
    QString out;
    qsizetype from = 0;
    QRegularExpressionMatchIterator it = numberedReference().globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (numbered)
            ++*numbered;
        out.append(QStringView(line).sliced(from, m.capturedStart() - from));
        // A single character is accepted without asking exists. For a longer word without a row
        // the whole match is dropped; a closing sentence mark is only looked ahead at, so it stays
        // in the text.
        const QString target = m.captured(1);
        if (target.size() == 1 || exists(target))
            out.append(QStringLiteral("见“") + target + QStringLiteral("”"));
        else if (leftOut)
            ++*leftOut;
        from = m.capturedEnd();
    }
    out.append(QStringView(line).sliced(from));
    return out;
}

QString fixWordReferences(
    const QString &line, const std::function<bool(const QString &)> &exists, int *resolved, int *leftOut)
{
    static const QRegularExpression reference(QStringLiteral("(?:参|详)?见“([^“”]{1,12})”(?:条)?"));
    if (!line.contains(QStringLiteral("见“")))
        return line;
    QString out;
    qsizetype from = 0;
    bool dropped = false;
    for (QRegularExpressionMatchIterator it = reference.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString target = m.captured(1);
        QString bare = target;
        while (!bare.isEmpty() && !isHan(bare.back()))
            bare.chop(1);
        while (!bare.isEmpty() && !isHan(bare.front()))
            bare.remove(0, 1);
        // from stays where it is, so a reference left alone is copied with the text around it at
        // the next append.
        if (bare.size() <= 1 || exists(target))
            continue;
        out.append(QStringView(line).sliced(from, m.capturedStart() - from));
        if (exists(bare)) {
            out.append(m.captured(0).replace(target, bare));
            if (resolved)
                ++*resolved;
        } else {
            dropped = true;
            if (leftOut)
                ++*leftOut;
        }
        from = m.capturedEnd();
    }
    out.append(QStringView(line).sliced(from));
    // Only a line that lost a reference is tidied, so punctuation elsewhere is not touched.
    if (!dropped)
        return out;
    // The sentence the reference stood in closes as before, without a mark
    // doubled or left at its start.
    static const QRegularExpression doubled(QStringLiteral("[，、；：]*([。；])[。，；]+"));
    // The order matters: "义同。参见“抖空竹”。" leaves "。。", reduced to one here. Brackets come last,
    // because a comma left in "（，）" must go before the pair is seen to be empty.
    out.replace(doubled, QStringLiteral("\\1"));
    static const QRegularExpression leading(QStringLiteral("^((?:\\d{1,2}\\.|[①-⑳])?)\\s*[。，；、]+"));
    out.replace(leading, QStringLiteral("\\1"));
    static const QRegularExpression beforeClose(QStringLiteral("[，、；]+([。）)]|$)"));
    out.replace(beforeClose, QStringLiteral("\\1"));
    static const QRegularExpression emptyBrackets(QStringLiteral("[（(]\\s*[）)]"));
    out.remove(emptyBrackets);
    return out.trimmed();
}

bool hasChineseText(const QString &line)
{
    return std::any_of(line.cbegin(), line.cend(), isHan);
}

} // namespace mirulan::data::damaged
