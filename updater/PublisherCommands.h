#pragma once

#include <QStringList>

namespace mirulan::update {

// The commands of mirulan-publish (see its main.cpp); returns the exit code,
// messages go to standard error.
int runPublisher(const QStringList &arguments);

} // namespace mirulan::update
