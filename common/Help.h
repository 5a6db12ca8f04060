#pragma once

#include <QString>

class QObject;

// Help topics of help.chm.  Windows call ShowHelpTopic with a topic address
// after the program directory, such as "help.chm::/词语查询.htm"; the help
// service (the help engine and its viewer, installed at start-up; a recording
// one in tests) shows it.  An error of the engine is raised as AppError.
namespace mirulan {

class HelpService {
public:
    virtual ~HelpService() = default;
    // address: program directory + topic, e.g. "/opt/mirulan/help.chm::/新增功能.htm".
    virtual void showTopic(QObject *owner, const QString &address) = 0;
};

HelpService *setHelpService(HelpService *service); // returns the previous one; not owned

// Shows the topic (program directory + topic); without a service, nothing.
void ShowHelpTopic(QObject *owner, const QString &topic);

} // namespace mirulan
