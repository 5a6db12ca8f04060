#pragma once

#include <QString>
#include <QTextStream>

namespace mirulan::data {

struct BuildOptions {
    QString sourceDir; // the first source and the word lists; may be missing
    QString settingsFile; // build-settings.ini
    QString npmDir; // node_modules with cnchar-order and cnchar-radical; may be missing
    QString unicodeDir = QStringLiteral("/usr/share/unicode");
    QString rimeDir = QStringLiteral("/usr/share/rime-data");
    // ibus-table-wubi's Haifeng table, the second Wubi source; empty: the
    // set-up's unpacked copy beside the npm cache, else the installed one.
    QString wubiTable;
    // The project's own explanations (builder/content/own-explanations.tsv);
    // empty or missing: none.
    QString ownExplanationsFile;
    // The same for characters (builder/content/own-character-explanations.tsv).
    QString ownCharacterExplanationsFile;
    QString outDir; // the program directory
    bool report = false;
};

// Builds data.db and data/data1.dat ... data8.dat into the program directory
// from the sources; progress and the report go to out.  Throws AppError.
void buildDictionary(const BuildOptions &options, QTextStream &out);

} // namespace mirulan::data
