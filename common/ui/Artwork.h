#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>

namespace mirulan::ui {

// The 695 × 504 background of a lookup window, drawn in code: a title, and
// framed panels with their painted captions.  Controls are laid over it.
struct PaintedCaption {
    QRect rect; // where the caption (or the frame, when framed) goes
    QString text;
    bool framed = false; // a group frame with the caption on its top edge
};

QPixmap lookupBackground(const QString &title, const QList<PaintedCaption> &captions);

// The picture of an explanation pane's zoom button: a magnifier with "+"
// (enlarge), "=" (restore) or "-" (shrink), the same in every lookup window.
QIcon zoomIcon(QChar sign);
// The same magnifier without a sign: a search button's picture.
QIcon searchIcon();

inline constexpr int kLookupWidth = 695;
inline constexpr int kLookupHeight = 504;

} // namespace mirulan::ui
