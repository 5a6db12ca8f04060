#pragma once

#include <QList>
#include <QString>

// The launcher's context menu, also the tray icon's menu.
namespace mirulan::launcher {

enum class LauncherCommand {
    None, // submenu or separator
    Character, // 查字
    Word, // 查词
    Idiom, // 查成语
    FullText, // 全文检索
    OtherLookups, // 其他查询
    Appendix, // 附录
    Contact, // 与我们联系
    Update, // 在线升级
    Settings, // 设置
    Help, // 帮助
    Quit, // 退出
};

struct MenuEntry {
    QString name; // the item's control name, e.g. "N4"
    QString caption; // empty for a separator
    QString shortcut; // key sequence text, e.g. "F1"
    LauncherCommand command = LauncherCommand::None;
    bool inSubmenu = false; // an item of the submenu "查询" (N3)
    bool isSeparator() const { return caption.isEmpty(); }
};

// Every item of the menu in menu order; the submenu's items follow "查询".
// An installed package's 在线升级 says that the package manager updates it.
QList<MenuEntry> launcherMenuEntries(bool installedPackage = false);

} // namespace mirulan::launcher
