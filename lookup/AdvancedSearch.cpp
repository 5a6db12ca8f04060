#include "AdvancedSearch.h"

#include "AppError.h"
#include "DamagedDataFile.h"
#include "Gbk.h"
#include "IdiomNameCopy.h"
#include "IdiomSearch.h"
#include "LookupLog.h"
#include "Messages.h"

#include <QScopeGuard>
#include <algorithm>
#include <vector>

namespace mirulan {

namespace {

const QString kName = QStringLiteral("name");
const QString kRowid = QStringLiteral("rowid");

IdiomPattern patternOf(AdvancedMode mode)
{
    switch (mode) {
    case AdvancedMode::Aabb: return IdiomPattern::Aabb;
    case AdvancedMode::Abcb: return IdiomPattern::Abcb;
    case AdvancedMode::Abac: return IdiomPattern::Abac;
    case AdvancedMode::Aabc: return IdiomPattern::Aabc;
    case AdvancedMode::Abcc: return IdiomPattern::Abcc;
    case AdvancedMode::Chain: break;
    }
    return IdiomPattern::Aabb;
}

// The character a chain goes on from.
QString lastCharacter(const QString &idiom)
{
    if (idiom.isEmpty())
        return {};
    const qsizetype length = idiom.size() >= 2 && idiom.back().isLowSurrogate() ? 2 : 1;
    return idiom.right(length);
}

// The names, without spaces, of the idioms that begin with start, in stored
// order: as many as the alternatives need (16), and on until one that is not
// in the chain yet; the chain holds at most 50 idioms, so at most 51 are
// taken.  Read through the name index, which holds nothing else, and put in
// stored order by their rowid.  A step of a chain reads every idiom of its
// start character (hundreds for the common ones) but keeps few, so the rows
// are gathered into buffers kept from step to step, not a string each.
class FirstNames {
public:
    QStringList read(IdiomQuery &query, const QString &start, const IdiomListModel &chain)
    {
        query.openNames(Match::Prefix, start);
        DictQuery &rows = query.rows();
        m_bytes.clear();
        m_rows.clear();
        for (; !rows.eof(); rows.next()) {
            const QByteArrayView name = rows.view(kName);
            m_rows.push_back({rows.integer(kRowid), m_bytes.size(), name.size()});
            m_bytes.append(name);
        }
        std::sort(m_rows.begin(), m_rows.end(), [](const Row &a, const Row &b) { return a.rowid < b.rowid; });
        QStringList names;
        bool fresh = false;
        for (const Row &row : m_rows) {
            if (names.size() > AdvancedSearch::kAlternatives && fresh)
                break;
            names.append(
                QString::fromUtf8(QByteArrayView(m_bytes).sliced(row.begin, row.size)).remove(QLatin1Char(' ')));
            fresh = fresh || !chain.contains(names.back());
        }
        return names;
    }

private:
    struct Row {
        qint64 rowid;
        qsizetype begin;
        qsizetype size;
    };
    QByteArray m_bytes;
    std::vector<Row> m_rows;
};

// Where the first of names that the chain does not hold yet is, or -1.
qsizetype firstNotIn(const QStringList &names, const IdiomListModel &chain)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!chain.contains(names[i]))
            return i;
    }
    return -1;
}

} // namespace

bool AdvancedSearch::startFits(QStringView start)
{
    return gbk::encode(start).size() <= 2;
}

AdvancedSearch::AdvancedSearch(QObject *parent) : QObject(parent)
{
}

AdvancedSearch::~AdvancedSearch()
{
    // A run under way, deeper on the stack, must not come back to this object.
    if (m_run) {
        m_run->stopped = true;
        m_run->gone = true;
    }
}

void AdvancedSearch::attach(IdiomSearch *idioms, std::function<IdiomCondition()> condition)
{
    detach();
    m_idioms = idioms;
    m_condition = std::move(condition);
}

void AdvancedSearch::detach()
{
    stop();
    m_idioms = nullptr;
    m_condition = {};
}

void AdvancedSearch::stop()
{
    m_restart = false;
    if (m_run)
        m_run->stopped = true;
}

void AdvancedSearch::setStart(const QString &start)
{
    if (start == m_start)
        return;
    m_start = start;
    Q_EMIT startChanged(m_start);
}

void AdvancedSearch::setProgress(int value, bool visible)
{
    m_progress = value;
    m_progressVisible = visible;
    Q_EMIT progressChanged();
}

void AdvancedSearch::search()
{
    if (m_run) {
        // Pressed again during a run: the run ends where it is, then the new
        // one starts from the top of this call, never inside the old one.
        m_run->stopped = true;
        m_restart = true;
        return;
    }
    do {
        m_restart = false;
        const auto run = std::make_shared<Run>();
        m_run = run;
        Outcome outcome = Outcome::Done;
        try {
            outcome = runOnce(run);
        } catch (...) {
            if (!run->gone) {
                m_run.reset();
                m_restart = false;
            }
            throw;
        }
        if (outcome == Outcome::Gone)
            return;
        m_run.reset();
    } while (m_restart && m_idioms);
}

AdvancedSearch::Outcome AdvancedSearch::runOnce(const std::shared_ptr<Run> &run)
{
    if (!m_idioms)
        return Outcome::Done;
    IdiomQuery &query = m_idioms->query();
    if (m_range == SearchRange::IdiomCondition) {
        const IdiomCondition condition = m_condition ? m_condition() : IdiomCondition{};
        try {
            query.openMatch(condition.match, condition.input);
        } catch (const PatternTooLongError &e) {
            qCWarning(lcLookup) << "advanced search condition refused:" << condition.input.size() << "characters,"
                                << e.message();
            showFailure(e.message());
            return run->gone ? Outcome::Gone : Outcome::Done;
        }
        if (query.rows().isEmpty()) {
            showFailure(QStringLiteral("没有你要查找的成语!"));
            return run->gone ? Outcome::Gone : Outcome::Done;
        }
    }
    // However the run ends, short of this object going, the idiom window's
    // count says how many idioms its list now holds.
    const auto count = qScopeGuard([this, &run] {
        if (run->gone || !m_idioms)
            return;
        m_idioms->countListed();
        Q_EMIT listCounted();
    });
    if (m_mode != AdvancedMode::Chain)
        return scan(patternOf(m_mode), run);
    // The chain reads the first row alone.
    query.reopen();
    m_idioms->model()->clear();
    return chain(run);
}

AdvancedSearch::Outcome AdvancedSearch::scan(IdiomPattern pattern, const std::shared_ptr<Run> &run)
{
    IdiomQuery &query = m_idioms->query();
    // Over every idiom the packed copy of the names is read instead, where
    // the file has one.
    if (query.selectsEveryIdiom() && namecopy::openBlocks(query.rows()))
        return scanNameCopy(pattern, run);
    IdiomListModel *list = m_idioms->model();
    // The names come in the order of the name index; the list shows the
    // found ones in stored order, brought up to date whenever the events
    // are let in.
    struct Found {
        qint64 rowid;
        QString name;
    };
    std::vector<Found> found;
    qsizetype shown = 0;
    const auto show = [&found, &shown, list] {
        if (qsizetype(found.size()) == shown)
            return;
        std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) { return a.rowid < b.rowid; });
        QStringList names;
        names.reserve(qsizetype(found.size()));
        for (const Found &f : found)
            names.append(f.name);
        list->setNames(names);
        shown = qsizetype(found.size());
    };
    // The engine tests the names itself and lets out the matching ones, and
    // one whenever the slice has run out, so that the events get in.  What
    // the filter uses is shared with it: the query keeps the filter after
    // this call, until it opens something else.
    struct Filter {
        EventPacer pacer;
        bool match = false;
        bool due = false;
    };
    const auto filter = std::make_shared<Filter>(Filter{EventPacer(m_handEvents, show, 64)});
    filter->pacer.setSliceMs(m_sliceMs);
    query.openNames([filter, pattern](QByteArrayView name) {
        filter->match = matchesPattern(pattern, name);
        filter->due = filter->pacer.due();
        return filter->match || filter->due;
    });
    const quint64 opened = query.openings();
    DictQuery &rows = query.rows();
    list->clear();
    try {
        for (; !rows.eof(); rows.next()) {
            if (filter->match)
                found.push_back({rows.integer(kRowid), rows.text(kName)});
            if (filter->due) {
                filter->pacer.handOver();
                if (run->stopped)
                    return run->gone ? Outcome::Gone : Outcome::Stopped;
                // The events opened another statement on the idiom window's
                // query (a search, an idiom shown): the scan ends, and leaves
                // the list as that made it.
                if (query.openings() != opened)
                    return Outcome::Stopped;
            }
            filter->match = filter->due = false;
        }
    } catch (const AppError &) {
        show();
        throw;
    }
    show();
    return Outcome::Done;
}

AdvancedSearch::Outcome AdvancedSearch::scanNameCopy(IdiomPattern pattern, const std::shared_ptr<Run> &run)
{
    IdiomQuery &query = m_idioms->query();
    DictQuery &blocks = query.rows();
    const quint64 opened = query.openings();
    IdiomListModel *list = m_idioms->model();
    // The names come in stored order, so the list takes them as they come.
    QStringList found;
    qsizetype shown = 0;
    const auto show = [&found, &shown, list] {
        if (found.size() == shown)
            return;
        list->setNames(found);
        shown = found.size();
    };
    EventPacer pacer(m_handEvents, show, 64);
    pacer.setSliceMs(m_sliceMs);
    list->clear();
    namecopy::Block block;
    qint64 firstRow = 0;
    try {
        for (; !blocks.eof(); blocks.next()) {
            block.load(blocks, firstRow);
            firstRow += block.rows();
            for (qint64 row = 0; row < block.rows(); ++row) {
                const QByteArrayView gbk = block.gbk(row);
                // A "?" may stand for characters GBK lacks, which only the
                // stored name tells apart.
                if (matchesGbkPattern(pattern, gbk)
                    && (!gbk.contains('?') || matchesPattern(pattern, QStringView(block.name(row)))))
                    found.append(block.name(row));
                if (!pacer.pace())
                    continue;
                if (run->stopped)
                    return run->gone ? Outcome::Gone : Outcome::Stopped;
                // The events opened another statement on the idiom window's
                // query (a search, an idiom shown): the scan ends, and leaves
                // the list as that made it.
                if (query.openings() != opened)
                    return Outcome::Stopped;
            }
        }
    } catch (const AppError &) {
        show();
        throw;
    }
    blocks.close();
    show();
    return Outcome::Done;
}

AdvancedSearch::Outcome AdvancedSearch::chain(const std::shared_ptr<Run> &run)
{
    if (m_start.isEmpty()) {
        showFailure(QStringLiteral("请输入成语接龙的首字!"));
        return run->gone ? Outcome::Gone : Outcome::Done;
    }
    setProgress(0, true);
    Outcome outcome = Outcome::Done;
    {
        // The steps' statements are many and short: one read of the file
        // for all of them.  Ended on the query it began on, unless that has
        // gone with its window.
        IdiomSearch *idioms = m_idioms;
        idioms->query().beginRead();
        const auto endRead = qScopeGuard([&] {
            if (!run->gone && m_idioms == idioms)
                idioms->query().endRead();
        });
        try {
            outcome = chainSteps(run);
        } catch (const DamagedDataFile &) {
            throw; // said, not taken for the chain's end
        } catch (const AppError &) {
            // A failure, an alternative beyond the last one among them, ends
            // the chain quietly; the list keeps the chain so far.
            outcome = Outcome::Stopped;
        }
    }
    if (outcome == Outcome::Gone)
        return outcome;
    setProgress(m_progress, false);
    if (outcome == Outcome::Done)
        Q_EMIT closeRequested();
    return outcome;
}

// The chain itself: Done when it reached its 50 steps, Stopped when it ended
// early (no idiom, a dead end without alternatives, or stopped).
AdvancedSearch::Outcome AdvancedSearch::chainSteps(const std::shared_ptr<Run> &run)
{
    IdiomQuery &query = m_idioms->query();
    IdiomListModel *list = m_idioms->model();
    query.openNames(Match::Prefix, m_start);
    if (query.rows().isEmpty()) {
        showFailure(QStringLiteral("没有查到以") + m_start + QStringLiteral("开头的成语!"));
        return run->gone ? Outcome::Gone : Outcome::Stopped;
    }
    EventPacer pacer(m_handEvents);
    pacer.setSliceMs(m_sliceMs);
    int steps = 0;
    qsizetype backtrack = 0;
    FirstNames firstNames;
    while (steps < kChainSteps) {
        if (pacer.pace() && run->stopped)
            return run->gone ? Outcome::Gone : Outcome::Stopped;
        const QStringList names = firstNames.read(query, m_start, *list);
        const qsizetype n = names.size(); // exact up to 16 rows
        const qsizetype fresh = firstNotIn(names, *list);
        if (n >= 3 && fresh >= 0) {
            const QString &next = names[fresh];
            setStart(lastCharacter(next));
            list->append(next);
            ++steps;
            setProgress(2 * steps, true);
            backtrack = 0;
            // Rows 2 to n and row n once more, or rows 2 to 16.
            m_alternatives.clear();
            for (qsizetype r = 1; r <= std::min<qsizetype>(n, kAlternatives); ++r)
                m_alternatives.append(names[std::min(r, n - 1)]);
            continue;
        }
        // A dead end: the last idiom gives way to an alternative.  The first
        // alternative is never taken.
        if (backtrack + 1 >= m_alternatives.size())
            return Outcome::Stopped;
        const QString alternative = m_alternatives[backtrack + 1];
        if (!list->contains(alternative)) {
            list->removeLast();
            list->append(alternative);
            setStart(lastCharacter(alternative));
        }
        ++backtrack;
    }
    return Outcome::Done;
}

} // namespace mirulan
