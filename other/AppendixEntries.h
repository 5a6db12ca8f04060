#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace mirulan {

// The entries of the appendix window's list, in their order, and what each opens.
struct AppendixEntry {
    enum class Kind {
        LocalPage, // a page of fulu/
        WebSite, // the product web site online, fulu/yl.htm offline
        TodayInHistory, // the online today-in-history page; a message offline
    };
    QString caption;
    Kind kind = Kind::LocalPage;
    QString page; // relative to the program directory; the offline page for WebSite
};

const QList<AppendixEntry> &appendixEntries();

// The addresses of the two online entries (build settings).
QUrl appendixWebSite();
QUrl todayInHistoryPage();

// Which address choosing an entry opens.  The online entries ask IsOnline;
// 历史上的今天 offline shows its hint and opens nothing, as does a position
// outside the list (no entry selected).
std::optional<QUrl> appendixAddress(int position);

// Rows alternate white (even positions) and the light 3-D colour (odd); the
// selected one is highlighted instead.
inline bool appendixRowShaded(int position)
{
    return position % 2 != 0;
}

} // namespace mirulan
