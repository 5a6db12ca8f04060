#pragma once

#include "Messages.h"

namespace mirulan::ui {

// Shows messages as modal message boxes over the active window.
class WidgetMessageSink : public MessageSink {
public:
    MessageAnswer show(const Message &message) override;
};

} // namespace mirulan::ui
