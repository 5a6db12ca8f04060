#pragma once

#include <QString>

namespace mirulan::update {

// Closes the running dictionary before its files are replaced.
class DictionaryCloser {
public:
    enum class Outcome { NotRunning, Closed, NoAnswer };
    virtual ~DictionaryCloser() = default;
    virtual Outcome close() = 0;
};

// Over the dictionary's close-request channel: asks with a request that
// expires after timeoutMs, waits for its answer, then waits (as long again at most) until the closed copy
// has let go of its single-instance lock, so that the new one can start.
class ChannelDictionaryCloser : public DictionaryCloser {
public:
    explicit ChannelDictionaryCloser(int timeoutMs = 10000);
    Outcome close() override;

private:
    int m_timeoutMs;
};

} // namespace mirulan::update
