#pragma once

#include "EntryControls.h"
#include "LookupFrame.h"
#include "WindowDirectory.h"
#include "WordSearch.h"

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace mirulan {
class ReadAloud;
}

namespace mirulan::ui {

class ExplanationPane;

// The word lookup window "词语查询": borderless, 695 × 504, centred.  Closing
// hides it (speech goes on); callers create a fresh one for each request.
class WordWindow : public LookupFrame, public PresetSearch {
    Q_OBJECT
public:
    // Throws AppError when the speech engine cannot be reached (the window
    // does not open).  A bad font setting is reported and the window opens.
    explicit WordWindow(QWidget *parent = nullptr);
    ~WordWindow() override;

    // Preset and search: sets wordEdit, then onSearchClicked().
    void presetAndSearch(const QString &text) override;
    void onSearchClicked();
    // The pane's double-click and quick lookup: the text they put into the
    // input looked up (WordSearch::lookUpFromPane).
    void searchFromPane();

    QLineEdit *wordEdit = nullptr;
    QPushButton *search = nullptr;
    QPushButton *readAloudButton = nullptr;
    QPushButton *annotateButton = nullptr;
    QToolButton *enlargeButton = nullptr;
    QToolButton *restoreSizeButton = nullptr;
    QToolButton *shrinkButton = nullptr;
    QRadioButton *exactMatchButton = nullptr;
    QRadioButton *prefixMatchButton = nullptr;
    QRadioButton *suffixMatchButton = nullptr;
    QRadioButton *containsMatchButton = nullptr;
    QListView *wordList = nullptr;
    QLabel *countLabel = nullptr;
    ExplanationPane *explanationPane = nullptr;
    QToolButton *closeToolButton = nullptr; // close
    QToolButton *helpToolButton = nullptr; // help
    QLabel *backgroundLabel = nullptr; // background

    WordSearch &lookup() { return m_search; }
    ReadAloud *readAloud() const { return m_readAloud; }

    void onWordClicked();
    void onReadAloudClicked();

protected:
    void onCloseClicked() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void searched(); // the count, and the entry of a single hit

    WordSearch m_search;
    MatchButtons m_matchButtons{};
    ReadAloud *m_readAloud = nullptr;
};

} // namespace mirulan::ui
