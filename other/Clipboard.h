#pragma once

#include <QModelIndex>
#include <QString>

// The system clipboard behind a seam, so that tests read what a copy put there.
namespace mirulan {

class ClipboardSink {
public:
    virtual ~ClipboardSink() = default;
    virtual void setText(const QString &text) = 0;
};

// nullptr restores the system clipboard; returns the previous sink.  Not owned.
ClipboardSink *setClipboardSink(ClipboardSink *sink);

// Plain text on the clipboard.
void copyText(const QString &text);

// Copies the row's text exactly as shown; no row selected copies nothing.
void copyRow(const QModelIndex &selected);

} // namespace mirulan
