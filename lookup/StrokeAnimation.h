#pragma once

#include <QString>

namespace mirulan {

// Where the stroke-order animation stands: how many strokes are drawn whole,
// how far the one being drawn is, and whether it runs.  Time comes in from
// outside (advance), so that a test drives it without a clock and the window
// needs a timer only while it plays.
class StrokeAnimation {
public:
    // Milliseconds for one stroke at speed 1, and the pause after it.
    static constexpr int kStrokeMs = 900;
    static constexpr int kPauseMs = 300;

    void setStrokeCount(int count); // a new character: nothing drawn, stopped
    int strokeCount() const { return m_count; }
    int completedStrokes() const;
    // 0..1 of the stroke after the completed ones (0 between strokes).
    double currentProgress() const;
    bool isPlaying() const { return m_playing; }
    bool isFinished() const { return m_completed >= m_count; }

    // Plays from where it stands; from the start once all is drawn.
    void play();
    void pause() { m_playing = false; }
    // Draws the next stroke whole at once and pauses.
    void step();
    // Nothing drawn, stopped.
    void reset();
    // 0.25 (slow) to 4 (fast).
    void setSpeed(double speed);
    double speed() const { return m_speed; }

    // Moves the playing animation on by elapsed milliseconds; true when the
    // picture changed.  Stops by itself after the last stroke.
    bool advance(int elapsedMs);

    // "第 2 笔，共 4 笔" while strokes are drawn, "共 4 笔" before the first.
    QString statusText() const;

private:
    int m_count = 0;
    int m_completed = 0;
    double m_elapsed = 0; // into the current stroke and its pause, in ms at speed 1
    double m_speed = 1;
    bool m_playing = false;
};

} // namespace mirulan
