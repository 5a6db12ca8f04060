#pragma once

#include "AdvancedSearch.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace mirulan::ui {

class IdiomWindow;

// The advanced search window "高级搜索": 346 × 313, centred, with close and
// minimise buttons.  It works on the idiom window that opened it and writes
// into that window's list.  Closing hides it (a run under way ends first); a
// complete chain closes it by itself.
class AdvancedSearchWindow : public QWidget {
    Q_OBJECT
public:
    explicit AdvancedSearchWindow(QWidget *parent = nullptr);
    ~AdvancedSearchWindow() override;

    // The idiom window to work on; detach() when it goes.
    void attach(IdiomWindow *idiomWindow);
    void detach();
    // The idiom window's input was not empty: patternAndConditionButton enabled, its first
    // character in the start field.
    void offerCondition(const QString &firstCharacter);

    AdvancedSearch &logic() { return m_logic; }

    QGroupBox *patternGroup = nullptr;
    QRadioButton *aabbButton = nullptr; // AABB式
    QRadioButton *abcbButton = nullptr; // ABCB式
    QRadioButton *abacButton = nullptr; // ABAC式
    QRadioButton *aabcButton = nullptr; // AABC式
    QRadioButton *abccButton = nullptr; // ABCC式
    QRadioButton *chainButton = nullptr; // 成语接龙
    QLabel *chainStartCaption = nullptr;
    QLineEdit *chainStartEdit = nullptr;
    QProgressBar *progressBar = nullptr;
    QGroupBox *rangeGroup = nullptr;
    QRadioButton *patternOnlyButton = nullptr;
    QRadioButton *patternAndConditionButton = nullptr;
    QPushButton *searchButton = nullptr; // 搜索

    void onSearchClicked();
    void onChainStartClicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void takeButtons(); // the mode and range buttons into the logic

    AdvancedSearch m_logic;
};

} // namespace mirulan::ui
