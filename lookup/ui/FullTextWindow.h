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

    QLabel *backgroundLabel = nullptr;
    QToolButton *closeToolButton = nullptr; // close
    QToolButton *helpToolButton = nullptr; // help
    QLineEdit *searchEdit = nullptr;
    QToolButton *search = nullptr;
    QRadioButton *firstThirdButton = nullptr;
    QRadioButton *twoThirdsButton = nullptr;
    QRadioButton *allDataButton = nullptr;
    QLabel *noticeLabel = nullptr;
    QProgressBar *progressBar = nullptr;
    QToolButton *stop = nullptr;
    QTextEdit *explanationView = nullptr;
    QListView *wordList = nullptr; // the found words, in stored order
    QLabel *count = nullptr; // how many words are listed, once a search ran

    void onSearchClicked();
    void onStopClicked();
    void onWordClicked();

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
