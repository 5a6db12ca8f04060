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

    // Preset and search: sets chengyu_edit1, then onSearchClicked().
    void presetAndSearch(const QString &text) override;
    void onSearchClicked();
    // The pane's double-click and quick lookup: the text they put into the
    // input looked up (IdiomSearch::lookUpFromPane).
    void searchFromPane();

    QLineEdit *chengyu_edit1 = nullptr;
    QPushButton *search = nullptr;
    QPushButton *ld = nullptr;
    QPushButton *zhuyin = nullptr;
    QToolButton *fd = nullptr;
    QToolButton *hy = nullptr;
    QToolButton *sx = nullptr;
    QRadioButton *word_opn_sw = nullptr;
    QRadioButton *word_opn_mw = nullptr;
    QRadioButton *word_opn_jq = nullptr;
    QRadioButton *word_opn_mh = nullptr;
    QListView *chylist = nullptr;
    QLabel *cy_count = nullptr;
    ExplanationPane *cyjs = nullptr;
    QToolButton *cy_btn_exit = nullptr;
    QToolButton *SpeedButton1 = nullptr; // help
    QPushButton *SpeedButton2 = nullptr; // 高级搜索
    QLabel *Image1 = nullptr;            // background

    IdiomSearch &lookup() { return m_search; }
    ReadAloud *readAloud() const { return m_readAloud; }
    // The advanced search window opened last from this one, while it is there.
    AdvancedSearchWindow *advancedSearch() const { return m_advanced; }

    // The idiom window's own condition: its input and checked match button.
    IdiomCondition condition() const;

    void chylistClick();
    void onReadAloudClicked();
    void SpeedButton2Click();

protected:
    void onCloseClicked() override; // cy_btn_exit: the query goes, then the window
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
