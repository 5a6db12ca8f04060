// mirulan-appendixview: the appendix's web view in a process of its own.
#include "AppendixView.h"

#include <QApplication>

#include <csignal>

int main(int argc, char **argv)
{
    std::signal(SIGPIPE, SIG_IGN); // a gone dictionary shows as a failed write
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); // the web engine draws through shared contexts
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false); // the dictionary ends it, by closing its input
    mirulan::appendixview::AppendixView view;
    return app.exec();
}
