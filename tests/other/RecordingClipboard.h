#pragma once

#include "Clipboard.h"

#include <QStringList>

namespace mirulan::test {

// Records what is copied instead of touching the system clipboard; installed
// for its lifetime.
class RecordingClipboard : public ClipboardSink {
public:
    RecordingClipboard() : m_previous(setClipboardSink(this)) { }
    ~RecordingClipboard() override { setClipboardSink(m_previous); }
    void setText(const QString &text) override { copies << text; }
    QStringList copies;

private:
    ClipboardSink *m_previous;
};

} // namespace mirulan::test
