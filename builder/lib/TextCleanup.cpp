#include "TextCleanup.h"

#include <QRegularExpression>
#include <QStringList>

namespace mirulan::data::cleanup {

QString quotes(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool open = false;      // a “ waits for its ”
    bool asciiOpen = false; // an ASCII " waits for its partner
    const qsizetype asciiCount = text.count(QLatin1Char('"'));
    qsizetype asciiSeen = 0;
    for (const QChar c : text) {
        if (c == u'“') {
            open = true;
            out.append(c);
        } else if (c == u'”') {
            if (open)
                out.append(c);
            open = false;
        } else if (c == u'"') {
            ++asciiSeen;
            // An odd one out at the end has no partner: drop it.
            if (!asciiOpen && asciiSeen == asciiCount && asciiCount % 2 == 1)
                continue;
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
    static const QRegularExpression lost(QStringLiteral(
        "@|(?<![A-Za-z])f[0-9a-f]{3}(?![A-Za-z])|\\p{Han}[A-Za-z](?![A-Za-z])|(?<![A-Za-z])[A-Za-z]\\p{Han}"));
    // Letters inside brackets are readings ("闯将(-ｊｉàｎｇ)"), not losses.
    QString outside = word;
    outside.remove(QRegularExpression(QStringLiteral("\\([^)]*\\)")));
    return lost.match(outside).hasMatch();
}

} // namespace mirulan::data::cleanup
