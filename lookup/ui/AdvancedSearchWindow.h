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
    // The idiom window's input was not empty: fw2 enabled, its first
    // character in the start field.
    void offerCondition(const QString &firstCharacter);

    AdvancedSearch &logic() { return m_logic; }

    QGroupBox *GroupBox1 = nullptr;
    QRadioButton *gs1 = nullptr; // AABB式
    QRadioButton *gs2 = nullptr; // ABCB式
    QRadioButton *gs3 = nullptr; // ABAC式
    QRadioButton *gs4 = nullptr; // AABC式
    QRadioButton *gs5 = nullptr; // ABCC式
    QRadioButton *gs7 = nullptr; // 成语接龙
    QLabel *Label1 = nullptr;
    QLineEdit *jl = nullptr;
    QProgressBar *jdt = nullptr;
    QGroupBox *fanwei = nullptr;
    QRadioButton *fw1 = nullptr;
    QRadioButton *fw2 = nullptr;
    QPushButton *SpeedButton1 = nullptr; // 搜索

    void SpeedButton1Click();
    void jlClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void takeButtons(); // the mode and range buttons into the logic

    AdvancedSearch m_logic;
};

} // namespace mirulan::ui
