#pragma once

#include "LookupFrame.h"
#include "RadicalWindowState.h"

class QComboBox;
class QLabel;
class QListView;
class QListWidget;
class QStringListModel;
class QTableWidget;
class QToolButton;

namespace mirulan::ui {

// 部首查字: radicals by stroke group, the chosen radical's stroke labels and
// a grid of its characters.  A fresh one per request; closing hides it.
class RadicalWindow : public LookupFrame {
public:
    explicit RadicalWindow(QWidget *parent = nullptr);

    const RadicalWindowState &state() const { return m_state; }
    int radicalItemHeight() const { return m_itemHeight; }

    QLabel *TntImage1;
    QToolButton *TntSpeedButton5;
    QLabel *TntLabel1;
    QComboBox *ComboBox1;
    QListView *ListBox1;
    QLabel *Label1;
    QListWidget *TntListBox2;
    QTableWidget *tntStringGrid1;

private:
    friend class RadicalItemDelegate;
    void ComboBox1Change();
    void ListBox1Click();
    void TntListBox2Click();
    void TntStringGrid1SelectCell(int row, int column);
    void fillGrid();
    void headingDrawn();

    RadicalWindowState m_state;
    QStringListModel *m_radicals;
    int m_itemHeight = 18;
};

} // namespace mirulan::ui
