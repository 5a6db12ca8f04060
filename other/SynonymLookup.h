#pragma once

#include "ListTextModel.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace mirulan {

// The synonym and antonym lookup of the other-lookups window: the two word
// lists (one entry per line, word "~" answer), the mode that picks one of
// them, the list shown for the mode, and the lookup of one word.
class SynonymLookup {
public:
    enum class Mode { Antonym, Synonym };

    // Loads data4.dat (synonyms), then data3.dat (antonyms) into the
    // program-wide list texts and shows the antonym list.  A list that cannot
    // be opened throws AppError; the lists after it stay as they were.  A
    // damaged list is left empty, the other still loads, and DamagedDataFile
    // is thrown at the end; lookups in that list then say it is damaged.
    void load();

    Mode mode() const { return m_mode; }
    // "查反义词" or "查近义词".
    QString buttonCaption() const;
    // Switches the mode; the shown list is refilled only when the mode changes.
    void setMode(Mode mode);

    // The whole list of the current mode, one entry line per row.
    ListTextModel *model() { return &m_model; }

    // The answer for the word as typed, or nothing after a message (empty
    // word, word not in the list), when the answer field keeps its text.  The
    // answer is read from the bytes after the "~" within a budget of 20 - L
    // GBK bytes (L: characters of the word); a line end outside the budget
    // gives an empty answer.
    std::optional<QString> lookup(const QString &word) const;

    // The entry's answer in a list text: the word's line is the one that
    // starts with word + "~".
    static std::optional<QByteArray> answerIn(const QByteArray &listText, const QByteArray &gbkWord);

private:
    const QByteArray &currentList() const;

    Mode m_mode = Mode::Antonym;
    // What a lookup in a list found damaged at its load says; empty: readable.
    QString m_synonymsUnreadable;
    QString m_antonymsUnreadable;
    ListTextModel m_model;
};

} // namespace mirulan
