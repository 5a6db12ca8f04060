/*
 * Shows a dictionary entry and turns menu choices, Ctrl keys and double-clicks into work on it.
 * Menu and keys both end in the same QAction, whose handler changes the pane or calls the window
 * through the hooks. Showing an entry also saves its text, and annotation starts from that saved
 * text, so an entry has to be shown first. Zooming steps from the font's current size, while
 * restoring goes back to the size the settings gave.
 */
#include "ExplanationPane.h"

#include "Colors.h"
#include "Guard.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>

namespace mirulan::ui {

namespace {

QAction *addItem(QMenu *menu, const QString &caption, const QKeySequence &shortcut)
{
    QAction *action = menu->addAction(caption);
    action->setShortcut(shortcut);
    // Some platform styles hide shortcuts in context menus unless the action asks for them.
    action->setShortcutVisibleInContextMenu(true);
    // The pane dispatches these keys itself (keyPressEvent), after the popup rules.
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

} // namespace

ExplanationPane::ExplanationPane(PaneKind kind, QWidget *parent) : QPlainTextEdit(parent), m_config(paneConfig(kind))
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(16);
    setFont(f);
    setContextMenuPolicy(Qt::DefaultContextMenu);

    // The pane is the menu's parent, so the menu and the actions it creates are deleted with the
    // pane.
    contextMenu = new QMenu(this);
    contextMenu->setObjectName(QStringLiteral("contextMenu"));
    copyAction = addItem(contextMenu, QStringLiteral("复制"), QKeySequence(Qt::CTRL | Qt::Key_C));
    selectAllAction = addItem(contextMenu, QStringLiteral("全选"), QKeySequence(Qt::CTRL | Qt::Key_A));
    separatorAction = contextMenu->addSeparator();
    quickLookupAction = addItem(contextMenu, QStringLiteral("速查"), QKeySequence(Qt::CTRL | Qt::Key_F));
    readAloudAction = addItem(contextMenu, QStringLiteral("朗读"), QKeySequence(Qt::CTRL | Qt::Key_R));
    annotateAction = addItem(contextMenu, QStringLiteral("注音"), QKeySequence(Qt::CTRL | Qt::Key_P));
    copyAction->setObjectName(QStringLiteral("copyAction"));
    selectAllAction->setObjectName(QStringLiteral("selectAllAction"));
    separatorAction->setObjectName(QStringLiteral("separatorAction"));
    quickLookupAction->setObjectName(QStringLiteral("quickLookupAction"));
    readAloudAction->setObjectName(QStringLiteral("readAloudAction"));
    annotateAction->setObjectName(QStringLiteral("annotateAction"));

    // The selection can change without the actions hearing of it, so their enabled state is worked
    // out afresh each time the menu opens.
    connect(contextMenu, &QMenu::aboutToShow, this, [this] { guarded([this] { enableMenuItems(); }); });
    connect(copyAction, &QAction::triggered, this, [this] { guarded([this] { onCopyTriggered(); }); });
    connect(selectAllAction, &QAction::triggered, this, [this] { guarded([this] { onSelectAllTriggered(); }); });
    connect(quickLookupAction, &QAction::triggered, this, [this] { guarded([this] { onQuickLookupTriggered(); }); });
    connect(readAloudAction, &QAction::triggered, this, [this] { guarded([this] { onReadAloudTriggered(); }); });
    connect(annotateAction, &QAction::triggered, this, [this] { guarded([this] { onAnnotateTriggered(); }); });
}

// The table set from outside is borrowed, never deleted here, and must outlive its use by the
// pane.
const PinyinTable &ExplanationPane::pinyinTable() const
{
    return m_table ? *m_table : PinyinTable::program();
}

void ExplanationPane::applyFontSettings(const SettingsFile &settings)
{
    applyPaneFont(settings,
        PaneFontTarget{
            [this](const QString &family) {
                // Starts from the present font, so setting the family keeps the size, whichever of
                // the two comes first.
                QFont f = font();
                f.setFamily(family);
                setFont(f);
            },
            [this](int size) {
                // The size is kept as given; restoreSize() sends it through setPointSize() again,
                // which applies the lower bound.
                m_restoredSize = size;
                setPointSize(size);
            },
            [this](ColorValue color) {
                QPalette p = palette();
                p.setColor(QPalette::Text, toQColor(color));
                setPalette(p);
            },
        });
}

// A QFont holds its size in points or in pixels, and pointSize() gives -1 for a font set in
// pixels, as the constructor does. The conversion assumes 96 pixels to the inch: 16 * 72 / 96 =
// 12.
int ExplanationPane::pointSize() const
{
    const QFont f = font();
    if (f.pointSize() > 0)
        return f.pointSize();
    return qRound(f.pixelSize() * 72.0 / 96.0); // the design-time 16 px are 12 points
}

void ExplanationPane::setPointSize(int size)
{
    QFont f = font();
    // Sizes of 0 or less are no font size at all; the zoom never goes below 2.
    f.setPointSize(std::max(size, 1));
    // Setting points discards the pixel size, so from here on pointSize() returns the font's own
    // value.
    setFont(f);
}

// The text is saved under the pane's kind, which is also the key annotate() reads it back with.
void ExplanationPane::showEntry(const QString &text)
{
    setPlainText(text);
    setSavedEntryText(m_config.kind, text);
}

void ExplanationPane::enlarge()
{
    setPointSize(enlargedSize(pointSize()));
}

void ExplanationPane::shrink()
{
    setPointSize(shrunkSize(pointSize()));
}

void ExplanationPane::restoreSize()
{
    setPointSize(m_restoredSize);
}

// Works from the saved entry, not from what the pane displays, so annotating twice does not
// annotate the annotations.
void ExplanationPane::annotate()
{
    const QString entry = savedEntryText(m_config.kind);
    if (m_config.resetBeforeAnnotation)
        setPlainText(entry);
    // Lets the window repaint now and then; user input waits, so nothing can
    // start another annotation or close the window half-way.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    const QString result = pinyinTable().annotate(entry, [&sinceEvents] {
        // Events are handled at most about every 30 ms: with calls at 10, 20 and 31 ms only the
        // last one does it, and the count starts again.
        if (sinceEvents.elapsed() >= 30) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceEvents.restart();
        }
    });
    setPlainText(result);
}

void ExplanationPane::enableMenuItems()
{
    const PopupState state = popupState(m_config.popupRules, pinyinTable(), selectionText());
    copyAction->setEnabled(state.copy);
    quickLookupAction->setEnabled(state.quickLookup);
}

void ExplanationPane::onCopyTriggered()
{
    copy();
}

// The input is set before the search runs, and the prefix mode between them, so that the search
// sees both. Just one search runs: the pane's own if there is one, else the general one.
void ExplanationPane::onQuickLookupTriggered()
{
    const QString input = quickLookupText(m_config.quickLookupInput, selectionText());
    if (m_hooks.setSearchInput)
        m_hooks.setSearchInput(input);
    if (m_config.quickLookupSelectsPrefix && m_hooks.selectPrefixMatch)
        m_hooks.selectPrefixMatch();
    if (m_hooks.runPaneSearch)
        m_hooks.runPaneSearch();
    else if (m_hooks.runSearch)
        m_hooks.runSearch();
}

void ExplanationPane::onReadAloudTriggered()
{
    if (m_hooks.readAloud)
        m_hooks.readAloud();
}

void ExplanationPane::onAnnotateTriggered()
{
    annotate();
}

void ExplanationPane::onSelectAllTriggered()
{
    selectAll();
}

void ExplanationPane::lookUpSelectedCharacter()
{
    const auto c = doubleClickCharacter(pinyinTable(), toPlainText(), textCursor().selectionStart());
    // Without a character to look up, the search input stays as it was and no search runs.
    if (!c)
        return;
    if (m_hooks.setSearchInput)
        m_hooks.setSearchInput(*c);
    if (m_hooks.runPaneSearch)
        m_hooks.runPaneSearch();
    else if (m_hooks.runSearch)
        m_hooks.runSearch();
}

QString ExplanationPane::selectionText() const
{
    QString text = textCursor().selectedText();
    // Qt marks breaks in selected text with U+2029 between blocks and U+2028 within one. Each is
    // swapped for one character, so the length stays the same.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

QAction *ExplanationPane::shortcutAction(const QKeyEvent *event) const
{
    // The modifiers must be Ctrl alone: Ctrl+Shift+C gives no action here and goes on to the base
    // class.
    if (event->modifiers() != Qt::ControlModifier)
        return nullptr;
    switch (event->key()) {
    case Qt::Key_C: return copyAction;
    case Qt::Key_A: return selectAllAction;
    case Qt::Key_F: return quickLookupAction;
    case Qt::Key_R: return readAloudAction;
    case Qt::Key_P: return annotateAction;
    default: return nullptr;
    }
}

bool ExplanationPane::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride && shortcutAction(static_cast<QKeyEvent *>(e))) {
        e->accept(); // the menu's keys come to keyPressEvent, not to any other shortcut
        return true;
    }
    return QPlainTextEdit::event(e);
}

void ExplanationPane::keyPressEvent(QKeyEvent *e)
{
    QAction *action = shortcutAction(e);
    if (!action) {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    // Accepted even if the item proves disabled, so the key is used up and does not pass to the
    // parent widget.
    e->accept();
    // A key arrives without the menu opening, so the enabled states are brought up to date here;
    // if that fails, the action is not run on old ones.
    if (!guarded([this] { enableMenuItems(); }))
        return;
    if (action->isEnabled())
        action->trigger();
}

void ExplanationPane::contextMenuEvent(QContextMenuEvent *e)
{
    // popup(), not exec(): the menu never runs a loop of its own.
    contextMenu->popup(e->globalPos());
    e->accept();
}

int ExplanationPane::characterIndexAt(const QPoint &pos) const
{
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        // Block geometry is in document coordinates; contentOffset() moves it to the viewport's,
        // which pos uses.
        const QRectF blockRect = blockBoundingGeometry(block).translated(contentOffset());
        if (blockRect.top() > pos.y())
            break;
        if (blockRect.bottom() <= pos.y() || !block.layout())
            continue;
        const QTextLayout *layout = block.layout();
        const QPointF at = QPointF(pos) - blockRect.topLeft() - layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (at.y() < line.y() || at.y() >= line.y() + line.height())
                continue;
            // The natural width ends with the drawn text, so the blank space to its right counts
            // as no character.
            if (at.x() < line.x() || at.x() >= line.x() + line.naturalTextWidth())
                return -1;
            // CursorOnCharacter gives the character that covers x, not the nearest gap: for one
            // drawn from 32 to 48, x = 45 still gives that one, not the next.
            const int inBlock = line.xToCursor(at.x(), QTextLine::CursorOnCharacter);
            if (inBlock < line.textStart() || inBlock >= line.textStart() + line.textLength())
                return -1;
            // Each block break counts as one position, as does its "\n" in the plain text, so a
            // block at 10 and an offset of 3 give index 13 in both.
            return block.position() + inBlock;
        }
        return -1;
    }
    return -1;
}

void ExplanationPane::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QPlainTextEdit::mouseDoubleClickEvent(e);
        return;
    }
    // The toolkit would select a whole run of Chinese text, which is no word;
    // the lookup wants the one character under the pointer, and selects it.
    e->accept();
    const QPoint pos = e->position().toPoint();
    const int index = characterIndexAt(pos);
    QTextCursor cursor = textCursor();
    if (index < 0) {
        // Off the text, the double-click just places the caret at the nearest position and drops
        // the selection.
        cursor.setPosition(cursorForPosition(pos).position());
        setTextCursor(cursor);
        return;
    }
    cursor.setPosition(index);
    // The length is taken from the character, since one outside the basic plane fills two QChars.
    cursor.setPosition(index + characterAt(toPlainText(), index).size(), QTextCursor::KeepAnchor);
    // textCursor() returned a copy, so the selection must be put back before the lookup, which
    // reads its start.
    setTextCursor(cursor);
    guarded([this] { lookUpSelectedCharacter(); });
}

} // namespace mirulan::ui
