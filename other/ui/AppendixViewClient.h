#pragma once

#include "AppendixBrowser.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QWidget>

#include <memory>
#include <QUrl>

namespace mirulan::ui {

// The appendix's browser as the helper program mirulan-appendixview, whose
// own window lies over an empty stand-in in the appendix window: the stand-in
// tells the helper where to be and when to show.  The helper starts with the
// first page; a closed window's helper, its page blank and hidden, is kept
// for the next window for a few idle minutes (a later opening then skips the
// engine's start), and then ends, taking the web engine's memory along.
class AppendixViewClient : public QObject, public AppendixBrowser {
public:
    AppendixViewClient(QWidget *parent, const QString &program);
    ~AppendixViewClient() override;

    QWidget *widget() override { return m_standIn; }
    void open(const QUrl &address) override;
    void showHtml(const QString &html) override;

    // Told when the helper has shown a page; for measurements and tests.
    std::function<void(const QUrl &address)> painted;

    qint64 processId() const { return m_helper->processId(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void send(const QByteArray &line);
    void readAnswers();
    void handle(const QByteArray &line);
    void sendPlacement();

    QPointer<QWidget> m_standIn;
    std::unique_ptr<QProcess> m_helper;
    QByteArray m_pending;
    QUrl m_opened;
    bool m_parentSent = false;
    bool m_shown = false;
};

// The helper program beside the running program (or beside the test).
QString appendixViewProgram();

// Ends the kept helper of a closed window now.
void releaseSpareAppendixView();

} // namespace mirulan::ui
