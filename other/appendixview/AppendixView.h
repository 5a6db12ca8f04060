#pragma once

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <memory>

class QSocketNotifier;
class QWebEngineLoadingInfo;
class QWebEngineView;
class QWindow;

namespace mirulan::appendixview {

// The helper's side: one frameless top-level web view, placed and shown as
// the dictionary's messages on standard input say; what happens to its pages
// goes back on standard output.
class AppendixView : public QObject {
public:
    AppendixView();
    ~AppendixView() override;

private:
    void readInput();
    void handle(const QByteArray &line);
    void reportFailure(const QWebEngineLoadingInfo &info);
    void send(const QByteArray &line);

    std::unique_ptr<QWebEngineView> m_view;
    QWindow *m_parent = nullptr; // the appendix window, a foreign window
    QSocketNotifier *m_input;
    QByteArray m_pending;
    QUrl m_opened;
};

} // namespace mirulan::appendixview
