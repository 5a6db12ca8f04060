#pragma once

#include "FoundWordsModel.h"
#include "FullTextScan.h"
#include "LookupFrame.h"

class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QRadioButton;
class QTextEdit;
class QToolButton;

namespace mirulan::ui {

// 全文检索: the words whose explanation contains a text.  The scan runs off
// the user-interface thread; the list grows in stored order while it runs.
// A fresh one per request; closing destroys it.
class FullTextWindow : public LookupFrame {
    Q_OBJECT
public:
    explicit FullTextWindow(QWidget *parent = nullptr);
    ~FullTextWindow() override;

    FullTextScan &scan() { return m_scan; }

    QLabel *TntImage1 = nullptr;
    QToolButton *tc = nullptr;           // close
    QToolButton *SpeedButton2 = nullptr; // help
    QLineEdit *TntEdit1 = nullptr;
    QToolButton *search = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QLabel *Label1 = nullptr;
    QProgressBar *jdt = nullptr;
    QToolButton *stop = nullptr;
    QTextEdit *js = nullptr;
    QListView *xgcy = nullptr; // the found words, in stored order
    QLabel *count = nullptr; // how many words are listed, once a search ran

    void onSearchClicked();
    void stopClick();
    void xgcyClick();

protected:
    void onCloseClicked() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    qint64 rowLimit();
    void showScanning(bool scanning);
    void scanEnded(FullTextScan::State state);
    void showCount();

    qint64 m_tableRows = -1; // not counted yet
    FullTextScan m_scan;
    FoundWordsModel m_words{&m_scan.words()};
};

} // namespace mirulan::ui
