#pragma once

#include "TranslationForm.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>

class QEventLoop;

namespace mirulan {

class HttpClient;

// The translation form's HTTP client: the program's client without a read
// time limit, run on a thread of its own so that the window stays responsive
// and can be closed while the service takes its time.  The caller waits in a
// local event loop; cancel() ends the wait and the request under way.
class BackgroundHttp : public TranslationHttp {
public:
    BackgroundHttp();
    ~BackgroundHttp() override;

    QByteArray post(const QUrl &url, const QByteArray &body, const QByteArray &contentType) override;
    QByteArray get(const QUrl &url) override;
    QString location() const override { return m_location; }
    void cancel() override;

private:
    struct Outcome;
    QByteArray run(std::function<QByteArray(HttpClient &)> request);

    QThread m_thread;
    QObject *m_worker = nullptr; // lives on m_thread
    QObject m_receiver;          // lives here: where the worker reports back
    std::unique_ptr<HttpClient> m_client; // made, used and released on m_thread
    std::shared_ptr<Outcome> m_current;
    QEventLoop *m_waiting = nullptr;
    QString m_location;
};

} // namespace mirulan
