#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace mirulan::update {

// One GET of a small resource (the descriptor and its signature) with the
// request settings of the program's HTTP client: "Accept: text/html, */*",
// the Indy user agent, no redirections followed.  Nothing when the
// connection fails, the reply is not 200, a read waits longer than
// timeLimitMs, or the body is longer than maxBytes.
std::optional<QByteArray> httpGet(const QString &url, int timeLimitMs, qsizetype maxBytes);

} // namespace mirulan::update
