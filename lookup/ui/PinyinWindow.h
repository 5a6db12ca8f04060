#pragma once

#include "LookupFrame.h"
#include "PinyinWindowState.h"

class QLabel;
class QListWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mirulan::ui {

// 拼音查字: the fixed pinyin tree and the characters of the chosen node.
// Made once at start-up, its picture, fonts and tree filled at its first
// showing; closing hides it and its state stays for the next showing.
class PinyinWindow : public LookupFrame {
public:
    explicit PinyinWindow(QWidget *parent = nullptr);

    const PinyinWindowState &state() const { return m_state; }

    QLabel *backgroundLabel;
    QToolButton *closeToolButton;
    QTreeWidget *pinyinTreeView;
    QListWidget *characterList;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void dress();
    void loadIndex();
    void buildTree();
    void onPinyinChosen(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void onCharacterClicked();
    void fitColumnsToTheLongest(const QStringList &items);

    PinyinWindowState m_state;
    bool m_dressed = false;
};

} // namespace mirulan::ui
