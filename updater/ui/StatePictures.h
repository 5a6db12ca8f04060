#pragma once

#include <QIcon>

namespace mirulan::update::ui {

// The three state pictures of the file list: 0 waiting, 1 done, 2 failed.
QIcon statePicture(int index);

} // namespace mirulan::update::ui
