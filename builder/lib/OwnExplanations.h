#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The project's own short explanations of common words that no source here
// explains in Chinese (builder/content/own-explanations.tsv), one per line:
//   word<TAB>reading<TAB>explanation<TAB>CC-CEDICT's English it was checked against
// The reading is one tone-marked syllable per character, spaced ("bà ba"; the
// 儿 of an erhua word "r"); the explanation numbers its senses ①②… and may
// give an example after each ("例：…").  Lines starting with "#" and empty
// lines are comments.
namespace mirulan::data {

struct OwnExplanation {
    QString word;
    QStringList reading; // one syllable per character
    QString explanation; // as written in the file
    QString english; // as checked
    int line = 0; // in the file, for the notes about it
};

// Throws AppError naming the file and the line of the first malformed entry,
// or of a word given twice (with the same reading, where each reading of a
// character has an entry of its own).
enum class OwnEntries { OnePerWord, OnePerReading };
QList<OwnExplanation> parseOwnExplanations(
    const QByteArray &text, const QString &fileName, OwnEntries entries = OwnEntries::OnePerWord);

// The explanation as a row shows it: each sense and each example on a line
// of its own (CR LF between them).
QString ownExplanationText(const OwnExplanation &entry);

} // namespace mirulan::data
