#pragma once

#include "Database.h"
#include "EventPacer.h"
#include "IdiomPattern.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace mirulan {

class IdiomSearch;

// The mode buttons of the advanced search: the five patterns and the chain.
enum class AdvancedMode { Aabb, Abcb, Abac, Aabc, Abcc, Chain };
// The range buttons: the idiom window's last list search, or every idiom
// while it has searched nothing (patternOnlyButton); or the idiom window's own search
// condition (patternAndConditionButton).
enum class SearchRange { CurrentQuery, IdiomCondition };

// What the idiom window's input and checked match button ask for.
struct IdiomCondition {
    QString input;
    Match match = Match::Prefix;
};

// The advanced search "高级搜索": the pattern scan and the idiom chain, run
// on the query of the idiom window that opened it and written into that
// window's result list.
//
// Both run on the user-interface thread and hand control to the event loop
// every slice of time.  While they run:
// - pressing "搜索" again ends the run under way where it is and then starts
//   a fresh one with the buttons as they are now;
// - closing this window ends the run where it is (the list keeps what it got);
// - the idiom window going away ends the run before anything of it is used
//   again (detach());
// - the idiom window opening another statement on its query (a search, an
//   idiom shown) ends a pattern scan where it is.
// A run that ends sets the idiom window's count to the idioms of its list.
class AdvancedSearch : public QObject {
    Q_OBJECT
public:
    static constexpr int kChainSteps = 50;
    static constexpr int kAlternatives = 15;

    explicit AdvancedSearch(QObject *parent = nullptr);
    ~AdvancedSearch() override;

    // The idiom window this one works on, and how to read its condition.
    void attach(IdiomSearch *idioms, std::function<IdiomCondition()> condition);
    // The idiom window goes: a run under way ends, nothing of it is used again.
    void detach();
    bool isAttached() const { return m_idioms != nullptr; }

    AdvancedMode mode() const { return m_mode; }
    void setMode(AdvancedMode mode) { m_mode = mode; }
    SearchRange range() const { return m_range; }
    void setRange(SearchRange range) { m_range = range; }
    // The chain's start field chainStartEdit.
    const QString &start() const { return m_start; }
    void setStart(const QString &start);
    void chooseChain() { m_mode = AdvancedMode::Chain; }
    // chainStartEdit holds at most two GBK bytes: one Chinese character.
    static bool startFits(QStringView start);

    int progress() const { return m_progress; }
    bool progressVisible() const { return m_progressVisible; }
    // The chain's alternatives, kept across runs.
    const QStringList &alternatives() const { return m_alternatives; }
    bool isRunning() const { return m_run != nullptr; }

    // "搜索".  Messages go through the message seam; a database failure of
    // the range gate, of opening the query or of a pattern scan throws
    // AppError (an error box); in a chain it only ends the chain.
    void search();
    // This window closes: a run under way ends where it is.
    void stop();

    // Tests: what runs the pending events, and the slice of work between.
    void setEventHandler(std::function<void()> handEvents) { m_handEvents = std::move(handEvents); }
    void setSliceMs(qint64 ms) { m_sliceMs = ms; }

Q_SIGNALS:
    void startChanged(const QString &start);
    void progressChanged();
    // A chain reached its end: the window closes itself.
    void closeRequested();
    // A run wrote the idiom window's list and set its count (countText()).
    void listCounted();

private:
    struct Run {
        bool stopped = false;
        bool gone = false; // this object was destroyed during the run
    };
    enum class Outcome { Done, Stopped, Gone };

    Outcome runOnce(const std::shared_ptr<Run> &run);
    Outcome scan(IdiomPattern pattern, const std::shared_ptr<Run> &run);
    Outcome scanNameCopy(IdiomPattern pattern, const std::shared_ptr<Run> &run);
    Outcome chain(const std::shared_ptr<Run> &run);
    Outcome chainSteps(const std::shared_ptr<Run> &run);
    void setProgress(int value, bool visible);

    IdiomSearch *m_idioms = nullptr;
    std::function<IdiomCondition()> m_condition;
    AdvancedMode m_mode = AdvancedMode::Aabb;
    SearchRange m_range = SearchRange::CurrentQuery;
    QString m_start;
    int m_progress = 0;
    bool m_progressVisible = false;
    QStringList m_alternatives;

    std::shared_ptr<Run> m_run; // the run under way
    bool m_restart = false; // "搜索" was pressed again during it
    std::function<void()> m_handEvents;
    qint64 m_sliceMs = EventPacer::kSliceMs;
};

} // namespace mirulan
