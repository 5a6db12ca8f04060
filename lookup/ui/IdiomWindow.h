#pragma once

#include "AdvancedSearchWindow.h"
#include "EntryControls.h"
#include "IdiomSearch.h"
#include "LookupFrame.h"
#include "WindowDirectory.h"

#include <QPointer>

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

// The idiom lookup window "成语查询": borderless, 695 × 504, centred.
// Closing destroys it (the window directory makes it so) and silences its
// voice; callers get a fresh one for each request.
class IdiomWindow : public LookupFrame, public PresetSearch {
    Q_OBJECT
public:
    // Throws AppError when the speech engine cannot be reached (the window
    // does not open).  A bad font setting is reported and the window opens.
    explicit IdiomWindow(QWidget *parent = nullptr);
    ~IdiomWindow() override;

    // Preset and search: sets idiomEdit, then onSearchClicked().
    void presetAndSearch(const QString &text) override;
    void onSearchClicked();
    // The pane's double-click and quick lookup: the text they put into the
    // input looked up (IdiomSearch::lookUpFromPane).
    void searchFromPane();

    QLineEdit *idiomEdit = nullptr;
    QPushButton *search = nullptr;
    QPushButton *readAloudButton = nullptr;
    QPushButton *annotateButton = nullptr;
    QToolButton *enlargeButton = nullptr;
    QToolButton *restoreSizeButton = nullptr;
    QToolButton *shrinkButton = nullptr;
    QRadioButton *prefixMatchButton = nullptr;
    QRadioButton *suffixMatchButton = nullptr;
    QRadioButton *exactMatchButton = nullptr;
    QRadioButton *containsMatchButton = nullptr;
    QListView *idiomList = nullptr;
    QLabel *countLabel = nullptr;
    ExplanationPane *explanationPane = nullptr;
    QToolButton *closeToolButton = nullptr;
    QToolButton *helpToolButton = nullptr; // help
    QPushButton *advancedSearchButton = nullptr; // 高级搜索
    QLabel *backgroundLabel = nullptr; // background

    IdiomSearch &lookup() { return m_search; }
    ReadAloud *readAloud() const { return m_readAloud; }
    // The advanced search window opened last from this one, while it is there.
    AdvancedSearchWindow *advancedSearch() const { return m_advanced; }

    // The idiom window's own condition: its input and checked match button.
    IdiomCondition condition() const;

    void onIdiomClicked();
    void onReadAloudClicked();
    void onAdvancedSearchClicked();

protected:
    void onCloseClicked() override; // closeToolButton: the query goes, then the window
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void searched(); // the count, and the entry of a single hit
    void letGoOfAdvancedSearch();

    IdiomSearch m_search;
    MatchButtons m_matchButtons{};
    ReadAloud *m_readAloud = nullptr;
    QPointer<AdvancedSearchWindow> m_advanced;
};

} // namespace mirulan::ui
