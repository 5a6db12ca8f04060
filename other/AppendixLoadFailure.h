#pragma once

#include <QString>
#include <QUrl>

namespace mirulan {

// Why the appendix's browser could not load an address, as its engine says.
struct AppendixLoadFailure {
    enum class Kind {
        Connection, // no answer: no connection, unknown host, refused, timed out (the engine's code)
        Http, // the server answered with an error status (the code)
        Other,
    };
    QUrl address;
    Kind kind = Kind::Other;
    int code = 0;
    QString engineText; // the engine's own words, for the log
};

// The reason in Chinese, for the user.
QString appendixFailureReason(const AppendixLoadFailure &failure);

// The page shown in place of an online appendix page that could not be
// loaded: which entry and address failed, why, and that the page needs the
// internet.  An HTML document of its own, with nothing to load.
QString appendixFailurePage(const QString &entry, const AppendixLoadFailure &failure);

// The page's title.
QString appendixFailureTitle(const QString &entry);

} // namespace mirulan
