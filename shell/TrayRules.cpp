/*
 * Maps tray events to actions and decides whether a window may be raised; double and middle clicks
 * fall through to Ignore.
 */
#include "TrayRules.h"

namespace mirulan::launcher {

TrayAction trayActionFor(TrayEvent event)
{
    switch (event) {
    case TrayEvent::LeftClick: return TrayAction::BringToFront;
    case TrayEvent::RightClick: return TrayAction::PopUpMenu;
    case TrayEvent::DoubleClick:
    case TrayEvent::MiddleClick:
    case TrayEvent::Other: break;
    }
    return TrayAction::Ignore;
}

bool shouldRaise(bool visible, bool enabled, bool minimised)
{
    return visible && enabled && !minimised;
}

} // namespace mirulan::launcher
