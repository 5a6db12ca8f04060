#include "StrokeAnimation.h"

#include <algorithm>

namespace mirulan {

void StrokeAnimation::setStrokeCount(int count)
{
    m_count = std::max(0, count);
    reset();
}

int StrokeAnimation::completedStrokes() const
{
    // A stroke is whole as soon as it is drawn, before the pause after it.
    return m_completed + (!isFinished() && m_elapsed >= kStrokeMs ? 1 : 0);
}

double StrokeAnimation::currentProgress() const
{
    if (isFinished() || m_elapsed >= kStrokeMs)
        return 0;
    return m_elapsed / kStrokeMs;
}

void StrokeAnimation::play()
{
    if (m_count == 0)
        return;
    if (isFinished())
        reset();
    m_playing = true;
}

void StrokeAnimation::step()
{
    m_playing = false;
    if (isFinished())
        reset();
    if (m_elapsed >= kStrokeMs)
        ++m_completed; // the stroke drawn before the pause
    if (!isFinished())
        ++m_completed;
    m_elapsed = 0;
}

void StrokeAnimation::reset()
{
    m_completed = 0;
    m_elapsed = 0;
    m_playing = false;
}

void StrokeAnimation::setSpeed(double speed)
{
    m_speed = std::clamp(speed, 0.25, 4.0);
}

bool StrokeAnimation::advance(int elapsedMs)
{
    if (!m_playing || elapsedMs <= 0)
        return false;
    m_elapsed += elapsedMs * m_speed;
    // A long gap (a busy machine) may finish several strokes at once; the
    // last one ends the animation as soon as it is drawn.
    while (!isFinished()) {
        if (m_completed == m_count - 1 && m_elapsed >= kStrokeMs) {
            m_completed = m_count;
        } else if (m_elapsed >= kStrokeMs + kPauseMs) {
            m_elapsed -= kStrokeMs + kPauseMs;
            ++m_completed;
        } else {
            break;
        }
    }
    if (isFinished()) {
        m_elapsed = 0;
        m_playing = false;
    }
    return true;
}

QString StrokeAnimation::statusText() const
{
    const int shown = completedStrokes() + (currentProgress() > 0 ? 1 : 0);
    if (shown == 0)
        return QStringLiteral("共 %1 笔").arg(m_count);
    return QStringLiteral("第 %1 笔，共 %2 笔").arg(std::min(shown, m_count)).arg(m_count);
}

} // namespace mirulan
