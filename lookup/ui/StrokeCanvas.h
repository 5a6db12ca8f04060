#pragma once

#include "StrokeAnimation.h"
#include "StrokeGraphic.h"
#include "StrokeTracing.h"

#include <QElapsedTimer>
#include <QPolygonF>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

namespace mirulan::ui {

// The square the character is drawn in, stroke by stroke, on a 米字格, each
// stroke with its number; in practice the user traces the strokes on it with
// the mouse and each traced line is judged.
class StrokeCanvas : public QWidget {
public:
    enum class Mode { Animation, Practice };

    explicit StrokeCanvas(QWidget *parent = nullptr);

    // A character's strokes, or none (the canvas then stays empty).
    void setGraphic(std::optional<StrokeGraphic> graphic);
    bool hasGraphic() const { return m_graphic.has_value(); }
    StrokeAnimation &animation() { return m_animation; }

    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    int tracedStrokes() const { return m_traced; }

    void play();
    void pause();
    void step();
    void restart();

    // After every change of what the animation shows, and after each judged
    // trace (with its verdict).
    std::function<void()> onAnimationChanged;
    std::function<void(const TraceVerdict &)> onTraceJudged;

    // A traced line in the widget's pixels, judged as a release ends it
    // (what the mouse handlers call; tests call it too).
    void traceStroke(const QPolygonF &widgetPoints);
    // Where a point of the box lies on the widget.
    QPointF toWidget(QPointF boxPoint) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    double scale() const;
    QPointF toBox(QPointF widgetPoint) const;
    void tick();
    void changed();

    std::optional<StrokeGraphic> m_graphic;
    StrokeAnimation m_animation;
    Mode m_mode = Mode::Animation;
    // Runs only while the animation plays, so an idle window never wakes up.
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    int m_traced = 0; // practice: strokes traced right
    bool m_showHint = false; // practice: after a wrong trace, the stroke due is shown
    QPolygonF m_trace; // practice: the line being traced, widget pixels
};

} // namespace mirulan::ui
