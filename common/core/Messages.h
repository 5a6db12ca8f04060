#pragma once

#include <QString>

// Every message box of the program goes through one seam, so that tests can
// record the exact text, title, icon and buttons and give the answer.
namespace mirulan {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Message {
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    bool operator==(const Message &) const = default;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MessageAnswer show(const Message &message) = 0;
};

// Installs the sink that shows messages (the widget one at start-up, a
// recording one in tests); returns the previous one.  Not owned.
MessageSink *setMessageSink(MessageSink *sink);

// Shows a modal message; without a sink the answer is the first button's.
MessageAnswer showMessage(const Message &message);

// The two common kinds: "提示" with the information icon (hints, empty input)
// and "错误" with the error icon (nothing found, failures).
void showHint(const QString &text);
void showFailure(const QString &text);

} // namespace mirulan
