/*
 * Forwards help requests to one process-wide service pointer, which is not owned and must be
 * replaced before its service is destroyed.
 */
#include "Help.h"

#include "ProgramDir.h"

namespace mirulan {

namespace {
HelpService *g_service = nullptr;
}

HelpService *setHelpService(HelpService *service)
{
    HelpService *previous = g_service;
    g_service = service;
    return previous;
}

void ShowHelpTopic(QObject *owner, const QString &topic)
{
    if (g_service)
        g_service->showTopic(owner, dataDir() + topic);
}

} // namespace mirulan
