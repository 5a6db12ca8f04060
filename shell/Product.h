#pragma once

#include "ProductInfo.h"

#include <QString>

// The names the dictionary shows of itself.
namespace mirulan::launcher {

inline const QString kApplicationTitle = product::name();
inline const QString kVersion = product::version();
inline const QString kMainCaption = product::name() + QStringLiteral("Ver") + product::version();
inline const QString kProductWithVersion = product::nameWithVersion(); // tray tip, mail subject
inline const QString kAlreadyRunning = QStringLiteral("Mirulan汉语电子字典已经运行！");
inline const QString kMainHelpTopic = QStringLiteral("help.chm::/新增功能.htm");

} // namespace mirulan::launcher
