#pragma once

#include "Help.h"

#include <QList>
#include <QStringList>

namespace mirulan::test {

// Records every help topic shown instead of opening the help viewer.
// Installed for its lifetime.
class RecordingHelp : public HelpService {
public:
    RecordingHelp() : m_previous(setHelpService(this)) { }
    ~RecordingHelp() override { setHelpService(m_previous); }
    void showTopic(QObject *owner, const QString &address) override
    {
        owners << owner;
        addresses << address;
    }
    QList<QObject *> owners;
    QStringList addresses;

private:
    HelpService *m_previous;
};

} // namespace mirulan::test
