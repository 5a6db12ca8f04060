#pragma once

class QAbstractButton;

namespace mirulan {
class ReadAloud;
}

namespace mirulan::ui {

// Wires a window's read-aloud button to its read-aloud state machine: a click presses
// (guarded), and the caption with its colour follows the state.
void wireReadAloudButton(QAbstractButton *button, ReadAloud *readAloud);

} // namespace mirulan::ui
