#pragma once

#include <QString>

// The names the dictionary shows of itself.
namespace mirulan::launcher {

inline const QString kApplicationTitle = QStringLiteral("Mirulan汉语电子字典");
inline const QString kVersion = QStringLiteral("4.3");
inline const QString kMainCaption = QStringLiteral("Mirulan汉语电子字典Ver4.3");
inline const QString kProductWithVersion = QStringLiteral("Mirulan汉语电子字典V4.3"); // tray tip, mail subject
inline const QString kAlreadyRunning = QStringLiteral("Mirulan汉语电子字典已经运行！");
inline const QString kMainHelpTopic = QStringLiteral("help.chm::/新增功能.htm");

} // namespace mirulan::launcher
