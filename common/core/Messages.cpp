/*
 * Passes a message to the installed sink and returns its answer. With no sink nothing is shown,
 * and the buttons decide the answer: Yes for YesNo, Ok for the other two kinds.
 */
#include "Messages.h"

namespace mirulan {

namespace {
MessageSink *g_sink = nullptr;
}

MessageSink *setMessageSink(MessageSink *sink)
{
    MessageSink *previous = g_sink;
    g_sink = sink;
    return previous;
}

MessageAnswer showMessage(const Message &message)
{
    if (g_sink)
        return g_sink->show(message);
    switch (message.buttons) {
    case MessageButtons::YesNo: return MessageAnswer::Yes;
    case MessageButtons::Ok:
    case MessageButtons::OkCancel: break;
    }
    return MessageAnswer::Ok;
}

void showHint(const QString &text)
{
    showMessage({text, QStringLiteral("提示"), MessageIcon::Information, MessageButtons::Ok});
}

void showFailure(const QString &text)
{
    showMessage({text, QStringLiteral("错误"), MessageIcon::Error, MessageButtons::Ok});
}

} // namespace mirulan
