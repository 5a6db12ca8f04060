#pragma once

#include <QString>

#include "CharacterInput.h"

namespace mirulan {

// What the character window shows: the explanation pane and the four code
// fields.  Plain text, as the controls hold it.
struct CharacterView {
    QString pane; // every explanation, CR LF CR LF after each
    QString radical; // radicalField, as 氵部
    QString strokes; // strokeCountField, the count and its trailing space
    QString wubi; // wubiField, upper case and its trailing space
    QString strokeOrder; // strokeOrderField, as 横竖撇捺折 and the trailing space
};

// Creation of a character window: reloads its four lists, data1, data8,
// data2 and data5 in that order.  A missing file raises the Cannot-open
// AppError and leaves the later lists as they were.
void loadCharacterLists();

// Reads tts/Rate (default "0", also for a value that is no number), keeps it
// as the program-wide reading rate and returns it.
int loadReadingRate();
// The reading rate of the latest character window creation.
int readingRate();

// The search of the character window, without widgets: the input test with
// its messages, the contains query on zi, the explanation layout and the four
// fields.  Messages go through the message seam.
class CharacterSearch {
public:
    enum class Outcome { EmptyInput, NotOneCharacter, NotFound, Found, Failed };

    // databasePath empty: the program's data.db.
    explicit CharacterSearch(QString databasePath = {});

    // Runs the search for the input as typed.  On Found the pane holds every
    // explanation and the saved entry text of character windows is replaced;
    // on NotFound the pane is emptied and the fields stay as they were.
    Outcome search(const QString &input);

    const CharacterView &view() const { return m_view; }

private:
    void fillFields(const CharacterInput &character);

    QString m_databasePath;
    CharacterView m_view;
};

// One row's explanation as the pane lays it out: every 【 starts a new line
// except right after 见, so a reference such as 见【X】 stays on its line.
QString layoutExplanation(const QString &explanation);

// 相关词语 / 相关成语: only an empty input is refused, with the search's
// message.  Returns whether the related window may open.
bool acceptRelatedInput(const QString &input);

} // namespace mirulan
