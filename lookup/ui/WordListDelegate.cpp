/*
 * Paints one list row by hand in a fixed order, selection fill, text, then focus frame, taking
 * colours, font and margin from the option and the style so that rows follow the current palette.
 */
#include "WordListDelegate.h"

#include <QApplication>
#include <QPainter>

namespace mirulan::ui {

namespace {
// Fewer characters than this always fit a column of the lists it draws.
constexpr qsizetype kAlwaysFits = 6;
} // namespace

void WordListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // option.widget can be null when painting is done outside a view; the application's style then
    // stands in.
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
        : (option.state & QStyle::State_Active)                                ? QPalette::Normal
                                                                               : QPalette::Inactive;
    painter->save();
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, option.widget) + 1;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    QString text = index.data(Qt::DisplayRole).toString();
    // Five characters are drawn unmeasured; from six on the text is measured and cut with an
    // ellipsis if wider than textRect.
    if (text.size() >= kAlwaysFits)
        text = option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // The qualified call copies just the QStyleOption base, such as rect and palette; the
        // background colour belongs to the focus option and is set separately.
        focus.QStyleOption::operator=(option);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    painter->restore();
}

} // namespace mirulan::ui
