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

// Position of the next CR LF at or after from, or -1.  Scans for the single
// CR, which is much faster than a two-character search.
qsizetype nextLineEnd(QStringView text, qsizetype from)
{
    for (qsizetype at = text.indexOf(u'\r', from); at >= 0; at = text.indexOf(u'\r', at + 1))
        if (at + 1 < text.size() && text[at + 1] == u'\n')
            return at;
    return -1;
}

// Position of the last CR LF that starts before `before`, or -1.
qsizetype previousLineEnd(QStringView text, qsizetype before)
{
    for (qsizetype at = before > 0 ? text.lastIndexOf(u'\r', before - 1) : -1; at >= 0;
         at = at > 0 ? text.lastIndexOf(u'\r', at - 1) : -1)
        if (at + 1 < text.size() && text[at + 1] == u'\n')
            return at;
    return -1;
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
    constexpr qsizetype maxLines = 192;
    const QStringView text(radicalListUtf16);

    // The lines looked at are the first ones in order, so the first line that
    // holds the character is the line of its first occurrence, if that line is
    // among them.
    // An occurrence inside a line's own label ("[左阝部]" holds 左, every
    // label holds 部) names no radical of the character: only the characters
    // filed after the label count.
    qsizetype hit = -1;
    qsizetype lineStart = 0;
    for (qsizetype from = 0; !ch.isEmpty();) {
        hit = text.indexOf(ch, from);
        if (hit < 0)
            return {};
        const qsizetype previousEnd = previousLineEnd(text, hit);
        lineStart = previousEnd < 0 ? 0 : previousEnd + 2;
        const qsizetype labelEnd = text.indexOf(u']', lineStart);
        if (labelEnd < 0 || hit > labelEnd)
            break;
        from = labelEnd + 1;
    }
    if (hit < 0)
        return {};
    const qsizetype end = nextLineEnd(text, lineStart);
    if (lineStart > 0) {
        qsizetype lineIndex = 0;
        for (qsizetype at = nextLineEnd(text, 0); at >= 0 && at < lineStart; at = nextLineEnd(text, at + 2))
            if (++lineIndex >= maxLines)
                return {};
        // Lines after the first count only when their CR LF lies within the
        // 20000 characters that begin with the LF ending the first line.
        const qsizetype windowEnd = nextLineEnd(text, 0) + 1 + windowLength;
        if (end < 0 || end + 2 > windowEnd)
            return {};
    }
    QStringView line = end < 0 ? text.mid(lineStart) : text.mid(lineStart, end - lineStart);
    if (line.startsWith(u'['))
        line = line.mid(1);
    const qsizetype close = line.indexOf(u']');
    return (close < 0 ? line : line.left(close)).toString();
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

CharacterCodes codesOf(const CharacterInput &character, const CodeLists &lists, const OutsideGbkCodes &outsideGbk)
{
    if (character.gbk.isEmpty())
        return outsideGbk.find(character.text).value_or(CharacterCodes());
    CharacterCodes codes;
    codes.strokes = gbk::decode(strokeCount(lists.strokeCount, character.gbk));
    codes.strokeOrder = strokeOrderNames(gbk::decode(strokeOrderDigits(lists.strokeOrder, character.gbk)));
    codes.radical = radical(lists.radicalUtf16, character.text);
    codes.wubi = gbk::decode(wubi(lists.wubi, character.gbk));
    return codes;
}

} // namespace mirulan::fields
