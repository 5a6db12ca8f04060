/*
 * Builds the lookup that turns a radical, however a source writes it, into the label of its line
 * in the radical list. The constructor fills the maps once in three layers, each relying on the
 * one before: the labels with their bracketed forms, the aliases, then a table of extra variants.
 * After that the lookups only read. labelFor is the base of the others: labelForKangxi first turns
 * a number into a character, and lineWithoutOwnRadical tries it on the character, its parts and
 * its first stroke. An empty result means that no line was found.
 */
#include "RadicalFiling.h"

#include "RadicalList.h"

namespace mirulan::data {

// Uses the first and third fields of a line: "120'; 2EB0; 7E9F" puts U+7E9F under 120 in
// simplified, the apostrophe choosing the map. emplace keeps the first character met for a number,
// so a later line for the same number and map changes nothing.
void readKangxiRadicals(const QByteArray &text, std::map<int, QString> &traditional, std::map<int, QString> &simplified)
{
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> f = line.split(';');
        if (f.size() < 3)
            continue;
        QByteArray number = f[0].trimmed();
        const bool isSimplified = number.endsWith('\'');
        number.replace("'", "");
        bool ok = false;
        const char32_t cp = f[2].trimmed().toUInt(&ok, 16);
        if (!ok)
            continue;
        const QString ch = QString::fromUcs4(&cp, 1);
        (isSimplified ? simplified : traditional).emplace(number.toInt(), ch);
    }
}

QString RadicalFiling::radicalCharacter(const QString &label)
{
    if (label == QStringLiteral("左阝") || label == QStringLiteral("右阝"))
        return QStringLiteral("阝");
    if (label == hardToClassify())
        return {};
    // "八(丷)" gives 八: the bracketed forms are not part of the radical character.
    return label.left(1);
}

RadicalFiling::RadicalFiling(std::map<int, QString> kangxiChars, std::map<int, QString> simplifiedKangxiChars)
    : m_kangxi(std::move(kangxiChars)), m_kangxiSimplified(std::move(simplifiedKangxiChars))
{
    const QStringList &entries = radicallist::entries();
    const QString see = QStringLiteral("(见");
    // Held back until the whole list is read, since X may stand before its Y.
    QList<std::pair<QString, QString>> aliases; // X -> Y
    for (int i = 0; i < entries.size(); ++i) {
        const QString &e = entries[i];
        if (radicallist::isHeading(i))
            continue;
        if (e.contains(see)) {
            aliases.append({e.left(1), e.mid(e.indexOf(see) + see.size(), 1)});
            continue;
        }
        m_labels.append(e);
        // The whole label is a key as well; this is how the extra table below finds its targets 左阝
        // and 右阝.
        m_byRadical.insert(e, e);
        const QString own = radicalCharacter(e);
        // 阝 alone would name two lines, so it gets no key here and labelFor decides by the Kangxi
        // number.
        if (own != QStringLiteral("阝")) {
            m_byRadical.insert(own, e);
            m_ownLine.insert(own, e);
        }
        const qsizetype open = e.indexOf(QLatin1Char('('));
        if (open > 0) {
            // The closing bracket is taken to be the last character: in "八(丷)" open is 1 and the
            // size 4, so one character is read from position 2.
            const QString inside = e.mid(open + 1, e.size() - open - 2);
            if (inside != QStringLiteral("在下")) // a placing note, not a form
                for (const QChar c : inside)
                    m_byRadical.insert(QString(c), e);
        }
    }
    m_labels.append(hardToClassify());
    for (const auto &[x, y] : aliases)
        if (m_byRadical.contains(y))
            m_byRadical.insert(x, m_byRadical.value(y));
    // Kangxi forms and variants that the list files under another form.
    const std::pair<const char16_t *, const char16_t *> extra[] = {
        {u"阜", u"左阝"},
        {u"邑", u"右阝"},
        {u"玉", u"王"},
        {u"艸", u"艹"},
        {u"辵", u"辶"},
        {u"网", u"罒"},
        {u"肉", u"月"},
        {u"⺼", u"月"},
        {u"匸", u"匚"},
        {u"夊", u"夂"},
        {u"亅", u"丨"},
        {u"川", u"巛"},
        {u"戶", u"户"},
        {u"釆", u"采"},
        {u"⺮", u"竹"},
        {u"耂", u"老"},
        {u"⺗", u"心"},
        {u"罓", u"罒"},
        {u"⺌", u"小"},
        {u"⺍", u"小"},
        {u"糹", u"纟"},
        {u"釒", u"钅"},
        {u"飠", u"饣"},
        {u"訁", u"讠"},
    };
    // A variant whose target has no line is passed over; otherwise insert replaces any mapping the
    // variant already had.
    for (const auto &[from, to] : extra) {
        const QString target = m_byRadical.value(QString::fromUtf16(to));
        if (!target.isEmpty())
            m_byRadical.insert(QString::fromUtf16(from), target);
    }
}

QString RadicalFiling::labelFor(const QString &radical, int kangxiNumber) const
{
    if (radical == QStringLiteral("阝")) {
        if (kangxiNumber == 170)
            return QStringLiteral("左阝");
        if (kangxiNumber == 163)
            return QStringLiteral("右阝");
        return {};
    }
    return m_byRadical.value(radical);
}

QString RadicalFiling::lineWithoutOwnRadical(
    const QString &ch, const QStringList &twoParts, const QString &strokeOrder) const
{
    if (const QString own = labelFor(ch); !own.isEmpty())
        return own;
    for (const QString &part : twoParts)
        if (const QString line = labelFor(part); !line.isEmpty())
            return line;
    static const QStringList singleStrokes{
        QStringLiteral("一"), QStringLiteral("丨"), QStringLiteral("丿"), QStringLiteral("丶"), QStringLiteral("乛")};
    // The digits 1 to 5 follow the order of singleStrokes: 长 begins with 3 and takes index 2, 丿.
    // An empty order counts as 0 and a character that is no digit as -1, so both give an empty
    // result.
    const int first = strokeOrder.isEmpty() ? 0 : strokeOrder.front().digitValue();
    return first >= 1 && first <= 5 ? labelFor(singleStrokes[first - 1]) : QString();
}

QString RadicalFiling::labelForKangxi(int number, bool simplified) const
{
    if (number == 170)
        return QStringLiteral("左阝");
    if (number == 163)
        return QStringLiteral("右阝");
    // A simplified form that is unknown or has no line falls through to the traditional character
    // of the same number.
    if (simplified) {
        const auto it = m_kangxiSimplified.find(number);
        if (it != m_kangxiSimplified.end()) {
            const QString l = labelFor(it->second);
            if (!l.isEmpty())
                return l;
        }
    }
    const auto it = m_kangxi.find(number);
    return it == m_kangxi.end() ? QString() : labelFor(it->second);
}

} // namespace mirulan::data
