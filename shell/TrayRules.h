#pragma once

// What the tray icon does with a mouse event.
namespace mirulan::launcher {

enum class TrayEvent { LeftClick, RightClick, DoubleClick, MiddleClick, Other };
enum class TrayAction { BringToFront, PopUpMenu, Ignore };

TrayAction trayActionFor(TrayEvent event);

// Bringing the application to the front raises its last active window only
// when that window is visible and enabled; a minimised application stays
// minimised.
bool shouldRaise(bool visible, bool enabled, bool minimised);

} // namespace mirulan::launcher
