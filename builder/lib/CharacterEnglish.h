#pragma once

#include "Sources.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace mirulan::data {

// CC-CEDICT's English for the characters it has as a headword, one line per
// reading ("cháng: long; length"; a surname's entry joins its reading's line).
class CharacterEnglish {
public:
    explicit CharacterEnglish(const QList<CedictEntry> &cedict);

    // The lines, in CC-CEDICT's order of readings; empty where it lacks the character.
    QStringList linesFor(const QString &ch) const;

private:
    QHash<QString, QStringList> m_lines;
};

} // namespace mirulan::data
