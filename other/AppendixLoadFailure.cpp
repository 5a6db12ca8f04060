/*
 * Turns a failed page load into Chinese text for the user, and into a complete HTML page that
 * carries that text. The failure's kind decides how its code is read: as a Chromium network error,
 * as an HTTP status, or not at all. The page builder takes its heading and its reason from the two
 * smaller functions, so both stay the same wherever they are shown.
 */
#include "AppendixLoadFailure.h"

namespace mirulan {

namespace {

// Chromium's network error codes (net/base/net_error_list.h) a user meets
// when the internet or the site cannot be reached.
QString connectionReason(int code)
{
    switch (code) {
    case -106: // INTERNET_DISCONNECTED
        return QStringLiteral("电脑没有连接上网");
    case -105: // NAME_NOT_RESOLVED
    case -137: // NAME_RESOLUTION_FAILED
        return QStringLiteral("找不到网站的服务器（网址无法解析）");
    case -102: // CONNECTION_REFUSED
        return QStringLiteral("网站的服务器拒绝了连接");
    case -7: // TIMED_OUT
    case -118: // CONNECTION_TIMED_OUT
        return QStringLiteral("连接网站超时");
    case -109: // ADDRESS_UNREACHABLE
    case -104: // CONNECTION_FAILED
    case -101: // CONNECTION_RESET
    case -100: // CONNECTION_CLOSED
    case -324: // EMPTY_RESPONSE
        return QStringLiteral("连接不上网站的服务器");
    // A code without a case still shows its number, so -21 ends in 错误号 -21.
    default: return QStringLiteral("网络连接出错（错误号 %1）").arg(code);
    }
}

} // namespace

QString appendixFailureReason(const AppendixLoadFailure &failure)
{
    switch (failure.kind) {
    case AppendixLoadFailure::Kind::Connection: return connectionReason(failure.code);
    case AppendixLoadFailure::Kind::Http: return QStringLiteral("网站的服务器回答出错（HTTP %1）").arg(failure.code);
    // Other carries no meaningful code, so it gets the general sentence without a number.
    case AppendixLoadFailure::Kind::Other: break;
    }
    return QStringLiteral("网页无法打开");
}

QString appendixFailureTitle(const QString &entry)
{
    return QStringLiteral("无法打开“%1”").arg(entry);
}

QString appendixFailurePage(const QString &entry, const AppendixLoadFailure &failure)
{
    // toDisplayString() leaves out a password in the address; escaping keeps characters such as &
    // and < from being read as markup.
    const QString address = failure.address.toDisplayString().toHtmlEscaped();
    // One arg() call with four strings fills the places in a single pass. Chained calls would also
    // replace a %1 or %2 that came in with the entry name or a percent-encoded address.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\"><title>%1</title>"
                          "<style>body{font-family:sans-serif;margin:24px;color:#333}"
                          "h1{font-size:20px;color:#a33}p{font-size:15px;line-height:1.7}"
                          ".address{color:#666;word-break:break-all}</style></head><body>"
                          "<h1>%1</h1>"
                          "<p>原因：%2。</p>"
                          "<p>“%3”是互联网上的网页，需要先连接上网才能查看。请检查网络是否畅通，然后再点一次“%3”。</p>"
                          "<p class=\"address\">网址：%4</p>"
                          "</body></html>")
        .arg(appendixFailureTitle(entry).toHtmlEscaped(), appendixFailureReason(failure).toHtmlEscaped(),
            entry.toHtmlEscaped(), address);
}

} // namespace mirulan
