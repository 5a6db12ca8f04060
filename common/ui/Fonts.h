#pragma once

#include <QString>

namespace mirulan::ui {

// The windows name the classic Chinese faces 宋体 and 黑体; on this desktop
// they are served by the Noto CJK faces (serif for 宋体, sans for 黑体).
// Also gives the controls' default font 宋体 for Chinese text.  Call it once
// the application object exists.
void installFontSubstitutions();

} // namespace mirulan::ui
