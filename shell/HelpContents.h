#pragma once

#include <QList>
#include <QString>

// The table of contents of a help file (its .hhc page): nested lists of
// entries, each with a name and the topic it opens.
namespace mirulan {

struct HelpContentsEntry {
    int depth = 0; // 0 for the outermost list
    QString name;
    QString local; // the topic inside the help file, as written (may be empty for a heading)
    bool operator==(const HelpContentsEntry &) const = default;
};

// Entries in the order they appear.
QList<HelpContentsEntry> parseHelpContents(const QString &hhc);

} // namespace mirulan
