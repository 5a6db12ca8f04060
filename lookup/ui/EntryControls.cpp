/*
 * Builds and wires the controls that a word-style lookup window consists of. The builders make
 * widgets as children of the window and return plain pointers; the wiring then ties those pointers
 * to callbacks the window supplies. The result list needs its model before wireSearchControls
 * runs, because the selection model connected there comes with it. User actions run through
 * guarded, while an exception from connecting the voice passes to the caller.
 */
#include "EntryControls.h"

#include "Artwork.h"
#include "ExplanationPane.h"
#include "Guard.h"
#include "ReadAloud.h"
#include "ReadAloudButton.h"
#include "SettingsFile.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace mirulan::ui {

void setUpResultList(QListView *list, QAbstractItemModel *model, const QRect &frame)
{
    list->setGeometry(frame.adjusted(8, 12, -8, -8));
    list->setFrameShape(QFrame::NoFrame);
    list->setModel(model);
    // Three columns: items run down a column, then on to the next one.
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setUniformItemSizes(true);
    list->setLayoutMode(QListView::Batched);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The width read here is the one set by setGeometry above, so that call must come first. With
    // a frame 410 wide the list gets 394, and (394 - 2) / 3 gives cells of 130, so three columns
    // take 390 and fit.
    list->setGridSize(QSize((list->width() - 2) / 3, 20));
}

PaneButtons addPaneButtons(QWidget *window, ExplanationPane *pane)
{
    const auto push = [window](const char *name, const QString &caption, const QRect &where) {
        auto *b = new QPushButton(caption, window);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(where);
        return b;
    };
    // Without a focus policy a click on a zoom button leaves the keyboard focus where it was.
    const auto zoom = [window](const char *name, QChar sign, const QRect &where) {
        auto *b = new QToolButton(window);
        b->setObjectName(QLatin1String(name));
        b->setAutoRaise(true);
        b->setGeometry(where);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIcon(zoomIcon(sign));
        return b;
    };
    const PaneButtons buttons{
        push("readAloudButton", kReadCaption, QRect(440, 470, 60, 26)),
        push("annotateButton", QStringLiteral("注音"), QRect(506, 470, 60, 26)),
        zoom("enlargeButton", QLatin1Char('+'), QRect(590, 470, 28, 26)),
        zoom("restoreSizeButton", QLatin1Char('='), QRect(620, 470, 28, 26)),
        zoom("shrinkButton", QLatin1Char('-'), QRect(650, 470, 28, 26)),
    };
    // The pane is the context object of these four connections, so they end with it and no click
    // can reach a deleted pane.
    QObject::connect(
        buttons.annotateButton, &QPushButton::clicked, pane, [pane] { guarded([pane] { pane->annotate(); }); });
    QObject::connect(
        buttons.enlargeButton, &QToolButton::clicked, pane, [pane] { guarded([pane] { pane->enlarge(); }); });
    QObject::connect(
        buttons.restoreSizeButton, &QToolButton::clicked, pane, [pane] { guarded([pane] { pane->restoreSize(); }); });
    QObject::connect(
        buttons.shrinkButton, &QToolButton::clicked, pane, [pane] { guarded([pane] { pane->shrink(); }); });
    return buttons;
}

Match MatchButtons::checked() const
{
    if (exact->isChecked())
        return Match::Exact;
    if (suffix->isChecked())
        return Match::Suffix;
    if (contains->isChecked())
        return Match::Contains;
    // Prefix is the fallback, so it is also the answer when no button is checked.
    return Match::Prefix;
}

MatchButtons addMatchButtons(QWidget *window, const QRect &frame, const std::array<MatchButtonSpec, 4> &order)
{
    MatchButtons buttons{};
    auto *group = new QButtonGroup(window);
    // For a frame at x 20 and 410 wide this is (410 - 20) / 4 = 97: the buttons start at 32, 129,
    // 226 and 323, each 93 wide, and the last ends inside the frame.
    const int width = (frame.width() - 20) / 4;
    for (size_t i = 0; i < order.size(); ++i) {
        auto *b = new QRadioButton(order[i].caption, window);
        b->setObjectName(QLatin1String(order[i].name));
        b->setGeometry(frame.left() + 12 + int(i) * width, frame.top() + 12, width - 4, 22);
        group->addButton(b);
        // The place in the order decides only where a button sits; its match decides which pointer
        // it fills. The order must name each match once: a missing one would leave its pointer
        // null, and prefix is used right after the loop.
        switch (order[i].match) {
        case Match::Exact: buttons.exact = b; break;
        case Match::Prefix: buttons.prefix = b; break;
        case Match::Suffix: buttons.suffix = b; break;
        case Match::Contains: buttons.contains = b; break;
        }
    }
    buttons.prefix->setChecked(true);
    return buttons;
}

void wireSearchControls(QWidget *window, const SearchControls &controls, const SearchActions &actions)
{
    // The slot made here takes no arguments, so one form serves clicked, returnPressed and
    // currentChanged alike; Qt drops the values they send.
    const auto run = [](const std::function<void()> &action) { return [action] { guarded(action); }; };
    controls.pane->setHooks({
        [input = controls.input](const QString &text) { input->setText(text); },
        // In exact mode the pane's search runs as a prefix search anyway,
        // and the mode chosen stays.
        [prefix = controls.prefix, exact = controls.exact] {
            if (!exact->isChecked())
                prefix->setChecked(true);
        },
        actions.search,
        actions.readAloud,
        actions.searchFromPane,
    });
    QObject::connect(controls.search, &QPushButton::clicked, window, run(actions.search));
    QObject::connect(controls.input, &QLineEdit::returnPressed, window, run(actions.search));
    QObject::connect(controls.list, &QListView::clicked, window, run(actions.showEntry));
    // Covers moves by keyboard, which send no click. A mouse click on a new item triggers both
    // connections, so showEntry must bear being run twice for one entry.
    QObject::connect(
        controls.list->selectionModel(), &QItemSelectionModel::currentChanged, window, run(actions.showEntry));
}

ReadAloud *setUpVoiceAndFont(QWidget *window, PaneKind kind, QPushButton *readAloudButton, ExplanationPane *pane,
    std::function<QString()> inputText)
{
    auto *readAloud = new ReadAloud(kind, createVoice(), std::move(inputText), window);
    // Left outside guarded on purpose of the flow: a failure here must end the window's creation,
    // whereas the font step below may fail without stopping it.
    readAloud->connectAtCreation();
    wireReadAloudButton(readAloudButton, readAloud);
    guarded([pane] { pane->applyFontSettings(SettingsFile::program()); });
    return readAloud;
}

} // namespace mirulan::ui
