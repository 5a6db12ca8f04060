#pragma once

#include <QByteArray>
#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace mirulan {

// The drawn form of a character, one entry per stroke in writing order, in a
// box of kStrokeBoxSize units with y growing downwards: each stroke's outline
// (filled to draw it) and its median, the line a pen follows from the
// stroke's start to its end (animated along, traced against in practice).
inline constexpr int kStrokeBoxSize = 1024;

struct StrokeGraphic {
    QList<QPainterPath> outlines;
    QList<QPolygonF> medians;
    int strokeCount() const { return int(outlines.size()); }
};

// The source's form: SVG path data and median points in the font's units
// (y growing upwards, the baseline at 900 below the top of the box).
struct StrokeSource {
    QStringList outlines;
    QList<QList<QPoint>> medians;
};

// SVG path data of absolute M, L, Q, C and Z commands, as the stroke data
// writes them; nothing when anything else is found, so a damaged stroke is
// never drawn half.
std::optional<QPainterPath> parseSvgPath(QStringView data);

// The compact stored form of a character's strokes (one compressed blob) and
// back; unpacking turns the source's units into the box's.  Nothing when the
// blob does not hold a whole, consistent set of strokes.
QByteArray packStrokes(const StrokeSource &source);
std::optional<StrokeGraphic> unpackStrokes(QByteArrayView packed);

} // namespace mirulan
