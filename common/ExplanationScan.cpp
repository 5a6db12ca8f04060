#include "ExplanationScan.h"

#include "AppError.h"
#include "Guard.h"

#include <QThread>
#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace mirulan {

namespace {
// Each thread opens and keys a connection of its own, about half a
// millisecond that the kernel partly serialises (the engine locks its key
// memory): beyond eight threads a first search of ci got no faster, only
// dearer to open.
constexpr int kMaxThreads = 8;
// More parts than threads: a thread that drew short explanations takes
// another part instead of idling while one with long ones finishes.
constexpr int kChunksPerThread = 8;
// The progress counter is shared by all threads: adding to it on every row
// would make them queue on one cache line.
constexpr qint64 kProgressStep = 256;
// Enough for a block's pages and the b-tree above them: a walk reads every
// other page once.
constexpr int kPageCacheKiB = 128;

// QStringView::contains() with less set-up per call: explanations are short
// and a walk tests a quarter of a million of them.  The first code unit is
// looked for alone, the rest compared only where it is found.
bool containsText(QStringView text, QStringView needle)
{
    const qsizetype n = needle.size();
    if (n == 0)
        return true;
    if (text.size() < n)
        return false;
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size() - n + 1;
    const char16_t first = needle.utf16()[0];
    const char16_t *rest = needle.utf16() + 1;
    for (; p < end; ++p) {
        if (*p == first && std::memcmp(p + 1, rest, size_t(n - 1) * sizeof(char16_t)) == 0)
            return true;
    }
    return false;
}

// The connections of scan objects that have gone, for the next one on the
// same file: a search window is made afresh for every request, and opening
// and keying eight connections costs it several milliseconds, most of them
// serialised by the kernel (the engine locks its key memory).  Never
// destroyed: the engine's crypto library may be torn down first at exit.
class ConnectionPool {
public:
    static ConnectionPool &instance()
    {
        static auto *pool = new ConnectionPool;
        return *pool;
    }
    std::unique_ptr<DictQuery> take(Table table, const QString &path)
    {
        const std::lock_guard guard(m_lock);
        for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
            if (it->path == path && it->query->table() == table) {
                std::unique_ptr<DictQuery> query = std::move(it->query);
                m_idle.erase(it);
                return query;
            }
        }
        return std::make_unique<DictQuery>(table, path);
    }
    void give(std::unique_ptr<DictQuery> query, const QString &path)
    {
        query->close();
        query->releaseMemory();
        const std::lock_guard guard(m_lock);
        if (m_idle.size() < kKept)
            m_idle.push_back({path, std::move(query)});
    }

private:
    static constexpr size_t kKept = size_t{2} * kMaxThreads;
    struct Idle {
        QString path;
        std::unique_ptr<DictQuery> query;
    };
    std::mutex m_lock;
    std::vector<Idle> m_idle;
};

} // namespace

// One parallel walk over parts given as ranges of rowids (of ci's rows, or
// of the search copy's blocks), wanting at most `limit` rows.
struct ExplanationScan::Pass {
    struct Chunk {
        qint64 rows = 0; // rows tested, a prefix of the chunk
        bool complete = false; // every row of the chunk tested
        QStringList hits;
        QList<qint64> hitRows; // index in the chunk of each hit
    };

    std::vector<std::pair<qint64, qint64>> ranges; // each chunk's first and last rowid
    qint64 limit = 0;
    QStringView needle;
    const std::function<void(const QStringList &)> *hitsHandler = nullptr;
    std::vector<Chunk> chunks;
    std::atomic<int> nextChunk = 0;
    // Set once enough rows are known to be tested, or on a failure: the
    // parts still running lie past the limit or no longer matter.
    std::atomic<bool> stop = false;

    std::mutex lock;
    int completePrefix = 0; // chunks [0, completePrefix) are complete
    qint64 prefixRows = 0;
    QString error;
    bool failed = false;

    // The rowids [first, last] in about threads * kChunksPerThread parts.
    Pass(qint64 first, qint64 last, qint64 rowLimit, QStringView text, int threads) : limit(rowLimit), needle(text)
    {
        // Unsigned, so that no span of rowids overflows.
        const quint64 width = quint64(last) - quint64(first);
        const quint64 wanted = quint64(threads) * kChunksPerThread;
        const quint64 span = width / std::min(wanted, width + 1) + 1;
        for (quint64 from = quint64(first);; from += span) {
            const bool lastPart = quint64(last) - from < span;
            ranges.emplace_back(qint64(from), lastPart ? last : qint64(from + span - 1));
            if (lastPart)
                break;
        }
        chunks.resize(ranges.size());
    }

    qint64 chunkFirst(int k) const { return ranges[size_t(k)].first; }
    qint64 chunkLast(int k) const { return ranges[size_t(k)].second; }

    // Set under the lock: other threads read it here while the owner works.
    void chunkDone(Chunk &chunk, bool complete)
    {
        const std::lock_guard guard(lock);
        chunk.complete = complete;
        while (completePrefix < int(chunks.size()) && chunks[size_t(completePrefix)].complete) {
            const Chunk &done = chunks[size_t(completePrefix++)];
            if (hitsHandler && *hitsHandler) {
                QStringList wanted;
                for (qsizetype i = 0; i < done.hits.size() && prefixRows + done.hitRows[i] < limit; ++i)
                    wanted.append(done.hits[i]);
                if (!wanted.isEmpty())
                    (*hitsHandler)(wanted);
            }
            prefixRows += done.rows;
        }
        if (prefixRows >= limit)
            stop.store(true, std::memory_order_relaxed);
    }

    void fail(const QString &message)
    {
        const std::lock_guard guard(lock);
        if (!failed)
            error = message;
        failed = true;
        stop.store(true, std::memory_order_relaxed);
    }
};

ExplanationScan::ExplanationScan(Table table, QString databasePath)
    : m_table(table),
      m_path(databasePath.isEmpty() ? defaultDatabasePath() : std::move(databasePath)),
      m_masks(jieshiMasks(table))
{
    switch (table) {
    case Table::Zi: m_headwordColumn = QStringLiteral("hanzi"); break;
    case Table::Ci: m_headwordColumn = QStringLiteral("ciyu"); break;
    default: throw std::invalid_argument("only zi and ci hold explanations");
    }
}

ExplanationScan::~ExplanationScan()
{
    for (std::unique_ptr<DictQuery> &query : m_connections)
        ConnectionPool::instance().give(std::move(query), m_path);
}

int ExplanationScan::defaultThreadCount()
{
    return std::clamp(QThread::idealThreadCount(), 1, kMaxThreads);
}

void ExplanationScan::setThreadCount(int threads)
{
    m_threads = std::clamp(threads, 0, kMaxThreads);
}

int ExplanationScan::threadCount() const
{
    return m_threads > 0 ? m_threads : defaultThreadCount();
}

void ExplanationScan::setRowLimit(qint64 rows)
{
    m_rowLimit = rows;
}

void ExplanationScan::takeConnections(int threads)
{
    while (int(m_connections.size()) < threads) {
        m_connections.push_back(ConnectionPool::instance().take(m_table, m_path));
        m_connections.back()->setPageCacheLimit(kPageCacheKiB);
    }
}

void ExplanationScan::readPlacesOnce()
{
    if (m_table == Table::Ci && !m_blocks)
        m_blocks = searchcopy::readPlaces(*m_connections.front());
    if (m_blocks && *m_blocks && !m_pages)
        m_pages = searchcopy::openPages(*m_connections.front(), m_path);
}

void ExplanationScan::prepare()
{
    const int threads = threadCount();
    takeConnections(threads);
    try {
        readPlacesOnce();
        m_connections.front()->open();
    } catch (...) {
        // Left for the search, which says it.
    }
    // The search copy's pages are read beside the engine: then only the
    // first connection is used (for the places), and the others stay shut.
    if (m_pages && *m_pages)
        return;
    std::vector<std::thread> openers;
    try {
        for (int i = 1; i < threads; ++i)
            openers.emplace_back([this, query = m_connections[size_t(i)].get()] {
                // Nothing may leave a thread; what fails here fails again,
                // and is said, in the search.
                try {
                    if (m_threadSetup)
                        m_threadSetup();
                    query->open();
                } catch (...) {
                }
            });
    } catch (const std::system_error &) {
        // The rest open when find() first uses them.
    }
    for (std::thread &opener : openers)
        opener.join();
}

QStringList ExplanationScan::find(const QString &needle)
{
    m_cancel.store(false);
    m_rowsTested.store(0);
    m_cancelled = false;
    m_stoppedAtLimit = false;
    m_usedSearchCopy = false;

    const int threads = threadCount();
    takeConnections(threads);
    qint64 wanted = m_rowLimit < 0 ? std::numeric_limits<qint64>::max() : m_rowLimit;
    readPlacesOnce();
    if (m_blocks && *m_blocks && !(*m_blocks)->empty()) {
        m_usedSearchCopy = true;
        return findInBlocks(needle, wanted);
    }
    const auto bounds = m_connections.front()->rowidBounds();

    QStringList found;
    if (!bounds || wanted == 0)
        return found;
    qint64 from = bounds->first;
    for (bool firstPass = true;; firstPass = false) {
        // The rows with a rowid below from + wanted are all among the first
        // wanted rows from `from` on, so the first pass needs no cut; without
        // gaps in the rowids it is the only one.  The rest of the table, if
        // rows are still wanted, is walked with the cut at the limit.
        qint64 to = bounds->last;
        if (firstPass && quint64(wanted - 1) < quint64(bounds->last) - quint64(from))
            to = from + (wanted - 1);
        Pass pass(from, to, wanted, needle, threads);
        pass.hitsHandler = &m_hits;
        runPass(pass, threads, &ExplanationScan::walkRows);

        // Merge in stored order up to the first part not tested to its end.
        for (int k = 0; k < int(pass.chunks.size()); ++k) {
            const Pass::Chunk &chunk = pass.chunks[size_t(k)];
            for (qsizetype i = 0; i < chunk.hits.size() && chunk.hitRows[i] < wanted; ++i)
                found.append(chunk.hits[i]);
            const qint64 rows = std::min(chunk.rows, wanted);
            wanted -= rows;
            if (wanted == 0) {
                m_stoppedAtLimit = chunk.rows > rows || !chunk.complete || rowsAfter(pass.chunkLast(k), bounds->last);
                return found;
            }
            if (!chunk.complete) {
                m_cancelled = true;
                return found;
            }
        }
        if (to == bounds->last)
            return found;
        from = to + 1;
    }
}

QStringList ExplanationScan::findInBlocks(const QString &needle, qint64 wanted)
{
    const std::vector<searchcopy::BlockPlace> &blocks = **m_blocks;
    const searchcopy::BlockPlace &last = blocks.back();
    const qint64 total = last.firstRow + last.rows;
    QStringList found;
    if (wanted == 0) {
        m_stoppedAtLimit = total > 0;
        return found;
    }
    // The blocks that hold any of the first `wanted` rows; the parts are
    // ranges of their places, which the workers turn into rowids.
    const auto after = std::lower_bound(blocks.begin(), blocks.end(), wanted,
        [](const searchcopy::BlockPlace &b, qint64 row) { return b.firstRow < row; });
    const qint64 needed = after - blocks.begin();
    m_maskedNeedle = searchcopy::maskedNeedle(m_masks, needle);
    Pass pass(0, needed - 1, wanted, m_maskedNeedle, threadCount());
    pass.hitsHandler = &m_hits;
    runPass(pass, threadCount(), &ExplanationScan::walkBlocks);
    for (const Pass::Chunk &chunk : pass.chunks) {
        found += chunk.hits;
        if (!chunk.complete) {
            m_cancelled = true;
            return found;
        }
    }
    m_stoppedAtLimit = wanted < total;
    return found;
}

void ExplanationScan::runPass(Pass &pass, int threads, PartWalk walk)
{
    threads = std::min<int>(threads, int(pass.chunks.size()));
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(threads - 1));
    try {
        for (int i = 1; i < threads; ++i)
            helpers.emplace_back([this, &pass, i, walk] {
                try {
                    if (m_threadSetup)
                        m_threadSetup();
                } catch (...) {
                    // A helper without its setup still walks its parts.
                }
                work(pass, *m_connections[size_t(i)], walk);
            });
    } catch (const std::system_error &) {
        // Fewer threads than asked for still walk every part.
    }
    work(pass, *m_connections.front(), walk);
    for (std::thread &helper : helpers)
        helper.join();
    if (pass.failed)
        throw AppError(pass.error);
}

// Takes parts until none is left, the pass has stopped or the scan is
// cancelled; a failure ends the pass for every thread.
void ExplanationScan::work(Pass &pass, DictQuery &query, PartWalk walk)
{
    try {
        for (;;) {
            if (pass.stop.load(std::memory_order_relaxed) || m_cancel.load(std::memory_order_relaxed))
                break;
            const int k = pass.nextChunk.fetch_add(1, std::memory_order_relaxed);
            if (k >= int(pass.chunks.size()))
                break;
            (this->*walk)(pass, query, k);
        }
    } catch (const AppError &e) {
        query.close();
        pass.fail(e.message());
    } catch (const std::bad_alloc &) {
        query.close();
        pass.fail(outOfMemoryMessage());
    } catch (const std::exception &e) {
        query.close();
        pass.fail(QString::fromLocal8Bit(e.what()));
    }
}

void ExplanationScan::walkRows(Pass &pass, DictQuery &query, int k)
{
    const QString jieshi = QStringLiteral("jieshi");
    thread_local QString explanation;
    Pass::Chunk &chunk = pass.chunks[size_t(k)];
    qint64 unreported = 0;
    query.openRowRange(pass.chunkFirst(k), pass.chunkLast(k));
    for (; !query.eof(); query.next()) {
        if (pass.stop.load(std::memory_order_relaxed) || m_cancel.load(std::memory_order_relaxed))
            break;
        DecodeJieshiInto(m_masks, query.view(jieshi), explanation);
        if (containsText(explanation, pass.needle)) {
            chunk.hits.append(query.text(m_headwordColumn));
            chunk.hitRows.append(chunk.rows);
        }
        ++chunk.rows;
        if (++unreported == kProgressStep) {
            report(unreported);
            unreported = 0;
        }
    }
    const bool complete = query.eof();
    query.close();
    pass.chunkDone(chunk, complete);
    if (unreported > 0)
        report(unreported);
}

// Blocks are tested whole (a few tens of microseconds each); cancel() and
// the limit are looked at between them, and the limit cuts the last block.
void ExplanationScan::walkBlocks(Pass &pass, DictQuery &query, int k)
{
    const std::vector<searchcopy::BlockPlace> &blocks = **m_blocks;
    thread_local searchcopy::BlockReader block;
    thread_local std::vector<int> rows;
    Pass::Chunk &chunk = pass.chunks[size_t(k)];
    const qint64 firstBlock = pass.chunkFirst(k), lastBlock = pass.chunkLast(k);
    bool complete = true;
    qint64 unreported = 0;
    qint64 place = firstBlock;
    // The block just loaded, tested; false once the walk is to stop.
    const auto test = [&] {
        if (block.firstRow() != blocks[size_t(place)].firstRow)
            throw AppError(QStringLiteral("The search copy of the explanations changed during a search."));
        rows.clear();
        block.matchingRows(pass.needle, pass.limit - block.firstRow(), rows);
        for (const int row : rows) {
            chunk.hits.append(block.headword(row));
            chunk.hitRows.append(chunk.rows + row);
        }
        const qint64 tested = std::min(block.rows(), pass.limit - block.firstRow());
        chunk.rows += tested;
        if (place < lastBlock)
            report(tested);
        else
            unreported = tested;
        return ++place <= lastBlock;
    };
    const auto stopped = [&] {
        if (!pass.stop.load(std::memory_order_relaxed) && !m_cancel.load(std::memory_order_relaxed))
            return false;
        complete = false;
        return true;
    };
    if (*m_pages) {
        searchcopy::SearchCopyPages::Reader reader(**m_pages);
        if (!stopped())
            reader.forEach(blocks[size_t(firstBlock)].rowid, blocks[size_t(lastBlock)].rowid,
                [&](qint64 rowid, QByteArrayView record) {
                    if (rowid != blocks[size_t(place)].rowid)
                        throw AppError(QStringLiteral("The search copy of the explanations changed during a search."));
                    block.load(rowid, record);
                    return test() && !stopped();
                });
    } else {
        searchcopy::openBlocks(query, blocks[size_t(firstBlock)].rowid, blocks[size_t(lastBlock)].rowid);
        for (; place <= lastBlock; query.next()) {
            if (stopped())
                break;
            if (query.eof())
                break;
            block.load(query);
            if (!test())
                break;
        }
        query.close();
    }
    if (complete && place <= lastBlock)
        throw AppError(QStringLiteral("The search copy of the explanations changed during a search."));
    // The part's words are handed over before its last rows count as
    // tested, so that whoever sees the count sees them too.
    pass.chunkDone(chunk, complete);
    if (unreported > 0)
        report(unreported);
}

bool ExplanationScan::rowsAfter(qint64 rowid, qint64 lastRowid)
{
    if (rowid >= lastRowid)
        return false;
    DictQuery &query = *m_connections.front();
    query.openRowRange(rowid + 1, lastRowid);
    const bool any = !query.eof();
    query.close();
    return any;
}

void ExplanationScan::report(qint64 rows)
{
    const qint64 total = m_rowsTested.fetch_add(rows, std::memory_order_relaxed) + rows;
    if (m_progress)
        m_progress(total);
}

} // namespace mirulan
