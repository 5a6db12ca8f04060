#pragma once

#include "HandwritingRecognizer.h"

#include <QList>
#include <QPolygonF>
#include <QStringList>

namespace mirulan {

// The character being written on the pad: its strokes, and the candidates
// for them, asked for again after every stroke ends or is taken back.
class HandwritingInput {
public:
    static constexpr int kCandidates = 10;

    // recognizer: not owned; null while none could be opened (no candidates).
    explicit HandwritingInput(HandwritingRecognizer *recognizer, double boxSize);

    void beginStroke(QPointF at);
    void extendStroke(QPointF to);
    // Ends the stroke and asks for candidates; a press without a move (a
    // dot) is a stroke too.
    void endStroke();
    void undoStroke();
    void clear();

    const QList<QPolygonF> &strokes() const { return m_strokes; }
    const QPolygonF &currentStroke() const { return m_current; }
    const QStringList &candidates() const { return m_candidates; }

private:
    void recognize();

    HandwritingRecognizer *m_recognizer;
    double m_boxSize;
    QList<QPolygonF> m_strokes;
    QPolygonF m_current;
    QStringList m_candidates;
};

} // namespace mirulan
