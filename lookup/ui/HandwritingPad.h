#pragma once

#include "HandwritingInput.h"

#include <QWidget>
#include <functional>

namespace mirulan::ui {

// The square a character is written on with the mouse or a pen, on a 田字格;
// each stroke ends with the button's release, and the candidates follow.
class HandwritingPad : public QWidget {
public:
    HandwritingPad(HandwritingRecognizer *recognizer, QWidget *parent = nullptr);

    HandwritingInput &input() { return m_input; }
    void undoStroke();
    void clear();

    // After every stroke ended or taken back, and after clear.
    std::function<void()> onCandidatesChanged;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void changed();

    HandwritingInput m_input;
    bool m_writing = false;
};

} // namespace mirulan::ui
