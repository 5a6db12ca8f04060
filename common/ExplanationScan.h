#pragma once

#include "Database.h"
#include "ExplanationSearchCopy.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace mirulan {

// Finds the rows of zi or ci whose decoded explanation contains a text.
// Every explanation is stored encoded.  For ci the file's packed search copy
// is read where it has one (see ExplanationSearchCopy.h), its blocks searched
// still masked; otherwise, and for zi, the whole table is read and decoded
// row by row.  Either walk is split over several threads, each with a
// connection of its own, and the results come back in stored order as one
// walk over the table would give them.  One find() at a time per object; cancel() and rowsTested() may be
// called from any thread while it runs.
class ExplanationScan {
public:
    explicit ExplanationScan(Table table, QString databasePath = {});
    ~ExplanationScan();
    ExplanationScan(const ExplanationScan &) = delete;
    ExplanationScan &operator=(const ExplanationScan &) = delete;

    // Threads of the next find(); 0 picks one per core (with a cap).
    void setThreadCount(int threads);
    int threadCount() const;
    static int defaultThreadCount();

    // Scan at most the first rows rows in stored order; negative: all rows.
    void setRowLimit(qint64 rows);
    qint64 rowLimit() const { return m_rowLimit; }

    // Reads where the search copy's blocks lie and opens its pages, and
    // opens and keys the next find()'s connections (each on a thread of its
    // own, as find() would) where the walk needs them, so that a first
    // search need not wait for them.  Failures are left for find() to report.
    void prepare();

    // The headword of every matching row, in stored order, once per row (a
    // word stored twice is listed twice).  An empty needle matches every row,
    // as a substring test does.  After cancel() only the rows before the
    // first untested one count, so the list is still a prefix of the full
    // answer.  Database failures throw AppError with the engine's message.
    QStringList find(const QString &needle);

    // A find() that starts clears the flag, as a new search starts afresh.
    void cancel() { m_cancel.store(true, std::memory_order_relaxed); }
    // Whether the last find() stopped before the end because of cancel().
    bool wasCancelled() const { return m_cancelled; }
    // Rows tested by the running (or last) find(), counted in small steps.
    qint64 rowsTested() const { return m_rowsTested.load(std::memory_order_relaxed); }
    // Called on the scanning threads each time they add to rowsTested(), so
    // that a window can wake up to show progress; it must be cheap and safe
    // to call from any thread (cancel() is), and must not throw.
    void setProgressHandler(std::function<void(qint64 rowsTested)> handler) { m_progress = std::move(handler); }
    // Called while find() runs with the hits of each stretch of rows whose
    // every row has been tested, in stored order: concatenated they are a
    // prefix of find()'s answer (all of it unless cancelled).  Called on the
    // scanning threads one call at a time, under a lock that the scan's
    // threads wait for: it must be short and must not throw.
    void setHitsHandler(std::function<void(const QStringList &hits)> handler) { m_hits = std::move(handler); }
    // Called first on every thread the scan starts (not on the caller's), e.g.
    // to lower its priority.
    void setThreadSetup(std::function<void()> setup) { m_threadSetup = std::move(setup); }
    // Whether the last find() read the packed search copy.
    bool usedSearchCopy() const { return m_usedSearchCopy; }
    // Whether the last find() ended at the row limit with rows left after it
    // (not when the table held exactly as many rows as the limit).
    bool stoppedAtLimit() const { return m_stoppedAtLimit; }

private:
    struct Pass;
    // Tests the part k of a pass and hands it over.
    using PartWalk = void (ExplanationScan::*)(Pass &pass, DictQuery &query, int k);
    void takeConnections(int threads);
    // Where the search copy's blocks lie, read at the first need.
    void readPlacesOnce();
    void runPass(Pass &pass, int threads, PartWalk walk);
    void work(Pass &pass, DictQuery &query, PartWalk walk);
    void walkRows(Pass &pass, DictQuery &query, int k);
    void walkBlocks(Pass &pass, DictQuery &query, int k);
    QStringList findInBlocks(const QString &needle, qint64 wanted);
    void report(qint64 rows);
    bool rowsAfter(qint64 rowid, qint64 lastRowid);

    Table m_table;
    QString m_path;
    QString m_headwordColumn;
    JieshiMasks m_masks;
    int m_threads = 0;
    qint64 m_rowLimit = -1;
    // One per thread, kept between finds so that a new search does not pay
    // for opening and keying them again.
    std::vector<std::unique_ptr<DictQuery>> m_connections;
    std::atomic<bool> m_cancel = false;
    std::atomic<qint64> m_rowsTested = 0;
    std::function<void(qint64)> m_progress;
    std::function<void(const QStringList &)> m_hits;
    std::function<void()> m_threadSetup;
    // The search copy's blocks, read once per object (none: walk the rows).
    std::optional<std::optional<std::vector<searchcopy::BlockPlace>>> m_blocks;
    // The copy's pages read beside the engine, opened once with the places
    // (null: the engine reads the blocks).
    std::optional<std::unique_ptr<searchcopy::SearchCopyPages>> m_pages;
    QString m_maskedNeedle;
    bool m_usedSearchCopy = false;
    bool m_cancelled = false;
    bool m_stoppedAtLimit = false;
};

} // namespace mirulan
