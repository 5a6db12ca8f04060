/*
 * Collects pointer positions into strokes and, whenever endStroke() or undoStroke() changes the
 * set of finished strokes, asks the recognizer about the whole set again.
 */
#include "HandwritingInput.h"

#include <QLineF>

namespace mirulan {

HandwritingInput::HandwritingInput(HandwritingRecognizer *recognizer, double boxSize)
    : m_recognizer(recognizer), m_boxSize(boxSize)
{
}

void HandwritingInput::beginStroke(QPointF at)
{
    m_current = {at};
}

void HandwritingInput::extendStroke(QPointF to)
{
    // A mouse reports every pixel; points closer than a hundredth of the box
    // add nothing the recogniser uses.
    if (m_current.isEmpty() || QLineF(m_current.last(), to).length() >= m_boxSize / 100)
        m_current.append(to);
}

void HandwritingInput::endStroke()
{
    if (m_current.isEmpty())
        return;
    m_strokes.append(m_current);
    m_current.clear();
    recognize();
}

void HandwritingInput::undoStroke()
{
    if (m_strokes.isEmpty())
        return;
    m_strokes.removeLast();
    recognize();
}

void HandwritingInput::clear()
{
    m_strokes.clear();
    m_current.clear();
    m_candidates.clear();
}

// The old candidates go first, so with no recognizer, or once the only stroke is undone, the list
// ends up empty instead of showing characters for strokes that are gone.
void HandwritingInput::recognize()
{
    m_candidates.clear();
    if (m_recognizer && !m_strokes.isEmpty())
        m_candidates = m_recognizer->candidates(m_strokes, m_boxSize, kCandidates);
}

} // namespace mirulan
