#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace mirulan::launcher {

// What the program prints instead of starting, for the command line it was
// given (the program's name first): the usage for --help or -h, its name and
// version for --version or -v.  Nothing for any other command line, whose
// arguments the dictionary ignores: it always starts the same way.
std::optional<QString> commandLineAnswer(const QStringList &arguments);

} // namespace mirulan::launcher
