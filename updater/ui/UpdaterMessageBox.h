#pragma once

#include "Messages.h"

class QWidget;

namespace mirulan::update::ui {

// The updater's message boxes: owned by its top-most window, so that they
// show above it.
class UpdaterMessageSink : public MessageSink {
public:
    explicit UpdaterMessageSink(QWidget *owner) : m_owner(owner) { }
    void setOwner(QWidget *owner) { m_owner = owner; }
    MessageAnswer show(const Message &message) override;

private:
    QWidget *m_owner;
};

} // namespace mirulan::update::ui
