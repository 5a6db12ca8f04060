#pragma once

#include "RadicalFiling.h"
#include "Sources.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>

namespace mirulan::data {

// Everything the lists say about one character, merged from the sources in
// their order of trust.
struct CharacterFacts {
    QString ch;
    QByteArray gbk;        // its two GBK bytes; empty when GBK lacks it
    QStringList readings;  // tone-marked, the main reading first
    int strokes = 0;
    QString strokeOrder;   // digits 1-5
    QString wubi;          // Wubi 86 full code, lower case
    QString radicalLabel;  // a line label of the radical list
    int residualStrokes = 0;
    int xinhuaIndex = -1;  // row in the first source, or -1
};

struct SourceSet {
    const XinhuaSource *xinhua = nullptr; // null without the first source
    const std::map<char32_t, UnihanCharacter> *unihan = nullptr;
    const RimeSource *rime = nullptr;
    const NpmSource *npm = nullptr;       // null without the npm packages
    const RadicalFiling *radicals = nullptr;
};

// The GBK bytes of a single character, or empty when GBK cannot hold it.
QByteArray gbkOf(const QString &ch);
// GB2312: rows B0-F7, cells A1-FE, without D7FA-D7FE.
bool isGb2312(QByteArrayView gbk);

class CharacterTable {
public:
    explicit CharacterTable(const SourceSet &sources);

    const std::map<char32_t, CharacterFacts> &all() const { return m_chars; }
    const CharacterFacts *find(const QString &ch) const;

private:
    void addReadings(CharacterFacts &c, const QStringList &more);
    std::map<char32_t, CharacterFacts> m_chars;
};

} // namespace mirulan::data
