// The word entries of the detailed dictionary that a character's "more" text
// holds after the character's own senses:
//   国家
//   guójiā
//   (1)
//   [state]∶长期占有一块固定领土……
//   世俗国家
//   (2)
//   ...
// A word entry runs until the next word line with its reading, or until a
// block of the character itself ("国", "的2", "学\n（寃）") begins.
#include "Sources.h"

#include <QRegularExpression>

namespace mirulan::data {

namespace {
bool isHan(QChar c)
{
    return (c >= QChar(0x3400) && c <= QChar(0x9FFF)) || c == u'〇' || c.isSurrogate();
}

bool isWordLine(const QString &line, const QString &ch)
{
    if (line.size() < 2 * ch.size() || !line.startsWith(ch))
        return false;
    for (const QChar c : line)
        if (!isHan(c))
            return false;
    return true;
}

bool isReadingLine(const QString &line)
{
    static const QRegularExpression reading(QStringLiteral(
        "^[a-zāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜüɡɑêńňǹḿ]+(?:[ '’·－\\-/]*[a-zāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜüɡɑêńňǹḿ]+)*$"));
    return reading.match(line).hasMatch();
}

bool isSenseNumber(const QString &line)
{
    static const QRegularExpression number(QStringLiteral("^[(（]\\d{1,2}[)）]$"));
    return number.match(line).hasMatch();
}

// The character's own block: the character alone or numbered ("的2"), or
// the closing lines of the basic entries.
bool startsCharacterBlock(const QString &line, const QString &ch)
{
    static const QRegularExpression numbered(QStringLiteral("^\\d{0,2}$"));
    if (line.startsWith(ch) && numbered.match(line.mid(ch.size())).hasMatch())
        return true;
    return line.startsWith(QStringLiteral("笔画数")) || line.startsWith(QStringLiteral("郑码"));
}

// "[state;nation]∶长期占有…", "[state] 国家大权", "[state guest]", "国家大权":
// the English gloss and the Chinese text of a sense.
void splitGloss(QString line, MoreSense &sense)
{
    line = line.trimmed();
    if (line.startsWith(u'[')) {
        const qsizetype close = line.indexOf(u']');
        if (close > 0) {
            sense.english = line.mid(1, close - 1).trimmed();
            line = line.mid(close + 1).trimmed();
            while (line.startsWith(u'∶') || line.startsWith(u'：') || line.startsWith(u':'))
                line = line.mid(1).trimmed();
            // A register mark in brackets after the gloss ("[口]∶母亲") is the
            // dictionary's 〈口〉.
            static const QRegularExpression mark(QStringLiteral("^\\[(\\p{Han}{1,2})\\]\\s*[∶：:]?\\s*"));
            if (const QRegularExpressionMatch m = mark.match(line); m.hasMatch())
                line = QStringLiteral("〈%1〉").arg(m.captured(1)) + line.mid(m.capturedEnd());
        }
    } else {
        // A gloss at the end of the text: "国家 [country;state;nation]".
        static const QRegularExpression trailing(QStringLiteral("\\s*\\[([^\\]\\p{Han}]+)\\]\\s*(?:[。.]?)$"));
        const QRegularExpressionMatch m = trailing.match(line);
        if (m.hasMatch()) {
            sense.english = m.captured(1).trimmed();
            line = line.left(m.capturedStart()).trimmed();
        }
    }
    sense.chinese = line;
}
} // namespace

QList<MoreWord> harvestMoreWords(const QString &ch, const QString &more)
{
    QList<MoreWord> words;
    QStringList lines;
    for (const QString &raw : more.split(QLatin1Char('\n')))
        lines.append(raw.trimmed());
    MoreWord *current = nullptr;
    bool expectSense = false; // after "(n)" the next line is the sense's gloss and text
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.isEmpty())
            continue;
        if (i + 1 < lines.size() && isWordLine(line, ch) && isReadingLine(lines[i + 1])) {
            // The source writes the a of a neutral tone "ɑ", as it writes g "ɡ".
            words.append({line, QString(lines[i + 1]).replace(QChar(0x0251), QLatin1Char('a')), {}});
            current = &words.last();
            expectSense = true;
            ++i;
            continue;
        }
        if (!current)
            continue;
        if (startsCharacterBlock(line, ch)) {
            current = nullptr;
            continue;
        }
        if (isSenseNumber(line)) {
            expectSense = true;
            continue;
        }
        if (expectSense || current->senses.isEmpty()) {
            MoreSense sense;
            splitGloss(line, sense);
            current->senses.append(sense);
            expectSense = false;
            continue;
        }
        current->senses.last().examples.append(line);
    }
    // An entry without any sense says nothing.
    words.removeIf([](const MoreWord &w) { return w.senses.isEmpty(); });
    return words;
}

} // namespace mirulan::data
