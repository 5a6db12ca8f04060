/*
 * Loads the Xinhua dictionary from four gzipped JSON files, and synonym groups and antonym pairs
 * from two plain text lists. readXinhua gives each file a task of its own that fills a local
 * result, and the results are joined only at the end, so the tasks share no data they write to. A
 * file that is not a JSON array throws, while a single odd record is skipped or left with empty
 * fields.
 */
#include "Sources.h"

#include "AppError.h"
#include "Decompress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <future>

namespace mirulan::data {

// Counts code points, not UTF-16 units, so a rare character stored as a surrogate pair still
// passes. Empty or longer text gives 0, which callers can test as "not one character".
char32_t singleCodePoint(const QString &text)
{
    const QList<uint> cps = text.toUcs4();
    return cps.size() == 1 ? static_cast<char32_t>(cps[0]) : 0;
}

QString fromCodePoint(char32_t cp)
{
    // Above U+FFFF the string holds two UTF-16 units, so its size is not always 1.
    return QString::fromUcs4(&cp, 1);
}

namespace {
QJsonArray parseArray(const QByteArray &json, const QString &what)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // Valid JSON of another kind, such as an object, is refused too; the parser then has no error
    // of its own to report, and the name in the message tells which file it was.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        throw AppError(QStringLiteral("%1: not a JSON array (%2)").arg(what, error.errorString()));
    return doc.array();
}

// Only JSON strings come through: a missing name or a number gives an empty string, not an error.
QString field(const QJsonObject &o, const char *name)
{
    return o.value(QLatin1String(name)).toString();
}
} // namespace

void parseMoreTail(const QString &more, XinhuaCharacter &into)
{
    // The basic entries close with "笔画数N，部首X，笔顺编号D"; every reading
    // repeats it, the last one is as good as any.
    static const QRegularExpression tail(QStringLiteral("笔画数(\\d+)，部首([^，\\n]*)，笔顺编号([1-5]+)"));
    const qsizetype at = more.lastIndexOf(QStringLiteral("笔画数"));
    if (at < 0)
        return;
    // The search starts at the last 笔画数, so if that one is malformed the earlier ones are not
    // tried and the fields keep their values. "笔画数5，部首口，笔顺编号25121" gives 5, 口 and "25121"; the
    // order stays text, one digit a stroke.
    const QRegularExpressionMatch m = tail.match(more, at);
    if (!m.hasMatch())
        return;
    into.moreStrokes = m.captured(1).toInt();
    into.moreRadical = m.captured(2).trimmed();
    into.moreStrokeOrder = m.captured(3);
}

void parseXinhuaCharacters(const QByteArray &json, XinhuaSource &into)
{
    for (const QJsonValue v : parseArray(json, QStringLiteral("word.json"))) {
        const QJsonObject o = v.toObject();
        XinhuaCharacter c;
        c.ch = field(o, "word").trimmed();
        // Entries that are empty or longer than one character are dropped before their long texts
        // are parsed.
        if (!singleCodePoint(c.ch))
            continue;
        c.oldword = field(o, "oldword").trimmed();
        c.pinyin = field(o, "pinyin").trimmed();
        c.radical = field(o, "radicals").trimmed();
        // Text that is not a number gives 0 strokes.
        c.strokes = field(o, "strokes").trimmed().toInt();
        c.explanation = field(o, "explanation");
        const QString more = field(o, "more");
        parseMoreTail(more, c);
        c.senses = parseCharacterSenses(c.ch, more);
        // Has to come before the next statement, which moves c and its ch away.
        into.moreWords.append(harvestMoreWords(c.ch, more));
        into.characters.append(std::move(c));
    }
}

XinhuaSource readXinhua(const QString &dir)
{
    // Decoding and parsing the four files is independent work.
    auto load = [&dir](const char *name) { return gunzipFile(dir + QLatin1Char('/') + QLatin1String(name)); };
    // The tasks hold references to dir and load. That holds even if a get() below throws, since a
    // future from std::async waits for its task when destroyed, and these are destroyed before
    // load.
    auto chars = std::async(std::launch::async, [&] {
        XinhuaSource part;
        parseXinhuaCharacters(load("word.json.gz"), part);
        return part;
    });
    auto words = std::async(std::launch::async, [&] {
        QList<WordEntry> list;
        for (const QJsonValue v : parseArray(load("ci.json.gz"), QStringLiteral("ci.json"))) {
            const QJsonObject o = v.toObject();
            list.append({field(o, "ci"), field(o, "explanation")});
        }
        return list;
    });
    auto idioms = std::async(std::launch::async, [&] {
        QList<IdiomEntry> list;
        for (const QJsonValue v : parseArray(load("idiom.json.gz"), QStringLiteral("idiom.json"))) {
            const QJsonObject o = v.toObject();
            // The braces fill the entry by position, so the order here must follow the fields of
            // the struct.
            list.append({field(o, "word"), field(o, "pinyin"), field(o, "explanation"), field(o, "derivation"),
                field(o, "example")});
        }
        return list;
    });
    auto sayings = std::async(std::launch::async, [&] {
        QList<SayingEntry> list;
        for (const QJsonValue v : parseArray(load("xiehouyu.json.gz"), QStringLiteral("xiehouyu.json"))) {
            const QJsonObject o = v.toObject();
            list.append({field(o, "riddle"), field(o, "answer")});
        }
        return list;
    });
    XinhuaSource s;
    // get() waits for the task and rethrows what it threw, so a bad file surfaces here in the
    // calling thread. Only the two lists that parseXinhuaCharacters fills are taken over.
    XinhuaSource part = chars.get();
    s.characters = std::move(part.characters);
    s.moreWords = std::move(part.moreWords);
    s.words = words.get();
    s.idioms = idioms.get();
    s.sayings = sayings.get();
    return s;
}

LexiconSource parseLexicon(const QByteArray &synonyms, const QByteArray &antonyms)
{
    LexiconSource lex;
    for (const QByteArray &raw : synonyms.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // "Aa01A01= 人 士 人物": a code, "=" for a synonym group, the words.
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        // In the sample line the space is at 8 and the "=" at 7. A line that starts with a space
        // was trimmed, and one with no space gives -1, so the test also keeps the index in range.
        if (space < 1 || line.at(space - 1) != QLatin1Char('='))
            continue;
        const QStringList group = line.mid(space + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A group of one word names no synonym.
        if (group.size() > 1)
            lex.synonymGroups.append(group);
    }
    // The pairs are joined by a run of dashes, of more than one kind (——, ──).
    static const QRegularExpression dashes(QStringLiteral("[—─―－]+|-{2,}"));
    for (const QByteArray &raw : antonyms.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const QRegularExpressionMatch m = dashes.match(line);
        // A line that opens with dashes has no first word.
        if (!m.hasMatch() || m.capturedStart() == 0)
            continue;
        const QString word = line.left(m.capturedStart()).trimmed();
        // The first run of dashes splits the line: in "大——小" it covers 1 to 3, leaving 大 and 小. A
        // single ASCII hyphen does not split.
        const QString antonym = line.mid(m.capturedEnd()).trimmed();
        // Each pair is stored in the direction of the file only, and repeated pairs are kept.
        if (!word.isEmpty() && !antonym.isEmpty() && word != antonym)
            lex.antonyms.append({word, antonym});
    }
    return lex;
}

LexiconSource readLexicon(const QString &dir)
{
    return parseLexicon(
        readWholeFile(dir + QStringLiteral("/synonym-cilin.txt")), readWholeFile(dir + QStringLiteral("/antonym.txt")));
}

} // namespace mirulan::data
