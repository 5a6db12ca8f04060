#pragma once

// The read-me's scrolling: the text enters at the bottom of its view, moves
// up one step at a time, and once its last line has left at the top it enters
// at the bottom again.  Paused, the steps do nothing.
namespace mirulan::launcher {

class ScrollState {
public:
    void setHeights(int viewHeight, int contentHeight);

    void step(int pixels = 1);
    int textTop() const { return m_viewHeight - m_offset; } // y of the text's first line in the view

    bool isRunning() const { return m_running; }
    void setRunning(bool running) { m_running = running; }
    void toggle() { m_running = !m_running; }

private:
    int m_viewHeight = 0;
    int m_contentHeight = 0;
    int m_offset = 0; // pixels scrolled since the text entered
    bool m_running = true;
};

} // namespace mirulan::launcher
