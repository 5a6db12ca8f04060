/*
 * Runs a window modally through a replaceable runner. The default runner leaves dialogs to their
 * own exec and blocks on any other widget in a local event loop, which a watcher on the window
 * ends.
 */
#include "Modal.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace mirulan::ui {

namespace {

// Ends the local loop when the window hides or goes away.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget *window, QEventLoop *loop) : m_loop(loop) { window->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop->quit();
        return false;
    }

private:
    QEventLoop *m_loop;
};

class BlockingRunner : public ModalRunner {
public:
    void run(QWidget *window) override
    {
        if (auto *dialog = qobject_cast<QDialog *>(window)) {
            dialog->exec();
            return;
        }
        QPointer<QWidget> guard(window);
        window->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        // Declared after the loop, so it is destroyed first and never holds a dangling loop
        // pointer.
        HideWatcher watcher(window, &loop);
        // Covers a window destroyed without a hide event reaching the watcher.
        QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
        window->show();
        loop.exec(QEventLoop::DialogExec);
        // The window may have been deleted while the loop ran; the guard is then null.
        if (guard)
            guard->removeEventFilter(&watcher);
    }
};

BlockingRunner g_blocking;
ModalRunner *g_runner = &g_blocking;

} // namespace

ModalRunner *setModalRunner(ModalRunner *runner)
{
    ModalRunner *previous = g_runner;
    g_runner = runner ? runner : &g_blocking;
    return previous;
}

void showModal(QWidget *window)
{
    g_runner->run(window);
}

} // namespace mirulan::ui
