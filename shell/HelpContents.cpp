/*
 * Turns the HTML of a contents page into a flat list of entries with depths. One pass over the
 * list, object and param tags tracks how many lists are open, gathers an entry while inside a
 * sitemap object and adds it when the object closes. Attribute values are picked out and
 * entity-decoded on the way.
 */
#include "HelpContents.h"

#include <QRegularExpression>

namespace mirulan {

namespace {

QString decodeEntities(QString text)
{
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9a-fA-F]+);"));
    QRegularExpressionMatch m;
    qsizetype from = 0;
    while ((m = numeric.match(text, from)).hasMatch()) {
        bool ok = false;
        const uint code = m.captured(2).toUInt(&ok, m.captured(1).isEmpty() ? 10 : 16);
        // Zero, codes above 0x10FFFF and numbers that fail to parse, such as the decimal "&#1F;",
        // are dropped from the text.
        const QString replacement = ok && code > 0 && code <= 0x10FFFF
            ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1)
            : QString();
        text.replace(m.capturedStart(), m.capturedLength(), replacement);
        // Continues behind the replacement, so "&#38;#65;" yields "&#65;" and is not decoded again
        // to "A".
        from = m.capturedStart() + replacement.size();
    }
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    // Must come last: "&amp;lt;" stands for the text "&lt;" and would turn into "<" if the
    // ampersand were decoded first.
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

QString attribute(const QString &attributes, const QString &name)
{
    static const QRegularExpression pair(
        QStringLiteral("([A-Za-z_:][-A-Za-z0-9_:.]*)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"));
    for (auto it = pair.globalMatch(attributes); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).compare(name, Qt::CaseInsensitive) == 0) {
            // One group per quoting style. The start is tested, not the text, because an empty
            // quoted value takes part in the match yet captures nothing.
            for (int group = 2; group <= 4; ++group)
                if (m.capturedStart(group) >= 0)
                    return decodeEntities(m.captured(group));
            return QString();
        }
    }
    return QString();
}

} // namespace

QList<HelpContentsEntry> parseHelpContents(const QString &hhc)
{
    static const QRegularExpression tag(
        QStringLiteral("<\\s*(/?)\\s*(ul|object|param)\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    QList<HelpContentsEntry> entries;
    int openLists = 0;
    bool inSitemapObject = false;
    HelpContentsEntry current;
    for (auto it = tag.globalMatch(hhc); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const bool closing = !m.captured(1).isEmpty();
        const QString name = m.captured(2).toLower();
        const QString attributes = m.captured(3);
        if (name == QLatin1String("ul")) {
            // A stray closing tag leaves the count at zero, so later depths stay right.
            openLists = closing ? qMax(0, openLists - 1) : openLists + 1;
        } else if (name == QLatin1String("object")) {
            if (!closing) {
                // The .hhc also holds one object of window properties before the lists.
                inSitemapObject = attribute(attributes, QStringLiteral("type"))
                                      .compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive)
                        == 0
                    && openLists > 0;
                // Starts afresh so nothing carries over from the previous object. Inside one open
                // list the depth is 0, inside two it is 1.
                current = HelpContentsEntry{qMax(0, openLists - 1), QString(), QString()};
            } else {
                // Entries without a name are left out; a missing Local is accepted.
                if (inSitemapObject && !current.name.isEmpty())
                    entries.append(current);
                inSitemapObject = false;
            }
        } else if (inSitemapObject && !closing) {
            const QString paramName = attribute(attributes, QStringLiteral("name"));
            if (paramName.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
                current.name = attribute(attributes, QStringLiteral("value"));
            else if (paramName.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0)
                current.local = attribute(attributes, QStringLiteral("value"));
        }
    }
    return entries;
}

} // namespace mirulan
