/*
 * Joins the stroke orders of a character's two parts into one, and tells whether a character ends
 * in a hooked part. orderFromParts turns the composition's kind into places, gets each part's own
 * order from the caller's function and lets partAsWritten replace it where the place changes the
 * writing. endsWithHookedPart walks the composition map independently.
 */
#include "ComponentOrders.h"

#include <QHash>

namespace mirulan::data {

QString partAsWritten(const QString &part, int place, const QString &ownOrder)
{
    struct Form {
        const char16_t *part;
        int place;
        const char16_t *order;
    };
    // Built once, on the first call. The key is the part followed by its place digit, so 羊0 gives
    // 431113 and 羊2 gives 431121.
    static const QHash<QString, QString> forms = [] {
        const Form table[] = {
            {u"车", 0, u"1521"},
            {u"军", 0, u"451521"},
            {u"牛", 0, u"3121"},
            {u"羊", 0, u"431113"},
            {u"半", 0, u"43113"},
            {u"匕", 0, u"15"},
            {u"辛", 0, u"4143113"},
            {u"丰", 0, u"1113"},
            {u"雨", 2, u"14524444"},
            {u"羊", 2, u"431121"},
            {u"亦", 2, u"412234"},
            {u"卯", 2, u"35453"},
            {u"艹", 3, u"132"},
            {u"月", 3, u"2511"},
        };
        QHash<QString, QString> h;
        for (const Form &f : table)
            h.insert(QString::fromUtf16(f.part) + QChar(u'0' + f.place), QString::fromUtf16(f.order));
        return h;
    }();
    return forms.value(part + QChar(u'0' + place), ownOrder);
}

QString orderFromParts(const Composition &composition, const std::function<QString(const QString &)> &orderOf)
{
    const bool sideBySide = composition.kind == QLatin1String("a");
    if ((!sideBySide && composition.kind != QLatin1String("d")) || composition.parts.size() != 2)
        return {};
    const QString &first = composition.parts[0], &second = composition.parts[1];
    if (!singleCodePoint(first) || !singleCodePoint(second))
        return {};
    const QString a = orderOf(first), b = orderOf(second);
    // Half an order would pass for a whole one, so both are required, even for a part whose form
    // the table has.
    if (a.isEmpty() || b.isEmpty())
        return {};
    return partAsWritten(first, sideBySide ? 0 : 2, a) + partAsWritten(second, sideBySide ? 1 : 3, b);
}

bool endsWithHookedPart(const QString &ch, const QHash<QString, Composition> &compositions)
{
    static const QString hooked = QStringLiteral("力刀九匕");
    QString part = ch;
    // The bound ends the walk should the compositions lead back to themselves.
    for (int depth = 0; depth < 8; ++depth) {
        // The size test matters because contains() looks for substrings: an empty part would match
        // too.
        if (part.size() == 1 && hooked.contains(part))
            return true;
        const auto it = compositions.constFind(part);
        if (it == compositions.constEnd() || it->parts.isEmpty() || it->kind == QLatin1String("lock"))
            return false;
        part = it->parts.last();
    }
    return false;
}

} // namespace mirulan::data
