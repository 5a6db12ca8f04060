#include "ZiText.h"

#include "DamagedText.h"
#include "Readings.h"
#include "TextCleanup.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace mirulan::data {

namespace {
const QString kLetters = QStringLiteral("a-zāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜüɡ");

// References written 见"X" or 见“X” become 见【X】, which the window keeps on one line.
QString references(QString text)
{
    static const QRegularExpression see(QStringLiteral("见[\"“]([^\"“”\\n]{1,12})[\"”]"));
    text.replace(see, QStringLiteral("见【\\1】"));
    return text;
}

// "1.火烧貌。 2.燥。": each numbered sense on a line of its own.
QStringList senses(const QString &line)
{
    static const QRegularExpression numbered(QStringLiteral("\\s+(?=\\d{1,2}\\.)"));
    QStringList out;
    for (const QString &part : line.split(numbered, Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out.append(part.trimmed());
    return out;
}

// "⒊", "(2)", "3.": a sense number the source left without its text.
bool isBareNumber(const QString &line)
{
    static const QRegularExpression bare(
        QStringLiteral("^(?:(?:[⒈-⒛①-⑳㈠-㈩]|\\d{1,2}[.．]|[(（]\\d{1,2}[)）])\\s*)+$"));
    return bare.match(line).hasMatch();
}

// Lines joined by CR LF, except before a "【": the window breaks the line
// there itself, and a break of our own would leave an empty line.
QString joinLines(const QStringList &lines)
{
    QString out;
    for (const QString &line : lines) {
        if (!line.startsWith(u'【'))
            out += QStringLiteral("\r\n");
        out += line;
    }
    return out;
}

bool isSeparator(const QString &line)
{
    static const QRegularExpression rule(QStringLiteral("^[─—\\-_=～~\\s]+$"));
    return rule.match(line).hasMatch();
}

// A line may not end in 见: the window would join it with the next line.
QString guardSee(QString line)
{
    if (line.endsWith(u'见'))
        line.append(QLatin1Char(' '));
    return line;
}
} // namespace

ZiParsed parseCharacterExplanation(const QString &ch, const QString &explanation)
{
    // "吗、么ma" names a variant before the reading, "的 ·de" marks the neutral tone.
    const QRegularExpression header(QStringLiteral("^%1(?:、\\S)?(?:[（(][^）)]{1,6}[）)])?\\s*·?([%2]+)\\s*(.*)$")
                                        .arg(QRegularExpression::escape(ch), kLetters));
    ZiParsed parsed;
    ZiReadingBlock current;
    QString text = explanation;
    text.replace(QStringLiteral("\r"), QString());
    bool first = true;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || isSeparator(line))
            continue;
        const bool isFirst = std::exchange(first, false);
        const QRegularExpressionMatch m = header.match(line);
        QString rest = line;
        if (m.hasMatch()) {
            const QString reading = readings::normalizeMarked(m.captured(1));
            if (!reading.isEmpty()) {
                if (!current.lines.isEmpty() || !current.reading.isEmpty())
                    parsed.blocks.append(current);
                current = {reading, {}};
                if (!parsed.readings.contains(reading))
                    parsed.readings.append(reading);
                rest = m.captured(2).trimmed();
            }
        } else if (isFirst && line.startsWith(ch)) {
            // The entry opens with its own character ("嗄〈叹〉"); quotations
            // that merely begin with it keep it.
            rest = line.mid(ch.size()).trimmed();
        }
        if (rest.isEmpty())
            continue;
        rest = cleanup::quotes(references(rest));
        for (const QString &s : senses(rest)) {
            // Quotations that lost their source or their end go, as do
            // sense numbers whose text was lost.
            const QString kept = cleanup::brokenEnds(damaged::repairDebris(s));
            if (damaged::hasChineseText(kept) && !isBareNumber(kept))
                current.lines.append(guardSee(kept));
        }
    }
    if (!current.lines.isEmpty() || !current.reading.isEmpty())
        parsed.blocks.append(current);
    return parsed;
}

QStringList wordsBlock(const QStringList &words)
{
    if (words.isEmpty())
        return {};
    return {QStringLiteral("用于词语：") + words.join(u'、') + u'。'};
}

QString layoutCharacter(const QString &ch, const QStringList &readings, const ZiParsed &parsed,
    const QStringList &traditional, const QStringList &relatedWords, const QStringList &english)
{
    QString out = ch;
    if (!readings.isEmpty())
        out += QStringLiteral("【拼音】") + readings.join(QStringLiteral("，"));
    if (!traditional.isEmpty())
        out += QStringLiteral("【繁体】") + traditional.join(QLatin1Char(' '));
    // The source puts its detailed senses, without a reading, before the
    // basic senses of each reading; the entry shows the basic ones first.
    const bool hasReadingBlocks = std::any_of(parsed.blocks.cbegin(), parsed.blocks.cend(),
        [](const ZiReadingBlock &b) { return !b.reading.isEmpty() && !b.lines.isEmpty(); });
    const bool hasDetailed = hasReadingBlocks
        && std::any_of(parsed.blocks.cbegin(), parsed.blocks.cend(),
            [](const ZiReadingBlock &b) { return b.reading.isEmpty() && !b.lines.isEmpty(); });
    QStringList detailed;
    bool basicOpened = false;
    for (const ZiReadingBlock &b : parsed.blocks) {
        if (b.lines.isEmpty())
            continue;
        if (b.reading.isEmpty() && hasReadingBlocks) {
            detailed.append(b.lines);
            continue;
        }
        if (hasDetailed && !basicOpened) {
            out += QStringLiteral("【基本释义】");
            basicOpened = true;
        }
        const QString heading = !b.reading.isEmpty() ? b.reading
            : !readings.isEmpty()                    ? readings.first()
                                                     : QStringLiteral("释义");
        out += QStringLiteral("【") + heading + QStringLiteral("】") + joinLines(b.lines);
    }
    if (!detailed.isEmpty())
        out += QStringLiteral("【详细释义】") + joinLines(detailed);
    if (!english.isEmpty())
        out += QStringLiteral("【英文】") + joinLines(english);
    if (!relatedWords.isEmpty())
        out += QStringLiteral("【相关词语】") + relatedWords.join(QStringLiteral("　"));
    return out;
}

QStringList headerReadings(
    const QStringList &standard, const QStringList &entry, const QStringList &confirmed, const QStringList &current)
{
    QStringList out;
    for (const QString &r : standard)
        if (out.isEmpty() || current.contains(r) || (current.isEmpty() && entry.contains(r)))
            out.append(r);
    // Where a modern table knows the character, only its readings count as
    // in current use; else any table's.
    const QStringList &inUse = current.isEmpty() ? confirmed : current;
    for (const QString &r : entry)
        if (inUse.contains(r) && !out.contains(r))
            out.append(r);
    return out;
}

namespace {
// ⒈ … ⒛, then (21) …: the numbers the character window shows.
QString senseNumber(int n)
{
    return n <= 20 ? QString(QChar(0x2487 + n)) : QStringLiteral("(%1)").arg(n);
}

// The detailed dictionary writes Chinese with ASCII punctuation ("重要,重大",
// "哭,哀声也。"); the entry shows the full-width marks, and a list of
// examples does not end in its separator ("又如顶出去;").
QString chinesePunctuation(QString text)
{
    static const QRegularExpression ascii(
        QStringLiteral("(?<=[\\p{Han}）)”〉～])([,;:?!])|([,;:?!])(?=[\\p{Han}（(“〈～])"));
    static const QHash<QChar, QChar> wide = {{u',', u'，'}, {u';', u'；'}, {u':', u'：'}, {u'?', u'？'}, {u'!', u'！'}};
    QString out;
    qsizetype from = 0;
    for (auto it = ascii.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        out += wide.value(m.captured().front());
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    while (!out.isEmpty() && QStringLiteral("；，、;,").contains(out.back()))
        out.chop(1);
    return out;
}

// A sense's text: "--" is the source's dash there ("经常--加不大则表示不经
//常"); in a quotation it stands before the source and stays.
QString senseText(const QString &text)
{
    // A homograph number ("同地2", "上2(shàng)的又音") names an entry of
    // the source that the window does not have: the character stands alone.
    static const QRegularExpression homograph(QStringLiteral("(?<=[同见])(\\p{Han})[1-9](?![\\d/])"));
    static const QRegularExpression numberedRead(
        QStringLiteral("(\\p{Han})[1-9](?=[(（][a-zāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü]+[)）])"));
    static const QRegularExpression doubleStop(QStringLiteral("。{2,}"));
    QString out = QString(text).replace(QStringLiteral("--"), QStringLiteral("——"));
    out.replace(homograph, QStringLiteral("“\\1”"))
        .replace(numberedRead, QStringLiteral("\\1"))
        .replace(doubleStop, QStringLiteral("。"));
    return chinesePunctuation(out);
}

// Numbered senses; a sub-entry (【重庆】…) keeps its headword and no number.
// A part of speech the detailed dictionary gives as a sense of its own
// ("〈名〉") heads the detailed senses after it, unnumbered, and goes where
// none follows; the basic senses are numbered only.
QStringList numbered(const QList<CharacterSense> &senses, bool withExamples)
{
    static const QRegularExpression partOfSpeech(QStringLiteral("^〈[^〉]{1,2}〉$"));
    QStringList lines;
    QString heading;
    int n = 0;
    for (const CharacterSense &s : senses) {
        if (s.text.startsWith(u'【')) {
            lines.append(s.text);
            continue;
        }
        const QString text = senseText(s.text);
        if (partOfSpeech.match(text).hasMatch()) {
            heading = text;
            continue;
        }
        if (text.isEmpty())
            continue;
        if (!heading.isEmpty() && withExamples)
            lines.append(heading);
        heading.clear();
        lines.append(guardSee(senseNumber(++n) + text));
        if (withExamples)
            for (const QString &e : s.examples)
                if (const QString kept = cleanup::brokenEnds(cleanup::quotes(e)); !kept.isEmpty())
                    lines.append(guardSee(chinesePunctuation(kept)));
    }
    return lines;
}

} // namespace

QStringList renumbered(const QStringList &lines)
{
    static const QRegularExpression number(QStringLiteral("^(?:\\d{1,2}[.．]|[⒈-⒛]|[①-⑳])\\s*(.+)$"));
    QStringList out;
    QSet<QString> seen;
    int n = 0;
    for (const QString &line : lines) {
        const QRegularExpressionMatch m = number.match(line);
        const QString shown = m.hasMatch() ? m.captured(1) : line;
        if (seen.contains(shown))
            continue;
        seen.insert(shown);
        out.append(m.hasMatch() ? senseNumber(++n) + shown : line);
    }
    return out;
}

QString layoutStructuredCharacter(const QString &ch, const QStringList &readings, const CharacterSenses &senses,
    const ZiParsed &flattened, const QStringList &traditional, const QStringList &relatedWords,
    const QStringList &english, const QHash<QString, QStringList> &wordsOf, const QStringList &standard)
{
    ZiParsed parsed;
    bool structured = false;
    QStringList shown;
    for (const QString &r : readings) {
        const QList<CharacterSense> own = senses.sensesOf(r);
        structured = structured || !own.isEmpty();
        QStringList lines = numbered(own, false);
        if (lines.isEmpty()) {
            for (const ZiReadingBlock &b : flattened.blocks)
                if (b.reading == r)
                    lines += b.lines;
            lines = renumbered(lines);
        }
        if (lines.isEmpty())
            lines = wordsBlock(wordsOf.value(r));
        if (!lines.isEmpty())
            parsed.blocks.append({r, lines});
        // A reading after the first with neither senses nor words in any
        // source (那 nè) would promise what the entry cannot show.
        if (!lines.isEmpty() || shown.isEmpty() || standard.contains(r))
            shown.append(r);
    }
    if (!structured)
        return {};
    // The detailed senses in the header's order of readings, as the basic
    // ones (重: zhòng before chóng, whatever the source's order).
    QList<const CharacterReadingSenses *> inOrder;
    for (const CharacterReadingSenses &r : senses.detailed)
        inOrder.append(&r);
    std::stable_sort(inOrder.begin(), inOrder.end(), [&readings](const auto *a, const auto *b) {
        const auto rank = [&readings](const QString &r) {
            const qsizetype at = readings.indexOf(r);
            return at < 0 ? readings.size() : at;
        };
        return rank(a->reading) < rank(b->reading);
    });
    QStringList detailed;
    for (const CharacterReadingSenses *r : inOrder) {
        const QStringList lines = numbered(r->senses, true);
        if (lines.isEmpty())
            continue;
        detailed.append(r->reading);
        detailed += lines;
    }
    if (!detailed.isEmpty())
        parsed.blocks.append({QString(), detailed});
    return layoutCharacter(ch, shown, parsed, traditional, relatedWords, english);
}

bool hasBrokenText(const QString &ziText)
{
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|【"));
    static const QRegularExpression bareNumber(QStringLiteral("(?:^|\\s)[⒈-⒛](?:\\s|$)|^[⒈-⒛①-⑳]$"));
    for (const QString &line : ziText.split(lineEnds)) {
        const QString t = line.trimmed();
        if (t.endsWith(QStringLiteral("--")) || bareNumber.match(t).hasMatch())
            return true;
        if (t.count(u'《') > t.count(u'》') || t.count(u'“') > t.count(u'”'))
            return true;
    }
    return false;
}

int cutDetailedLines(const QString &ziText)
{
    const QString heading = QStringLiteral("【详细释义】");
    const qsizetype at = ziText.indexOf(heading);
    if (at < 0)
        return 0;
    const qsizetype end = ziText.indexOf(u'【', at + heading.size());
    int cut = 0;
    for (const QString &line : ziText.mid(at + heading.size(), end < 0 ? -1 : end - at - heading.size())
                                   .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        cut += QStringLiteral("，、：；,;:（(《“").contains(line.back()) || line.endsWith(QStringLiteral("--"));
    return cut;
}

QString withOwnExplanation(const QString &ziText, const QString &reading, const QString &explanationLines)
{
    QString lines = explanationLines;
    for (char16_t n = 0; n < 20; ++n)
        lines.replace(QChar(char16_t(u'①' + n)), QChar(char16_t(u'⒈' + n)));
    const QString block = QStringLiteral("【") + reading + QStringLiteral("】") + lines;
    qsizetype at = ziText.size();
    for (const QString &after : {QStringLiteral("【英文"), QStringLiteral("【字形】"), QStringLiteral("【相关词语】")})
        if (const qsizetype i = ziText.indexOf(after); i >= 0)
            at = qMin(at, i);
    return ziText.left(at) + block + ziText.mid(at);
}

QString layoutUnihanCharacter(const QString &ch, const QStringList &readings, const QString &definition,
    const QString &simplified, const QStringList &traditional, const QStringList &english)
{
    QString out = ch;
    if (!readings.isEmpty())
        out += QStringLiteral("【拼音】") + readings.join(QStringLiteral("，"));
    if (!definition.isEmpty())
        out += QStringLiteral("【英文释义】") + definition;
    if (!english.isEmpty())
        out += QStringLiteral("【英文】") + joinLines(english);
    if (!simplified.isEmpty() && simplified != ch)
        out += QStringLiteral("【字形】繁体字，见【") + simplified + QStringLiteral("】");
    else if (!traditional.isEmpty())
        out += QStringLiteral("【字形】简体字，繁体作") + traditional.join(QStringLiteral("、"));
    return out;
}

} // namespace mirulan::data
