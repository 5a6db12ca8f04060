/*
 * Builds the launcher's menu as one flat list. Whoever turns it into a real menu must nest the
 * entries flagged inSubmenu under N3, which comes just before them.
 */
#include "LauncherMenu.h"

namespace mirulan::launcher {

QList<MenuEntry> launcherMenuEntries(bool installedPackage)
{
    using C = LauncherCommand;
    // The order here is the display order, whatever the N numbers say. N3 and N1 both carry None,
    // so only N1's empty caption marks it as the separator. installedPackage changes N14's caption
    // alone; its command stays Update.
    return {
        {QStringLiteral("N3"), QStringLiteral("查询"), {}, C::None, false},
        {QStringLiteral("N4"), QStringLiteral("查字"), {}, C::Character, true},
        {QStringLiteral("N5"), QStringLiteral("查词"), {}, C::Word, true},
        {QStringLiteral("N6"), QStringLiteral("查成语"), {}, C::Idiom, true},
        {QStringLiteral("N7"), QStringLiteral("全文检索"), {}, C::FullText, true},
        {QStringLiteral("N8"), QStringLiteral("其他查询"), {}, C::OtherLookups, true},
        {QStringLiteral("N9"), QStringLiteral("附录"), {}, C::Appendix, true},
        {QStringLiteral("N12"), QStringLiteral("与我们联系"), {}, C::Contact, false},
        {QStringLiteral("N14"),
            installedPackage ? QStringLiteral("在线升级（请用软件包管理器升级）") : QStringLiteral("在线升级"), {},
            C::Update, false},
        {QStringLiteral("N13"), QStringLiteral("设置"), {}, C::Settings, false},
        {QStringLiteral("N11"), QStringLiteral("帮助"), QStringLiteral("F1"), C::Help, false},
        {QStringLiteral("N1"), {}, {}, C::None, false},
        {QStringLiteral("N2"), QStringLiteral("退出"), {}, C::Quit, false},
    };
}

} // namespace mirulan::launcher
