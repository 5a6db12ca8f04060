#include "FullTextScan.h"

#include "AppError.h"
#include "FreedMemory.h"
#include "Guard.h"

#include <algorithm>
#include <system_error>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace mirulan {

namespace {
constexpr int kTickMs = 16;

// A little nicer than the window's thread: on a machine with as many
// scanning threads as cores the scheduler still runs the window first when
// an event arrives.  Linux gives each thread a nice value of its own.
void lowerThisThreadsPriority()
{
#ifdef Q_OS_LINUX
    constexpr int kNice = 5;
    const auto self = id_t(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, self, getpriority(PRIO_PROCESS, self) + kNice);
#endif
}
} // namespace

FullTextScan::FullTextScan(QString databasePath, QObject *parent) : QObject(parent), m_path(std::move(databasePath))
{
    m_ticker.setInterval(kTickMs);
    connect(&m_ticker, &QTimer::timeout, this, &FullTextScan::deliver);
}

FullTextScan::~FullTextScan()
{
    halt();
    join();
}

int FullTextScan::defaultThreadCount()
{
    return ExplanationScan::defaultThreadCount();
}

qint64 FullTextScan::rowsTested() const
{
    return m_scan ? std::min(m_scan->rowsTested(), m_limit) : 0;
}

void FullTextScan::join()
{
    if (m_scan)
        m_scan->cancel();
    if (m_worker.joinable())
        m_worker.join();
    m_ticker.stop();
}

void FullTextScan::waitForThreads()
{
    join();
}

// The running scan is told to stop and whatever it still hands over is
// dropped; its threads end within a block of rows, and are joined before
// anything they use is touched again (start(), the object's end).  So 中止
// does not wait for a scanning thread that a busy machine has not run yet.
void FullTextScan::halt()
{
    {
        const std::lock_guard guard(m_lock);
        ++m_generation;
        m_pending.clear();
    }
    if (m_scan)
        m_scan->cancel();
    m_ticker.stop();
}

void FullTextScan::stop()
{
    if (m_state != State::Scanning)
        return;
    halt();
    m_state = State::Idle;
    Q_EMIT ended(m_state);
}

void FullTextScan::makeScan()
{
    if (!m_scan)
        m_scan = std::make_unique<ExplanationScan>(Table::Ci, m_path);
    m_scan->setThreadCount(m_threads > 0 ? m_threads : defaultThreadCount());
    m_scan->setThreadSetup(lowerThisThreadsPriority);
}

void FullTextScan::prepare()
{
    if (m_worker.joinable())
        return;
    makeScan();
    try {
        m_worker = std::thread([scan = m_scan.get()] {
            try {
                lowerThisThreadsPriority();
                scan->prepare();
            } catch (...) {
                // Opening ahead only: the search opens what is missing and says what fails.
            }
        });
    } catch (const std::system_error &) {
        // The first search opens them itself.
    }
}

void FullTextScan::start(const QString &needle, qint64 rowLimit)
{
    halt();
    join();
    m_words.clear();
    m_limit = rowLimit;
    m_shownRows = -1;
    makeScan();
    m_scan->setRowLimit(rowLimit);
    m_scan->setProgressHandler(m_observer);

    quint64 generation = 0;
    {
        const std::lock_guard guard(m_lock);
        generation = ++m_generation;
        m_pending.clear();
        m_result.clear();
        m_error.clear();
        m_done = false;
    }
    m_scan->setHitsHandler([this, generation](const QStringList &hits) {
        const std::lock_guard guard(m_lock);
        if (generation == m_generation)
            m_pending += hits;
    });
    m_state = State::Scanning;
    m_ticker.start();
    try {
        m_worker = std::thread([this, needle, generation] {
            lowerThisThreadsPriority();
            QStringList result;
            QString error;
            try {
                result = m_scan->find(needle);
            } catch (const AppError &e) {
                error = e.message().isEmpty() ? QStringLiteral("Unknown error") : e.message();
            } catch (const std::bad_alloc &) {
                error = outOfMemoryMessage();
            } catch (const std::exception &e) {
                error = QString::fromUtf8(e.what());
            }
            {
                const std::lock_guard guard(m_lock);
                if (generation != m_generation)
                    return;
                m_result = std::move(result);
                m_error = std::move(error);
                m_done = true;
            }
            // The end is handed over at once, not at the next tick.  Nothing may
            // leave the thread: without memory for the hand-over the scan stays
            // shown as running until it is stopped.
            try {
                QMetaObject::invokeMethod(
                    this, [this, generation] { complete(generation); }, Qt::QueuedConnection);
            } catch (...) {
            }
        });
    } catch (const std::system_error &) {
        // No thread to be had, as when the address space is used up: the
        // search ends at once and says so, rather than stay shown running.
        m_ticker.stop();
        m_state = State::Idle;
        Q_EMIT failed(outOfMemoryMessage());
        Q_EMIT ended(m_state);
    }
}

void FullTextScan::deliver()
{
    if (m_state != State::Scanning)
        return;
    QStringList hits;
    {
        const std::lock_guard guard(m_lock);
        hits.swap(m_pending);
    }
    if (!hits.isEmpty()) {
        const qsizetype first = m_words.size();
        m_words += hits;
        Q_EMIT wordsFound(first, hits.size());
    }
    const qint64 rows = rowsTested();
    if (rows != m_shownRows) {
        m_shownRows = rows;
        Q_EMIT progressed(rows);
    }
}

void FullTextScan::complete(quint64 generation)
{
    QStringList result;
    QString error;
    {
        const std::lock_guard guard(m_lock);
        if (generation != m_generation || !m_done || m_state != State::Scanning)
            return;
        result = std::move(m_result);
        error = std::move(m_error);
    }
    join();
    deliver();
    if (error.isEmpty() && result.size() > m_words.size()) {
        // What the last stretch of rows found, not handed over yet.
        const qsizetype first = m_words.size();
        m_words += result.mid(first);
        Q_EMIT wordsFound(first, m_words.size() - first);
    }
    const bool atLimit = error.isEmpty() && m_scan->stoppedAtLimit();
    m_state = atLimit ? State::Idle : State::Finished;
    if (!atLimit && error.isEmpty())
        Q_EMIT progressed(m_shownRows = m_limit); // every row tested: the bar is full
    if (!error.isEmpty())
        Q_EMIT failed(error);
    Q_EMIT ended(m_state);
    // The scanning threads' arenas hold what they decoded until trimmed;
    // queued, so that the last words and the end are shown first.
    QTimer::singleShot(0, [] { returnFreedMemory(); });
}

} // namespace mirulan
