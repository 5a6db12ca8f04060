#include "CharacterFields.h"

#include "Gbk.h"

namespace mirulan::fields {

namespace {

// The bytes of text[from, from + length) up to and including the first space,
// or empty when that window holds no space.
QByteArray throughFirstSpace(const QByteArray &text, qsizetype from, qsizetype length)
{
    if (from >= text.size())
        return {};
    const QByteArray window = text.mid(from, length);
    const qsizetype space = window.indexOf(' ');
    return space < 0 ? QByteArray() : window.left(space + 1);
}

} // namespace

QByteArray strokeCount(const QByteArray &strokeCountList, const QByteArray &charGbk)
{
    const qsizetype at = gbk::find(strokeCountList, charGbk);
    if (at < 0)
        return {};
    const qsizetype space = strokeCountList.mid(at, 5000).indexOf(' ');
    if (space < 0)
        return {};
    return throughFirstSpace(strokeCountList, at + space + 1, 20);
}

QByteArray strokeOrderDigits(const QByteArray &strokeOrderList, const QByteArray &charGbk)
{
    const qsizetype at = gbk::find(strokeOrderList, charGbk);
    if (at < 0)
        return {};
    return throughFirstSpace(strokeOrderList, at + 2, 50);
}

QString strokeOrderNames(const QString &digits)
{
    QString names = digits;
    names.replace(QLatin1Char('1'), QStringLiteral("横"));
    names.replace(QLatin1Char('2'), QStringLiteral("竖"));
    names.replace(QLatin1Char('3'), QStringLiteral("撇"));
    names.replace(QLatin1Char('4'), QStringLiteral("捺"));
    names.replace(QLatin1Char('5'), QStringLiteral("折"));
    return names;
}

QString radical(const QString &radicalListUtf16, const QString &ch)
{
    constexpr qsizetype windowLength = 20000;
    constexpr int maxLines = 192;
    const QStringView text(radicalListUtf16);
    const QLatin1StringView lineEnd("\r\n");

    const qsizetype firstEnd = text.indexOf(lineEnd);
    // Lines after the first count only when their CR LF ends before this.
    const qsizetype windowEnd = firstEnd < 0 ? -1 : firstEnd + 1 + windowLength;

    qsizetype lineStart = 0;
    for (int line = 0; line < maxLines && lineStart <= text.size(); ++line) {
        const qsizetype end = text.indexOf(lineEnd, lineStart);
        if (line > 0 && (end < 0 || end + 2 > windowEnd))
            break;
        const QStringView current = end < 0 ? text.mid(lineStart) : text.mid(lineStart, end - lineStart);
        if (current.contains(ch)) {
            QStringView label = current.startsWith(QLatin1Char('[')) ? current.mid(1) : current;
            const qsizetype close = label.indexOf(QLatin1Char(']'));
            return (close < 0 ? label : label.left(close)).toString();
        }
        if (end < 0)
            break;
        lineStart = end + 2;
    }
    return {};
}

QByteArray wubi(const QByteArray &wubiList, const QByteArray &charGbk)
{
    const qsizetype at = gbk::find(wubiList, charGbk);
    if (at < 0)
        return {};
    QByteArray code = throughFirstSpace(wubiList, at + 2, 6);
    // Letters only: the window may end inside a double-byte character.
    for (char &c : code)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return code;
}

} // namespace mirulan::fields
