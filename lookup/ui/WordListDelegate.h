#pragma once

#include <QStyledItemDelegate>

namespace mirulan::ui {

// Draws a list of words as plain single lines: the word, the selection
// behind it, the focus frame on the current one.  The style's own item
// drawing lays every word out anew on each paint, and in a list that grows
// while a search runs that cost the window's thread more than the search did
// on a two-core machine.  Words are short: only a long one is measured for
// eliding.
class WordListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace mirulan::ui
