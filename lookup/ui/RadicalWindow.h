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

    QLabel *backgroundLabel;
    QToolButton *closeToolButton;
    QLabel *strokeGroupCaption;
    QComboBox *strokeGroupChoice;
    QListView *radicalList;
    QLabel *radicalLabel;
    QListWidget *characterList;
    QTableWidget *characterGrid;

private:
    friend class RadicalItemDelegate;
    void onStrokeGroupChanged();
    void onRadicalClicked();
    void onCharacterClicked();
    void onGridCellChosen(int row, int column);
    void fillGrid();
    void headingDrawn();

    RadicalWindowState m_state;
    QStringListModel *m_radicals;
    int m_itemHeight = 18;
};

} // namespace mirulan::ui
