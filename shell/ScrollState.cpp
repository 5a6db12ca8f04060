#include "ScrollState.h"

namespace mirulan::launcher {

void ScrollState::setHeights(int viewHeight, int contentHeight)
{
    m_viewHeight = viewHeight;
    m_contentHeight = contentHeight;
    if (m_offset > m_viewHeight + m_contentHeight)
        m_offset = 0;
}

void ScrollState::step(int pixels)
{
    if (!m_running)
        return;
    m_offset += pixels;
    // Gone at the top when its last line is above the view.
    if (m_offset > m_viewHeight + m_contentHeight)
        m_offset = 0;
}

} // namespace mirulan::launcher
