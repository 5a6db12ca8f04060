#pragma once

#include "PaneLogic.h"
#include "SettingsFile.h"

#include <QPlainTextEdit>
#include <functional>

class QAction;
class QMenu;

namespace mirulan::ui {

// What the pane drives in its window: double-click and quick lookup set the
// window's search input and run its search; "朗读" presses the window's read-aloud button.
struct PaneHooks {
    std::function<void(const QString &text)> setSearchInput;
    std::function<void()> selectPrefixMatch; // empty when the window has no match modes
    std::function<void()> runSearch;
    std::function<void()> readAloud;
    // The search of the double-click and of quick lookup; runSearch when
    // empty.
    std::function<void()> runPaneSearch;
};

// The explanation pane shared by the word, idiom and character windows:
// multi-line, vertical scroll bar, no border, 宋体 16 px until the settings
// font is applied.  Zoom, pinyin annotation, double-click lookup and the
// context menu with its shortcuts, configured by the window kind.
class ExplanationPane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ExplanationPane(PaneKind kind, QWidget *parent = nullptr);

    void setHooks(PaneHooks hooks) { m_hooks = std::move(hooks); }
    // The table lookups use; PinyinTable::program() unless a test sets another.
    void setPinyinTable(const PinyinTable *table) { m_table = table; }
    const PinyinTable &pinyinTable() const;

    const PaneConfig &config() const { return m_config; }

    // Font at creation; its size is also what "=" goes back to.
    void applyFontSettings(const SettingsFile &settings);
    int pointSize() const;

    // Shows an entry: the pane text and the kind's saved entry text.
    void showEntry(const QString &text);

    // The buttons and menu items.
    void enlarge(); // enlarge
    void shrink(); // shrink
    void restoreSize(); // restore the size of the settings
    void annotate(); // annotate the saved entry text
    void enableMenuItems(); // enables the items by the kind's rules
    void onCopyTriggered(); // copy
    void onQuickLookupTriggered(); // quick lookup
    void onReadAloudTriggered(); // read aloud
    void onAnnotateTriggered(); // annotate
    void onSelectAllTriggered(); // select all
    void lookUpSelectedCharacter(); // look up the character at the start of the selection

    // The position in the pane text of the character drawn under pos (viewport
    // coordinates); -1 where no character is drawn there (past a line's end,
    // below the text).
    int characterIndexAt(const QPoint &pos) const;

    // The selection as plain text (line breaks as "\n").
    QString selectionText() const;

    QMenu *contextMenu = nullptr;
    QAction *copyAction = nullptr; // 复制 Ctrl+C
    QAction *selectAllAction = nullptr; // 全选 Ctrl+A
    QAction *separatorAction = nullptr; // separator
    QAction *quickLookupAction = nullptr; // 速查 Ctrl+F
    QAction *readAloudAction = nullptr; // 朗读 Ctrl+R
    QAction *annotateAction = nullptr; // 注音 Ctrl+P

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QAction *shortcutAction(const QKeyEvent *event) const;
    void setPointSize(int pointSize);

    PaneConfig m_config;
    PaneHooks m_hooks;
    const PinyinTable *m_table = nullptr;
    int m_restoredSize = kRestoredSize;
};

} // namespace mirulan::ui
