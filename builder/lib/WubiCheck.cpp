/*
 * Checks Wubi codes and settles which full code to show when two tables give codes for one
 * character. The steps build on each other: wubiShape yields the shape that identificationLetter
 * takes, and that letter is the tie-breaker for chooseWubi. An unknown structure gives shape 0,
 * hence a null letter, and a disagreement then falls to the first table. Nothing is kept between
 * calls.
 */
#include "WubiCheck.h"

namespace mirulan::data {

bool isWubiCode(const QString &code)
{
    return !code.isEmpty() && code.size() <= 4
        && std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c >= u'a' && c <= u'y'; });
}

QChar identificationLetter(int lastStroke, int shape)
{
    static const char *const zones[] = {"gfd", "hjk", "tre", "yui", "nbv"};
    if (lastStroke < 1 || lastStroke > 5 || shape < 1 || shape > 3)
        return {};
    // Both arguments count from 1: last stroke 2 with shape 3 reads zones[1][2], which is 'k'.
    return QChar(char16_t(zones[lastStroke - 1][shape - 1]));
}

int wubiShape(QChar structure)
{
    switch (structure.unicode()) {
    case u'a':
    case u'h': return 1;
    case u'b':
    case u'f':
    case u'g': return 2;
    case u'c':
    case u'd':
    case u'e': return 3;
    default: return 0;
    }
}

namespace {
// The codes of the greatest length: a character's full code (a few have two).
QStringList longest(const QStringList &codes)
{
    // For "a", "ab", "abcd" only "abcd" is returned. Codes of equal length keep their table order,
    // and an empty list stays empty.
    qsizetype most = 0;
    for (const QString &c : codes)
        most = qMax(most, c.size());
    QStringList out;
    for (const QString &c : codes)
        if (c.size() == most)
            out.append(c);
    return out;
}
} // namespace

WubiChoice chooseWubi(const QStringList &first, const QStringList &second, QChar identification)
{
    const QStringList a = longest(first), b = longest(second);
    WubiChoice choice;
    if (a.isEmpty() || b.isEmpty()) {
        // With no code in either table the result is an empty code, still with the outcome
        // OneTable.
        choice.code = !a.isEmpty() ? a.first() : !b.isEmpty() ? b.first() : QString();
        choice.secondChosen = a.isEmpty() && !b.isEmpty();
        return choice;
    }
    // All full codes are compared before the first ones alone: "abcd", "abce" against "abce" agree
    // on "abce" although their first codes differ.
    for (const QString &code : a)
        if (b.contains(code)) {
            choice.code = code;
            choice.outcome = WubiChoice::Agree;
            return choice;
        }
    // Some tables leave out a full code whose first letters already name the
    // character alone; the longer code is then the full one.
    if (a.first().startsWith(b.first()) || b.first().startsWith(a.first())) {
        choice.outcome = WubiChoice::ShorterOnly;
        // The lengths differ here, because equal codes have already returned as Agree.
        choice.secondChosen = b.first().size() > a.first().size();
        choice.code = choice.secondChosen ? b.first() : a.first();
        return choice;
    }
    choice.outcome = WubiChoice::Disagree;
    const bool firstFits = !identification.isNull() && a.first().endsWith(identification);
    const bool secondFits = !identification.isNull() && b.first().endsWith(identification);
    // The second table wins only when its code alone ends in the letter. If both or neither do,
    // the first is kept.
    choice.secondChosen = secondFits && !firstFits;
    choice.code = choice.secondChosen ? b.first() : a.first();
    return choice;
}

} // namespace mirulan::data
