#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>

// Files characters under the lines of the radical list: one line per radical
// of the radical window's list (aliases "X(见Y)" go to Y's line), 难检字 for
// characters whose radical has no line.
namespace mirulan::data {

class RadicalFiling {
public:
    // kangxiChars: Kangxi radical number -> its character, and with
    // simplified == true the simplified form (from CJKRadicals.txt).
    RadicalFiling(std::map<int, QString> kangxiChars, std::map<int, QString> simplifiedKangxiChars);

    // The line labels in list order, 难检字 last ("一", ..., "八(丷)", "左阝", ..., "难检字").
    const QStringList &labels() const { return m_labels; }
    static QString hardToClassify() { return QStringLiteral("难检字"); }

    // The label of a radical as a source writes it ("氵", "言", "阝" with the
    // Kangxi number telling left from right), or empty when no line takes it.
    QString labelFor(const QString &radical, int kangxiNumber = 0) const;
    QString labelForKangxi(int number, bool simplified) const;

    // The line of a character none of whose sources' radicals has a line
    // (长, 致, 川): the line its own form stands for (川 -> 巛, 肉 -> 月); else
    // that of the first of its two parts that has one, left or top first
    // (致 -> 攵); else that of the single stroke it begins with (长 -> 丿),
    // as the 2009 standard files the characters whose radical cannot be
    // told.  twoParts: the parts of a character side by side or one above
    // the other, else empty.  Empty when none of these applies.
    QString lineWithoutOwnRadical(const QString &ch, const QStringList &twoParts, const QString &strokeOrder) const;

    // The radical character whose stroke count a line's groups count from.
    static QString radicalCharacter(const QString &label);
    // The line whose own radical character ch is ("业" -> 业), or empty.
    QString ownLine(const QString &ch) const { return m_ownLine.value(ch); }

private:
    QStringList m_labels;
    QHash<QString, QString> m_byRadical;
    QHash<QString, QString> m_ownLine;
    std::map<int, QString> m_kangxi;
    std::map<int, QString> m_kangxiSimplified;
};

// Reads /usr/share/unicode/CJKRadicals.txt ("120'; 2EB0; 7E9F").
void readKangxiRadicals(
    const QByteArray &text, std::map<int, QString> &traditional, std::map<int, QString> &simplified);

} // namespace mirulan::data
