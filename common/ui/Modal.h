#pragma once

class QWidget;

namespace mirulan::ui {

// Showing a window modally blocks its opener until the window hides; tests
// replace the runner with one that only shows the window.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    virtual void run(QWidget *window) = 0;
};

ModalRunner *setModalRunner(ModalRunner *runner); // nullptr restores the blocking one
void showModal(QWidget *window);

} // namespace mirulan::ui
