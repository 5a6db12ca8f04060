#pragma once

#include <QString>
#include <QUrl>

// Desktop services that reach outside the program, behind seams that tests replace.
namespace mirulan {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a web or mailto: address with the user's default program; the
    // result is not reported to the user.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts a program of the program directory, detached.
    virtual bool startProgram(const QString &path) = 0;
};

Shell &shell();
Shell *setShell(Shell *replacement); // returns the previous; nullptr restores the desktop's

// Whether the computer has a connection to the Internet, as the system sees
// it; nothing is sent on the network.
bool IsOnline();
using OnlineProbe = bool (*)();
OnlineProbe setOnlineProbe(OnlineProbe probe);

} // namespace mirulan
