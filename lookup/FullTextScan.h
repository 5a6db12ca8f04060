#pragma once

#include "ExplanationScan.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace mirulan {

// The full-text window's scan over the word explanations, run off the
// user-interface thread: the found words arrive in stored order while it
// runs, progress is offered about every 16 ms (not per row), and stop(), a
// new start() or the object's end finish it at once; nothing of a finished
// scan arrives afterwards.
class FullTextScan : public QObject {
    Q_OBJECT
public:
    // Idle: no scan, or one that reached its limit or was stopped.
    // Scanning: a scan runs.  Finished: the table ran out before the limit
    // (or the scan failed), as the window shows it.
    enum class State { Idle, Scanning, Finished };

    explicit FullTextScan(QString databasePath = {}, QObject *parent = nullptr);
    ~FullTextScan() override;

    // One thread per core (up to the scanner's cap): the window's thread is
    // all but idle during a scan, and the scanning threads run at a lower
    // priority, so that the window's events still come first.
    static int defaultThreadCount();
    void setThreadCount(int threads) { m_threads = threads; }
    // Called on the scanning threads as rows are tested (see
    // ExplanationScan::setProgressHandler): tests hold a scan there.
    void setRowObserver(std::function<void(qint64 rowsTested)> observer) { m_observer = std::move(observer); }

    // Opens the scan's connections in the background ahead of the first
    // search (the window asks for it when it opens, while the user types);
    // start() waits for it to end.
    void prepare();
    // Starts a scan of at most rowLimit rows for needle; a running one ends
    // first.  The list empties and the count starts afresh.
    void start(const QString &needle, qint64 rowLimit);
    // Ends a running scan at once; the words found so far stay, nothing of
    // it arrives afterwards.  Its threads wind down on their own.
    void stop();
    // Waits until the threads of a stopped scan have ended.
    void waitForThreads();

    State state() const { return m_state; }
    const QStringList &words() const { return m_words; }
    qint64 rowLimit() const { return m_limit; }
    // Rows tested so far (at most the limit).
    qint64 rowsTested() const;

Q_SIGNALS:
    void wordsFound(qsizetype first, qsizetype count); // appended to words()
    void progressed(qint64 rowsTested);
    void ended(mirulan::FullTextScan::State state);
    void failed(const QString &message); // before ended(Finished)

private:
    void makeScan();
    void join();
    void halt();
    void deliver();
    void complete(quint64 generation);

    QString m_path;
    int m_threads = 0;
    std::function<void(qint64)> m_observer;
    std::unique_ptr<ExplanationScan> m_scan;
    std::thread m_worker;
    QTimer m_ticker;
    State m_state = State::Idle;
    QStringList m_words;
    qint64 m_limit = 0;
    qint64 m_shownRows = -1;

    // Filled by the scanning threads, taken by the user-interface thread.
    std::mutex m_lock;
    quint64 m_generation = 0; // the running scan's; older ones are dropped
    QStringList m_pending;
    QStringList m_result;
    QString m_error;
    bool m_done = false;
};

} // namespace mirulan
