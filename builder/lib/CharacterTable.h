#pragma once

#include "RadicalFiling.h"
#include "Sources.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <set>

namespace mirulan::data {

// Everything the lists say about one character, merged from the sources in
// their order of trust.
struct CharacterFacts {
    QString ch;
    QByteArray gbk; // its two GBK bytes; empty when GBK lacks it
    QStringList readings; // tone-marked, the main reading first
    QStringList confirmed; // the readings a source besides the first one gives
    QStringList standard; // pinyin-pro's readings, in its order (commonest first)
    int strokes = 0;
    QString strokeOrder; // digits 1-5
    QString wubi; // Wubi 86 full code, lower case
    QString radicalLabel; // a line label of the radical list
    bool alsoHardToClassify = false; // no source's radical has a line: listed under 难检字 too
    int residualStrokes = 0;
    int xinhuaIndex = -1; // row in the first source, or -1
    int standardNumber = 0; // in the 2013 standard list (Unihan kTGH), or 0
};

struct SourceSet {
    const XinhuaSource *xinhua = nullptr; // null without the first source
    const std::map<char32_t, UnihanCharacter> *unihan = nullptr;
    const RimeSource *rime = nullptr;
    const NpmSource *npm = nullptr; // null without the npm packages
    const RadicalFiling *radicals = nullptr;
    // pinyin-pro's readings (current mainland standard); null or empty without it.
    const std::map<char32_t, QStringList> *standardReadings = nullptr;
    // A second Wubi 86 table (all codes of each character); null or empty without it.
    const std::map<char32_t, QStringList> *secondWubi = nullptr;
};

// How the sources agreed on the characters' fields, and where they did not
// ("field<TAB>character<TAB>source: value<TAB>…", one line each).
struct CharacterChecks {
    int readingCompared = 0, readingAgreesUnihan = 0, readingAgreesSource = 0;
    int neutralMoved = 0; // a neutral main reading put behind a toned one
    int radicalCompared = 0, radicalAgreeing = 0;
    int radicalNotComponent = 0; // a source's radical refused: not a part of the character
    int radicalForms = 0, radicalFormOrdersMended = 0;
    // Filed by their own form, a part or their first stroke: no source's
    // radical has a line of the list (长 -> 丿).
    int radicalsWithoutLine = 0;
    int strokeOrderCompared = 0, strokeOrderAgreeing = 0;
    // Characters whose sources give different stroke counts (an order's
    // length counting as its source's count), and of those the ones left
    // without an order, none having the count two sources agree on.
    int strokeCountsDisagreeing = 0, strokeOrdersLeftOut = 0;
    // GB2312 characters of two parts side by side or one above the other.
    int partsCompared = 0, partsAgreeing = 0, partsDecided = 0; // decided: another source's order taken
    int ordersFromParts = 0; // orders given by the parts where no source's had the count
    // The standard list's characters: counts their place in the list gave
    // (other than the sources' choice), orders a source had of that count,
    // orders made from the traditional form's, and the check of that making
    // on characters whose order two sources confirm (agreeing, compared).
    int countsFromListPlace = 0, ordersOfListCount = 0, ordersFromTraditional = 0;
    int traditionalChecked = 0, traditionalAgreeing = 0;
    // GB2312 characters both Wubi tables have.
    int wubiCompared = 0, wubiAgreeing = 0, wubiShorterOnly = 0, wubiDisagreeing = 0, wubiSecondChosen = 0;
    QStringList disagreements;
};

// The readings of a character, the current standard's first (standard, then
// the others not in it).  The standard orders by use today, so a neutral tone
// it puts first stays first (的 de, 了 le); one that only an older table puts
// first (子 zi) is moved behind the first toned reading.
QStringList mainReadingFirst(const QStringList &standard, const QStringList &others);

// The stroke order of radical forms as the mainland convention writes them
// (阝 52, 艹 122, 辶 454); empty for other characters.
QString radicalFormStrokeOrder(const QString &ch);
// Whether the radical can be a component of the character: its strokes,
// written as a radical, occur in the character's stroke order in one run.
// True when either order is unknown.
bool radicalIsComponent(const QString &radicalOrder, const QString &characterOrder);

// One source's say on a character's strokes: its count, its order, or both
// (a count of 0 or an empty order: none given).
struct StrokeWitness {
    QString source;
    int count = 0;
    QString order;
};
struct StrokeChoice {
    int count = 0;
    QString order; // empty when no source's order has the chosen count
    bool agreed = true; // every count and every order's length the same
};
// The stroke count is the standard's (Unihan's) where another source
// agrees with it, else the first count two sources agree on, else the
// standard's, else the first given; the order is the first one, in the
// witnesses' order, whose length is that count.  A source agreeing with
// itself (the first source's count and the length of its own order) is one
// voice.
StrokeChoice chooseStrokes(int standardCount, const QList<StrokeWitness> &witnesses);

// The GBK bytes of a single character, or empty when GBK cannot hold it.
QByteArray gbkOf(const QString &ch);
// GB2312: rows B0-F7, cells A1-FE, without D7FA-D7FE.
bool isGb2312(QByteArrayView gbk);

class CharacterTable {
public:
    explicit CharacterTable(const SourceSet &sources);

    const std::map<char32_t, CharacterFacts> &all() const { return m_chars; }
    const CharacterFacts *find(const QString &ch) const;
    const CharacterChecks &checks() const { return m_checks; }

private:
    CharacterChecks m_checks;
    void addReadings(CharacterFacts &c, const QStringList &more);
    // A character of two parts takes, of its sources' orders, the one its
    // parts give; every other difference is reported.
    void checkAgainstParts(const SourceSet &src, const std::map<char32_t, QStringList> &candidates);
    // The standard list's characters whose count no two sources confirm:
    // the count their place in the list gives, and an order of that count
    // from a source or from the traditional form, where it fits the place.
    void completeStandardStrokes(const SourceSet &src, const std::map<char32_t, QStringList> &sourceOrders,
        const std::set<char32_t> &residualFromTotal);
    // The full Wubi code, from the two tables by agreement.
    void chooseWubiCodes(const SourceSet &src);
    std::map<char32_t, CharacterFacts> m_chars;
};

} // namespace mirulan::data
