/*
 * Paints a character's strokes on a square grid and moves them along in two modes, a timed
 * animation and mouse practice. While the animation plays, the timer calls tick(), which hands the
 * elapsed milliseconds to m_animation, and paintEvent() reads the finished strokes and the current
 * fraction back from it. In practice the mouse handlers gather widget points in m_trace; the
 * release passes them to traceStroke(), which converts them to box units, has them judged and
 * advances m_traced after a right one. setMode() goes through restart(), which resets both kinds
 * of progress.
 */
#include "StrokeCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace mirulan::ui {

namespace {

// About 60 pictures a second while playing.
constexpr int kFrameMs = 16;
// Wide enough to cover any stroke's outline, which clips it.
constexpr double kPenWidth = 180;

const QColor kInk(0x20, 0x20, 0x20);
const QColor kGhost(0xDD, 0xDD, 0xDD);
const QColor kCurrent(0xC0, 0x39, 0x2B);
const QColor kHint(0xF5, 0xB7, 0xB1);
const QColor kGrid(0xE0, 0x9A, 0x9A);

// The part of a polyline from its start to the given fraction of its length.
QPolygonF partOf(const QPolygonF &line, double fraction)
{
    double total = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        total += QLineF(line[i - 1], line[i]).length();
    QPolygonF part;
    if (line.isEmpty())
        return part;
    part.append(line.first());
    // With points (0,0), (100,0), (100,100) and fraction 0.75 the total is 200 and left starts at
    // 150: the first piece fits whole and leaves 50, and the second is cut at 50/100, giving the
    // end point (100,50).
    double left = total * fraction;
    for (qsizetype i = 1; i < line.size() && left > 0; ++i) {
        const QLineF piece(line[i - 1], line[i]);
        if (piece.length() <= left) {
            part.append(line[i]);
            left -= piece.length();
        } else {
            part.append(piece.pointAt(left / piece.length()));
            left = 0;
        }
    }
    return part;
}

} // namespace

StrokeCanvas::StrokeCanvas(QWidget *parent) : QWidget(parent)
{
    // Qt does not clear the background under this attribute, so paintEvent() must fill the whole
    // widget, including the part beside the square.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setInterval(kFrameMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

void StrokeCanvas::setGraphic(std::optional<StrokeGraphic> graphic)
{
    m_graphic = std::move(graphic);
    // The animation's count must match the graphic, because paintEvent() uses its completed
    // strokes as an index into outlines and medians.
    m_animation.setStrokeCount(m_graphic ? m_graphic->strokeCount() : 0);
    m_traced = 0;
    m_showHint = false;
    m_trace.clear();
    m_timer.stop();
    changed();
}

void StrokeCanvas::setMode(Mode mode)
{
    m_mode = mode;
    restart();
}

void StrokeCanvas::play()
{
    if (m_mode != Mode::Animation)
        return;
    m_animation.play();
    if (m_animation.isPlaying()) {
        // The clock starts afresh here, otherwise the first tick after a pause would count the
        // paused time as playing time.
        m_sinceTick.start();
        m_timer.start();
    }
    changed();
}

void StrokeCanvas::pause()
{
    m_animation.pause();
    m_timer.stop();
    changed();
}

void StrokeCanvas::step()
{
    if (m_mode != Mode::Animation)
        return;
    m_timer.stop();
    m_animation.step();
    changed();
}

void StrokeCanvas::restart()
{
    m_timer.stop();
    m_animation.reset();
    m_traced = 0;
    m_showHint = false;
    m_trace.clear();
    changed();
}

void StrokeCanvas::tick()
{
    // restart() returns the time since the previous tick and zeroes the clock, so a late timer
    // loses no time: a tick after 40 ms instead of 16 advances the animation by 40.
    const int elapsed = int(m_sinceTick.restart());
    m_animation.advance(elapsed);
    if (!m_animation.isPlaying())
        m_timer.stop();
    changed();
}

void StrokeCanvas::changed()
{
    update();
    if (onAnimationChanged)
        onAnimationChanged();
}

void StrokeCanvas::hideEvent(QHideEvent *event)
{
    pause();
    QWidget::hideEvent(event);
}

double StrokeCanvas::scale() const
{
    return std::min(width(), height()) / double(kStrokeBoxSize);
}

QPointF StrokeCanvas::toWidget(QPointF boxPoint) const
{
    return boxPoint * scale();
}

QPointF StrokeCanvas::toBox(QPointF widgetPoint) const
{
    return widgetPoint / scale();
}

void StrokeCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const double side = std::min(width(), height());
    // 米字格: the frame, the middle lines and the diagonals, dashed.
    p.setPen(QPen(kGrid, 1.5));
    // The inset of 0.75 is half the 1.5 pen, so the line covers 0 to 1.5 and none of it is cut off
    // at the widget's edge.
    p.drawRect(QRectF(0.75, 0.75, side - 1.5, side - 1.5));
    p.setPen(QPen(kGrid, 1, Qt::DashLine));
    p.drawLine(QPointF(side / 2, 0), QPointF(side / 2, side));
    p.drawLine(QPointF(0, side / 2), QPointF(side, side / 2));
    p.drawLine(QPointF(0, 0), QPointF(side, side));
    p.drawLine(QPointF(side, 0), QPointF(0, side));
    if (!m_graphic)
        return;

    p.save();
    // From here to the matching restore() coordinates and pen widths are box units; the numbers
    // and the traced line below are in widget pixels.
    p.scale(scale(), scale());
    p.setPen(Qt::NoPen);
    const int count = m_graphic->strokeCount();
    const bool practice = m_mode == Mode::Practice;
    const int whole = practice ? m_traced : m_animation.completedStrokes();
    for (int i = 0; i < count; ++i)
        p.fillPath(m_graphic->outlines[i], i < whole ? kInk : kGhost);
    if (practice && m_showHint && whole < count)
        p.fillPath(m_graphic->outlines[whole], kHint);
    if (!practice && whole < count && m_animation.currentProgress() > 0) {
        // The stroke being written: a wide pen along its median, clipped to
        // its outline, so it grows from its start as a brush would.
        p.save();
        p.setClipPath(m_graphic->outlines[whole]);
        p.setPen(QPen(kCurrent, kPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(partOf(m_graphic->medians[whole], m_animation.currentProgress()));
        p.restore();
    }
    p.restore();

    // Each stroke's number at its start, for the strokes drawn so far (all of
    // them once the character stands whole, or in practice).
    QFont numberFont = font();
    numberFont.setPixelSize(std::max(10, int(side / 30)));
    numberFont.setBold(true);
    p.setFont(numberFont);
    // With 3 strokes complete and the fourth begun, 4 numbers show; the cap at count keeps the
    // loop inside medians.
    const int numbered = practice ? count : std::min(count, whole + (m_animation.currentProgress() > 0 ? 1 : 0));
    const double radius = side / 36;
    for (int i = 0; i < numbered; ++i) {
        const QPointF at = toWidget(m_graphic->medians[i].first());
        const QRectF disc(at.x() - radius, at.y() - radius, 2 * radius, 2 * radius);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(disc);
        p.setPen(kCurrent);
        p.drawText(disc, Qt::AlignCenter, QString::number(i + 1));
    }
    if (practice && m_trace.size() > 1) {
        p.setPen(QPen(QColor(0x1F, 0x6F, 0xC5), std::max(3.0, side / 60), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(m_trace);
    }
}

void StrokeCanvas::mousePressEvent(QMouseEvent *event)
{
    if (m_mode != Mode::Practice || !m_graphic || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_trace = {event->position()};
    update();
}

void StrokeCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_mode != Mode::Practice || m_trace.isEmpty() || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    m_trace.append(event->position());
    update();
}

void StrokeCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_mode != Mode::Practice || m_trace.isEmpty() || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_trace.append(event->position());
    // traceStroke() takes a reference and ends in a callback that may clear m_trace, so it gets a
    // copy.
    const QPolygonF traced = m_trace;
    m_trace.clear();
    traceStroke(traced);
}

void StrokeCanvas::traceStroke(const QPolygonF &widgetPoints)
{
    if (m_mode != Mode::Practice || !m_graphic || m_traced >= m_graphic->strokeCount())
        return;
    QPolygonF inBox;
    for (const QPointF &point : widgetPoints)
        inBox.append(toBox(point));
    const TraceVerdict verdict = judgeTrace(inBox, m_graphic->medians[m_traced], kStrokeBoxSize);
    if (verdict.right())
        ++m_traced;
    m_showHint = !verdict.right();
    // Progress and hint are settled before the callback, so its owner reads the new
    // tracedStrokes(). The repaint is asked for without changed(), so onAnimationChanged does not
    // fire for a trace.
    update();
    if (onTraceJudged)
        onTraceJudged(verdict);
}

} // namespace mirulan::ui
