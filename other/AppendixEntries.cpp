/*
 * Holds the fixed table behind the appendix list and turns a row number into the address to open.
 * A row is known only by its place in the table: appendixAddress() takes that position, reads the
 * entry's kind and page, and picks an online address or a file under dataDir(). The online kinds
 * ask IsOnline() at each call, so the same row can give different addresses from one call to the
 * next.
 */
#include "AppendixEntries.h"

#include "Messages.h"
#include "Platform.h"
#include "ProgramDir.h"
#include "buildsettings.h"

namespace mirulan {

const QList<AppendixEntry> &appendixEntries()
{
    using K = AppendixEntry::Kind;
    static const QList<AppendixEntry> entries = {
        {QStringLiteral("网站首页"), K::WebSite, QStringLiteral("fulu/yl.htm")},
        {QStringLiteral("邮政编码"), K::LocalPage, QStringLiteral("fulu/yb.htm")},
        {QStringLiteral("电话区号"), K::LocalPage, QStringLiteral("fulu/dhqh.htm")},
        {QStringLiteral("常用电话"), K::LocalPage, QStringLiteral("fulu/cydh.htm")},
        {QStringLiteral("万年历"), K::LocalPage, QStringLiteral("fulu/wnl.htm")},
        {QStringLiteral("汉语拼音方案"), K::LocalPage, QStringLiteral("fulu/hypy.htm")},
        {QStringLiteral("二十四节气表"), K::LocalPage, QStringLiteral("fulu/jieqi.htm")},
        {QStringLiteral("中国历史简表"), K::LocalPage, QStringLiteral("fulu/lsndb.htm")},
        {QStringLiteral("干支次序表"), K::LocalPage, QStringLiteral("fulu/gzcx.htm")},
        {QStringLiteral("元素周期表"), K::LocalPage, QStringLiteral("fulu/yszqb.htm")},
        {QStringLiteral("常用计量单位"), K::LocalPage, QStringLiteral("fulu/danwei.htm")},
        {QStringLiteral("世界货币名称"), K::LocalPage, QStringLiteral("fulu/huobi.htm")},
        {QStringLiteral("少数民族简表"), K::LocalPage, QStringLiteral("fulu/ssmz.htm")},
        {QStringLiteral("中外节日简表"), K::LocalPage, QStringLiteral("fulu/jieri.htm")},
        {QStringLiteral("历史上的今天"), K::TodayInHistory, QString()},
        {QStringLiteral("计量单位换算"), K::LocalPage, QStringLiteral("fulu/dwhs.htm")},
        {QStringLiteral("世界时间"), K::LocalPage, QStringLiteral("fulu/worldtime.htm")},
        {QStringLiteral("生肖属相查询"), K::LocalPage, QStringLiteral("fulu/sxsh.htm")},
        {QStringLiteral("计算器"), K::LocalPage, QStringLiteral("fulu/jsq.htm")},
    };
    return entries;
}

QUrl appendixWebSite()
{
    return QUrl(QString::fromUtf8(build::website));
}

QUrl todayInHistoryPage()
{
    return QUrl(QStringLiteral("http://") + QString::fromUtf8(build::history_host)
        + QStringLiteral("/scripts/flex/TodayOnHistory/"));
}

std::optional<QUrl> appendixAddress(int position)
{
    const QList<AppendixEntry> &entries = appendixEntries();
    // QList::at() needs a valid index, so -1 and 19, the size of the table, stop here.
    if (position < 0 || position >= entries.size())
        return std::nullopt;
    const AppendixEntry &entry = entries.at(position);
    switch (entry.kind) {
    case AppendixEntry::Kind::WebSite:
        if (IsOnline())
            return appendixWebSite();
        // Offline, the row goes on to its own page below, so 网站首页 opens fulu/yl.htm from disk.
        break;
    case AppendixEntry::Kind::TodayInHistory:
        if (IsOnline())
            return todayInHistoryPage();
        // This kind has an empty page, so it must return here; going on would build a URL for the
        // bare data directory.
        showHint(QStringLiteral("查看历史上的今天需要先连接上网，请检查网络是否畅通!"));
        return std::nullopt;
    case AppendixEntry::Kind::LocalPage: break;
    }
    // The strings are joined without a separator, so dataDir() has to end in one: position 1
    // appends fulu/yb.htm.
    return QUrl::fromLocalFile(dataDir() + entry.page);
}

} // namespace mirulan
