#include "CharacterSenses.h"

#include "DamagedText.h"
#include "Readings.h"
#include "TextCleanup.h"

#include <QRegularExpression>

namespace mirulan::data {

namespace {
const QString kLetters = QStringLiteral("a-zāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜüɡ");

bool isSenseNumber(const QString &line)
{
    static const QRegularExpression number(QStringLiteral("^[(（]\\d{1,2}[)）]$"));
    return number.match(line).hasMatch();
}

// "閘", "（閘）", "（⑩噹）": the traditional form the source writes after the head.
bool isFormLine(const QString &line)
{
    static const QRegularExpression form(
        QStringLiteral("^(?:[\\x{3400}-\\x{9FFF}\\x{20000}-\\x{2FFFF}]{1,4}|[（(][^）)a-z]{1,10}[）)])$"));
    return form.match(line).hasMatch();
}

// A line made of pinyin only ("chángbō", "cháng jiāng"): the reading line of a word.
bool isPinyinLine(const QString &line)
{
    static const QRegularExpression pinyin(QStringLiteral("^[%1A-Z'’－\\- ]+$").arg(kLetters));
    return !line.isEmpty() && pinyin.match(line).hasMatch();
}

// The English the detailed dictionary puts in brackets ("[be long]",
// "[of,'s]", "[used … with得or不to indicate…]", or one the scrape cut off).
QString withoutEnglish(QString text)
{
    static const QRegularExpression english(
        QStringLiteral("\\s*\\[(?:[^\\]\\x{3400}-\\x{9FFF}]*|[A-Za-z][^\\]]*)(?:\\]|$)"));
    return text.replace(english, QString());
}

// A sense without its English, its labels ("[方]" → "〈方〉") and the part
// of speech that leaked in ("pron. ").
QString chineseOnly(QString text)
{
    static const QRegularExpression label(QStringLiteral("\\[([\\x{3400}-\\x{9FFF}]{1,2})\\][∶：]?"));
    static const QRegularExpression partOfSpeech(QStringLiteral("^(?:[a-z]{1,5}\\.\\s*)+"));
    text = withoutEnglish(text);
    text.replace(label, QStringLiteral("〈\\1〉"));
    text = text.trimmed();
    text.remove(partOfSpeech);
    while (text.startsWith(u'∶') || text.startsWith(u'：') || text.startsWith(u'。') || text.startsWith(u'-'))
        text = text.mid(1).trimmed();
    // "同本义" points at the etymology, which is not shown: what it explains
    // in brackets stays, else the sense goes.
    static const QRegularExpression sameAsOrigin(QStringLiteral("^同本义[。,，;；]?(?:[(（](.*)[)）])?$"));
    if (const QRegularExpressionMatch m = sameAsOrigin.match(text); m.hasMatch())
        return m.captured(1).trimmed();
    static const QRegularExpression originThen(QStringLiteral("^同本义[。,，;；](.+)$"));
    if (const QRegularExpressionMatch m = originThen.match(text); m.hasMatch())
        return m.captured(1).trimmed();
    // A part of speech whose brackets the scrape lost ("助") heads the
    // senses after it, as "〈助〉" does.
    static const QRegularExpression bareLabel(QStringLiteral("^[名动形副助介连代量数叹]$"));
    if (bareLabel.match(text).hasMatch())
        return QStringLiteral("〈") + text + QStringLiteral("〉");
    return text == QStringLiteral("又") ? QString() : text;
}

// A quotation or example with a character the scrape lost.
bool isDamagedExample(const QString &line)
{
    return !damaged::lostCharacters(line).isEmpty();
}

// A sense the scrape cut off has no closing punctuation.
bool endsWhole(const QString &text)
{
    return !text.isEmpty() && QStringLiteral("。）)！？”」】").contains(text.back());
}

struct Head {
    QString reading;
    bool basic = false;
    qsizetype bodyAt = -1; // first line after the reading line; -1: no head here
};

Head headAt(const QString &ch, const QStringList &lines, qsizetype i)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{0,2}$"));
    static const QRegularExpression basicReading(
        QStringLiteral("^([%1]+)[\\s　]+[\\x{3105}-\\x{312F}\\x{02C7}-\\x{02D9}╝ˊˋ˙]").arg(kLetters));
    const QString &line = lines[i];
    if (!line.startsWith(ch) || !digits.match(line.mid(ch.size())).hasMatch())
        return {};
    qsizetype j = i + 1;
    for (int skipped = 0;
         skipped < 2 && j < lines.size() && (lines[j] == QStringLiteral("(1)") || isFormLine(lines[j])); ++skipped)
        ++j;
    if (j >= lines.size())
        return {};
    if (const QRegularExpressionMatch m = basicReading.match(lines[j]); m.hasMatch()) {
        const QString reading = readings::normalizeMarked(m.captured(1));
        return reading.isEmpty() ? Head{} : Head{reading, true, j + 1};
    }
    const QString reading = readings::normalizeMarked(lines[j]);
    return reading.isEmpty() ? Head{} : Head{reading, false, j + 1};
}

// A word entry of the detailed dictionary: the word, then its reading.
bool isWordHead(const QString &ch, const QStringList &lines, qsizetype i)
{
    return lines[i].size() > ch.size() && lines[i].startsWith(ch) && i + 1 < lines.size() && isPinyinLine(lines[i + 1]);
}

// "〔～庆〕地名…": a sub-entry keeps its headword, 【重庆】地名….
QString subEntry(const QString &ch, const QString &line)
{
    static const QRegularExpression sub(QStringLiteral("^〔([^〕]{1,8})〕(.*)$"));
    const QRegularExpressionMatch m = sub.match(line);
    if (!m.hasMatch())
        return {};
    QString head = m.captured(1);
    head.replace(u'～', ch);
    return QStringLiteral("【") + head + QStringLiteral("】") + m.captured(2).trimmed();
}

void addSense(QList<CharacterSense> &senses, CharacterSense sense)
{
    sense.text = cleanup::brokenEnds(cleanup::quotes(damaged::repairDebris(sense.text.trimmed())));
    if (damaged::hasChineseText(sense.text) || sense.text.startsWith(u'〈'))
        senses.append(std::move(sense));
}

// The basic dictionary's block: numbered senses "(1)" … up to "郑码".
qsizetype readBasic(const QString &ch, const QStringList &lines, qsizetype i, CharacterReadingSenses &into)
{
    // "～舟?(2)数学上…": the slip that lost a character also ate the line
    // break before the next number; the sense it ends in is garbled.
    static const QRegularExpression gluedNumber(QStringLiteral("^(.*)\\?[(（](\\d{1,2})[)）](.*)$"));
    CharacterSense current;
    bool closed = false;
    for (; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (const QRegularExpressionMatch m = gluedNumber.match(line); m.hasMatch()) {
            current = {m.captured(3), {}};
            continue;
        }
        if (line.startsWith(QStringLiteral("郑码")) || line.startsWith(QStringLiteral("笔画数"))) {
            closed = true;
            break;
        }
        if (headAt(ch, lines, i).bodyAt >= 0)
            break;
        if (isSenseNumber(line)) {
            addSense(into.senses, std::exchange(current, {}));
            continue;
        }
        if (const QString sub = subEntry(ch, line); !sub.isEmpty()) {
            addSense(into.senses, std::exchange(current, {}));
            addSense(into.senses, {sub, {}});
            continue;
        }
        current.text += line;
    }
    addSense(into.senses, current);
    // A block the scrape cut off may end inside its last sense.
    if (!closed && !into.senses.isEmpty() && !endsWhole(into.senses.last().text))
        into.senses.removeLast();
    return i;
}

// The detailed dictionary's block: "(n)" then the sense with its English,
// then quotations; up to "另见…" or the first word entry.
qsizetype readDetailed(const QString &ch, const QStringList &lines, qsizetype i, CharacterReadingSenses &into)
{
    // The etymology, whole ("(象形。…)") or with its reading of the old
    // text after it ("(会意。…)。段玉裁…本义迟到").
    static const QRegularExpression etymology(
        QStringLiteral("^[(（](?:.*[)）]$|(?:会意|形声|象形|指事|假借|转注)[。,，])"));
    // A block may give its one sense without a number ("子 / zǐ / 你--尊称对方").
    bool senseLine = true;
    // Quotations of a sense that was left out (the etymology, a bare
    // 同本义) do not go to the sense before it.
    bool kept = false;
    static const QRegularExpression originalSense(QStringLiteral("本义([^)）]+)"));
    bool fromOrigin = false;
    for (; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.startsWith(QStringLiteral("另见")) || line.startsWith(QStringLiteral("又见"))) {
            ++i;
            break;
        }
        if (headAt(ch, lines, i).bodyAt >= 0 || isWordHead(ch, lines, i))
            break;
        if (isSenseNumber(line)) {
            senseLine = true;
            continue;
        }
        if (!std::exchange(senseLine, false)) {
            // Quotations ("…--《诗》") illustrate the sense before them.
            if (kept && line.contains(QStringLiteral("--")) && !isDamagedExample(line))
                into.senses.last().examples.append(withoutEnglish(damaged::repairDebris(line)));
            continue;
        }
        if (etymology.match(line).hasMatch()) {
            // An etymology that runs on into the old text stands for the
            // original sense it names.
            const QRegularExpressionMatch m = originalSense.match(line);
            const QString origin = m.hasMatch() ? m.captured(1).trimmed() : QString();
            const bool whole = QStringLiteral(")）").contains(line.back());
            if (whole || origin.isEmpty()) {
                kept = false;
                continue;
            }
            const qsizetype before = into.senses.size();
            addSense(into.senses, {chineseOnly(origin), {}});
            kept = fromOrigin = into.senses.size() > before;
            continue;
        }
        // Examples carry no English; "如此,这样 [so]" is a sense.
        static const QRegularExpression english(QStringLiteral("\\[[A-Za-z]"));
        if (line.startsWith(QStringLiteral("又如")) || (line.startsWith(u'如') && !line.contains(english))) {
            if (kept && !isDamagedExample(line))
                into.senses.last().examples.append(withoutEnglish(damaged::repairDebris(line)));
            continue;
        }
        const QString text = chineseOnly(damaged::repairDebris(line));
        // More quotations of the sense before: "又", or a bare 同本义 after
        // the original sense.
        if (text.isEmpty()
            && (line == QStringLiteral("又") || (fromOrigin && line.startsWith(QStringLiteral("同本义")))))
            continue;
        fromOrigin = false;
        const qsizetype before = into.senses.size();
        addSense(into.senses, {text, {}});
        kept = into.senses.size() > before;
    }
    return i;
}
} // namespace

QStringList CharacterSenses::readings() const
{
    QStringList out;
    for (const auto *list : {&basic, &detailed})
        for (const CharacterReadingSenses &r : *list)
            if (!out.contains(r.reading))
                out.append(r.reading);
    return out;
}

QList<CharacterSense> CharacterSenses::sensesOf(const QString &reading) const
{
    QList<CharacterSense> out;
    for (const auto *list : {&basic, &detailed}) {
        for (const CharacterReadingSenses &r : *list)
            if (r.reading == reading)
                out += r.senses;
        if (!out.isEmpty())
            return out;
    }
    return out;
}

CharacterSenses parseCharacterSenses(const QString &ch, const QString &more)
{
    CharacterSenses parsed;
    QStringList lines;
    for (const QString &raw : QString(more).remove(u'\r').split(u'\n'))
        if (const QString line = raw.trimmed(); !line.isEmpty())
            lines.append(line);
    for (qsizetype i = 0; i < lines.size();) {
        const Head head = headAt(ch, lines, i);
        if (head.bodyAt < 0) {
            ++i;
            continue;
        }
        QList<CharacterReadingSenses> &list = head.basic ? parsed.basic : parsed.detailed;
        // The detailed dictionary splits a reading by part of speech: one
        // list of senses per reading.
        auto same = std::find_if(
            list.begin(), list.end(), [&](const CharacterReadingSenses &r) { return r.reading == head.reading; });
        CharacterReadingSenses fresh{head.reading, {}};
        CharacterReadingSenses &into = (!head.basic && same != list.end()) ? *same : fresh;
        i = head.basic ? readBasic(ch, lines, head.bodyAt, into) : readDetailed(ch, lines, head.bodyAt, into);
        if (&into == &fresh && (!fresh.senses.isEmpty() || !head.basic))
            list.append(std::move(fresh));
    }
    return parsed;
}

} // namespace mirulan::data
