#include "StrokeTracing.h"

#include <QLineF>
#include <algorithm>

namespace mirulan {

namespace {

double lengthOf(const QPolygonF &line)
{
    double length = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        length += QLineF(line[i - 1], line[i]).length();
    return length;
}

// count points spread evenly along the line, so that a slow and a quick hand
// compare alike.
QPolygonF resampled(const QPolygonF &line, int count)
{
    const double total = lengthOf(line);
    QPolygonF points;
    if (line.isEmpty())
        return points;
    if (total <= 0) {
        points.fill(line.first(), count);
        return points;
    }
    qsizetype segment = 1;
    double walked = 0; // up to the start of the segment
    for (int i = 0; i < count; ++i) {
        const double at = total * i / (count - 1);
        while (segment < line.size() - 1 && walked + QLineF(line[segment - 1], line[segment]).length() < at) {
            walked += QLineF(line[segment - 1], line[segment]).length();
            ++segment;
        }
        const QLineF piece(line[segment - 1], line[segment]);
        const double t = piece.length() > 0 ? std::clamp((at - walked) / piece.length(), 0.0, 1.0) : 0;
        points.append(piece.pointAt(t));
    }
    return points;
}

double meanDistance(const QPolygonF &a, const QPolygonF &b)
{
    double sum = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        sum += QLineF(a[i], b[i]).length();
    return sum / a.size();
}

} // namespace

TraceVerdict judgeTrace(const QPolygonF &traced, const QPolygonF &median, double boxSize)
{
    // Generous for a mouse: a pupil's line lies within an eighth of the box
    // of the stroke on average, about the width of a thick stroke.
    const double tolerance = boxSize / 8;
    const double medianLength = lengthOf(median);
    if (traced.size() < 2 || lengthOf(traced) < std::min(boxSize / 20, medianLength / 3))
        return {TraceVerdict::Kind::TooShort, QStringLiteral("这一笔太短了，请照着灰色的笔画写完整。")};
    constexpr int kPoints = 24;
    const QPolygonF along = resampled(median, kPoints);
    const QPolygonF written = resampled(traced, kPoints);
    QPolygonF backwards = written;
    std::reverse(backwards.begin(), backwards.end());
    const double forward = meanDistance(written, along);
    if (forward <= tolerance)
        return {TraceVerdict::Kind::Right, QStringLiteral("写对了。")};
    if (meanDistance(backwards, along) <= tolerance)
        return {TraceVerdict::Kind::Reversed, QStringLiteral("笔画的方向反了，请从笔画的起点写起。")};
    return {TraceVerdict::Kind::Elsewhere, QStringLiteral("这一笔不对，请照着灰色的笔画再写一次。")};
}

} // namespace mirulan
