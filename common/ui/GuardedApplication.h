#pragma once

#include <QApplication>

namespace mirulan::ui {

// The application object: a last line of defence so that an error escaping an
// event handler is shown like any other and never crosses the event loop.
// Handlers still wrap their bodies in guarded() (Guard.h).
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace mirulan::ui
