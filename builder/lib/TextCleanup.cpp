/*
 * Repairs and judges dictionary text: it pairs quotation marks, normalises line breaks, cuts off
 * unfinished ends, and recognises words with damaged characters and entries that stand for
 * nothing. The public functions do not call one another and keep no state between calls, so the
 * caller chooses which to apply and in what order.
 */
#include "TextCleanup.h"

#include <QRegularExpression>
#include <QStringList>

namespace mirulan::data::cleanup {

QString quotes(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool open = false; // a “ waits for its ”
    bool asciiOpen = false; // an ASCII " waits for its partner
    const qsizetype asciiCount = text.count(QLatin1Char('"'));
    qsizetype asciiSeen = 0;
    for (const QChar c : text) {
        if (c == u'“') {
            open = true;
            out.append(c);
        } else if (c == u'”') {
            // open is a flag, not a depth: a ” is kept if a “ came since the last ” or line break,
            // and a second ” in a row is dropped.
            if (open)
                out.append(c);
            open = false;
        } else if (c == u'"') {
            ++asciiSeen;
            // An odd one out at the end has no partner: drop it.
            if (!asciiOpen && asciiSeen == asciiCount && asciiCount % 2 == 1)
                continue;
            // ASCII quotes alternate between opening and closing, and a line break does not reset
            // them. With three in the text, the first two become “ and ” and the third is dropped.
            out.append(asciiOpen ? u'”' : u'“');
            asciiOpen = !asciiOpen;
        } else {
            if (c == u'\n')
                open = false;
            out.append(c);
        }
    }
    return out;
}

QString lines(const QString &text)
{
    QStringList kept;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &line : t.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            kept.append(trimmed);
    }
    return kept.join(QStringLiteral("\r\n"));
}

bool hasLostCharacter(const QString &word)
{
    // A lone Latin letter touching a Han character counts as a loss, as in "学x"; a run of two or
    // more letters, as in "学ABC", does not.
    static const QRegularExpression lost(QStringLiteral(
        "@|(?<![A-Za-z])f[0-9a-f]{3}(?![A-Za-z])|\\p{Han}[A-Za-z](?![A-Za-z])|(?<![A-Za-z])[A-Za-z]\\p{Han}"));
    // Letters inside brackets are readings ("闯将(-ｊｉàｎｇ)"), not losses.
    QString outside = word;
    outside.remove(QRegularExpression(QStringLiteral("\\([^)]*\\)")));
    return lost.match(outside).hasMatch();
}

namespace {
// The opening mark of text that was never closed, or -1.
qsizetype lastUnclosed(const QString &text)
{
    static const QString open = QStringLiteral("《“（(【〔");
    static const QString close = QStringLiteral("》”）)】〕");
    QList<qsizetype> stack;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype o = open.indexOf(text[i]);
        if (o >= 0) {
            stack.append(i);
            continue;
        }
        const qsizetype c = close.indexOf(text[i]);
        // A closing mark counts only if it matches the innermost open one; others are ignored. In
        // "《a（b》" both openings stay on the stack and the result is 0, the earliest.
        if (c >= 0 && !stack.isEmpty() && open.indexOf(text[stack.last()]) == c)
            stack.removeLast();
    }
    return stack.isEmpty() ? -1 : stack.first();
}

bool endsInDash(const QString &text)
{
    return text.endsWith(QStringLiteral("--")) || text.endsWith(QStringLiteral("——")) || text.endsWith(u'－');
}
} // namespace

QString brokenEnds(const QString &line)
{
    QString text = line.trimmed();
    const qsizetype source = text.lastIndexOf(QStringLiteral("--"));
    const qsizetype open = lastUnclosed(text);
    // A quotation whose source broke off: without its source it is no quotation.
    if (endsInDash(text) || (source >= 0 && open > source))
        return {};
    if (open >= 0) {
        text.truncate(open);
        // The cut can leave a comma or dash that led into the removed part. Lines without an
        // unclosed mark keep their final punctuation.
        while (!text.isEmpty() && QStringLiteral(",，;；、:：-—·").contains(text.back()))
            text.chop(1);
        text = text.trimmed();
    }
    return text;
}

bool isPlaceholder(const QString &text)
{
    static const QStringList none{QStringLiteral("无"), QStringLiteral("无。"), QStringLiteral("暂无"),
        QStringLiteral("略"), QStringLiteral("-"), QStringLiteral("—"), QStringLiteral("——"), QStringLiteral("－"),
        QStringLiteral("无出处"), QStringLiteral("无示例"), QStringLiteral("none")};
    // The whole trimmed text must match, so a real entry that merely begins with 无 is not taken
    // for a placeholder.
    return none.contains(text.trimmed());
}

} // namespace mirulan::data::cleanup
