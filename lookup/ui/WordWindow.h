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

    // Preset and search: sets word_edit_ci, then onSearchClicked().
    void presetAndSearch(const QString &text) override;
    void onSearchClicked();
    // The pane's double-click and quick lookup: the text they put into the
    // input looked up (WordSearch::lookUpFromPane).
    void searchFromPane();

    QLineEdit *word_edit_ci = nullptr;
    QPushButton *search = nullptr;
    QPushButton *ld = nullptr;
    QPushButton *zhuyin = nullptr;
    QToolButton *fd = nullptr;
    QToolButton *hy = nullptr;
    QToolButton *sx = nullptr;
    QRadioButton *word_opn_jq = nullptr;
    QRadioButton *word_opn_sw = nullptr;
    QRadioButton *word_opn_mw = nullptr;
    QRadioButton *word_opn_mh = nullptr;
    QListView *cylist = nullptr;
    QLabel *word_count = nullptr;
    ExplanationPane *word_edit_jieshi = nullptr;
    QToolButton *SpeedButton1 = nullptr; // close
    QToolButton *SpeedButton2 = nullptr; // help
    QLabel *Image1 = nullptr;            // background

    WordSearch &lookup() { return m_search; }
    ReadAloud *readAloud() const { return m_readAloud; }

    void cylistClick();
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
