/*
 * Runs blocking HTTP requests on a worker thread while the calling thread waits in a nested event
 * loop. run() queues the request to the worker, which fills a shared Outcome and queues a report
 * back that ends the loop; errors travel as text and are thrown again on the caller's side. While
 * the loop runs, the caller's other events are handled, which is how cancel() can be reached
 * during a request.
 */
#include "BackgroundHttp.h"

#include "Guard.h"
#include "HttpClient.h"

#include <QEventLoop>

namespace mirulan {

// Held by shared_ptr because a cancelled run() returns while the worker may still be writing to
// it.
struct BackgroundHttp::Outcome {
    // Written on the worker thread before it reports back.
    QByteArray bytes;
    QString error;
    bool failed = false;
    QString location;
    // Read and written on the caller's thread only.
    bool cancelled = false;
};

BackgroundHttp::BackgroundHttp()
{
    m_thread.setObjectName(QStringLiteral("translation http"));
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
    // Blocks until the worker has made the client, so m_client is set before any request or
    // cancel().
    QMetaObject::invokeMethod(
        m_worker, [this] { m_client = makeHttpClient(kHttpNoTimeLimit); }, Qt::BlockingQueuedConnection);
}

BackgroundHttp::~BackgroundHttp()
{
    // The blocking release below queues behind a request under way, so that request is ended
    // first.
    cancel();
    QMetaObject::invokeMethod(m_worker, [this] { m_client.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QByteArray BackgroundHttp::post(const QUrl &url, const QByteArray &body, const QByteArray &contentType)
{
    const QString type = QString::fromLatin1(contentType);
    // Captured by value: after a cancel the lambda can outlive the caller's arguments.
    return run([url, body, type](HttpClient &client) { return client.post(url, body, type); });
}

QByteArray BackgroundHttp::get(const QUrl &url)
{
    return run([url](HttpClient &client) { return client.getBytes(url); });
}

QByteArray BackgroundHttp::run(std::function<QByteArray(HttpClient &)> request)
{
    auto outcome = std::make_shared<Outcome>();
    m_current = outcome;
    QEventLoop loop;
    m_waiting = &loop;
    QMetaObject::invokeMethod(
        m_worker,
        [this, outcome, request = std::move(request)] {
            try {
                outcome->bytes = request(*m_client);
            } catch (const AppError &e) {
                outcome->failed = true;
                outcome->error = e.message();
            } catch (const std::bad_alloc &) {
                outcome->failed = true;
                outcome->error = outOfMemoryMessage();
            }
            outcome->location = m_client->location();
            QMetaObject::invokeMethod(
                &m_receiver,
                [this, outcome] {
                    // A late report from a cancelled request no longer matches m_current and so
                    // cannot end a newer request's loop.
                    if (outcome == m_current && m_waiting)
                        m_waiting->quit();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    loop.exec();
    m_waiting = nullptr;
    m_current.reset();
    // Checked before the other fields, which the worker may still be writing after a cancel.
    if (outcome->cancelled)
        throw HttpError(QStringLiteral("Request cancelled"));
    // Stored before the failure is thrown, because TranslationForm::fetch() reads location() after
    // a failed post.
    m_location = outcome->location;
    if (outcome->failed)
        throw HttpError(outcome->error);
    return outcome->bytes;
}

void BackgroundHttp::cancel()
{
    if (!m_waiting)
        return;
    m_current->cancelled = true;
    m_client->cancel();
    m_waiting->quit();
}

} // namespace mirulan
