/*
 * Takes handwriting from the mouse and shows it on a ruled square. Press, move and release feed
 * one stroke at a time into m_input, converted from pixels to a fixed 1000-unit box, and painting
 * scales the stored strokes back. Moves only repaint; ending a stroke, undoing one or clearing
 * goes through changed(), which also calls onCandidatesChanged.
 */
#include "HandwritingPad.h"

#include <QMouseEvent>
#include <QPainter>

namespace mirulan::ui {

namespace {
// The recogniser works in a box of this size, whatever the pad's pixels.
constexpr double kPadUnits = 1000;
} // namespace

HandwritingPad::HandwritingPad(HandwritingRecognizer *recognizer, QWidget *parent)
    : QWidget(parent), m_input(recognizer, kPadUnits)
{
    // With this set Qt does not erase the widget before painting, so paintEvent has to fill the
    // whole rect itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

void HandwritingPad::undoStroke()
{
    m_input.undoStroke();
    changed();
}

void HandwritingPad::clear()
{
    m_input.clear();
    changed();
}

void HandwritingPad::changed()
{
    update();
    if (onCandidatesChanged)
        onCandidatesChanged();
}

void HandwritingPad::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const double side = std::min(width(), height());
    p.setPen(QPen(QColor(0xE0, 0x9A, 0x9A), 1.5));
    // Inset by half the 1.5 pixel pen, so that the border's outer edge is not clipped.
    p.drawRect(QRectF(0.75, 0.75, side - 1.5, side - 1.5));
    p.setPen(QPen(QColor(0xE0, 0x9A, 0x9A), 1, Qt::DashLine));
    p.drawLine(QPointF(side / 2, 0), QPointF(side / 2, side));
    p.drawLine(QPointF(0, side / 2), QPointF(side, side / 2));
    // On a 420 pixel pad the scale is 0.42, which makes the 24-unit pen below about 10 pixels
    // wide.
    const double scale = side / kPadUnits;
    p.scale(scale, scale);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 24, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    auto draw = [&p](const QPolygonF &stroke) {
        // A polyline needs two points, so a stroke of one point would not show without drawPoint.
        if (stroke.size() == 1)
            p.drawPoint(stroke.first());
        else
            p.drawPolyline(stroke);
    };
    for (const QPolygonF &stroke : m_input.strokes())
        draw(stroke);
    draw(m_input.currentStroke());
}

void HandwritingPad::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const double scale = std::min(width(), height()) / kPadUnits;
    m_writing = true;
    m_input.beginStroke(event->position() / scale);
    update();
}

void HandwritingPad::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_writing)
        return QWidget::mouseMoveEvent(event);
    const double scale = std::min(width(), height()) / kPadUnits;
    m_input.extendStroke(event->position() / scale);
    update();
}

void HandwritingPad::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_writing || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const double scale = std::min(width(), height()) / kPadUnits;
    // The release point belongs to the stroke, so it goes in before endStroke.
    m_input.extendStroke(event->position() / scale);
    m_writing = false;
    m_input.endStroke();
    changed();
}

} // namespace mirulan::ui
