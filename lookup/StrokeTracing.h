#pragma once

#include <QPolygonF>
#include <QString>

namespace mirulan {

// Practice: the user traces a character's strokes with the mouse, one after
// another; each traced line is judged against the median of the stroke due.
struct TraceVerdict {
    enum class Kind { Right, TooShort, Reversed, Elsewhere };
    Kind kind;
    QString message; // shown under the pad
    bool right() const { return kind == Kind::Right; }
};

// traced and median are in the same units, in a box of boxSize.
TraceVerdict judgeTrace(const QPolygonF &traced, const QPolygonF &median, double boxSize);

} // namespace mirulan
