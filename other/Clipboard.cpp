/*
 * Sends copied text to a replaceable sink, by default the system clipboard. copyRow() goes through
 * copyText(), so a sink set with setClipboardSink() receives both kinds of copy.
 */
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace mirulan {

namespace {

class SystemClipboard : public ClipboardSink {
public:
    void setText(const QString &text) override { QGuiApplication::clipboard()->setText(text); }
};

SystemClipboard g_system;
ClipboardSink *g_sink = &g_system;

} // namespace

ClipboardSink *setClipboardSink(ClipboardSink *sink)
{
    ClipboardSink *previous = g_sink;
    // g_sink is never null, which lets copyText() use it unchecked.
    g_sink = sink ? sink : &g_system;
    return previous;
}

void copyText(const QString &text)
{
    g_sink->setText(text);
}

void copyRow(const QModelIndex &selected)
{
    if (selected.isValid())
        copyText(selected.data(Qt::DisplayRole).toString());
}

} // namespace mirulan
