#pragma once

#include <QString>

namespace mirulan::update {

// x / 1024 rounded to a whole number (halves away from zero), thousands
// grouped with the system's separator, and empty when it rounds to 0.
QString kilobytes(qint64 bytes);

// "总共 4 K,已下载 2 K" for 1800 of 4096 bytes.
QString progressText(qint64 partLength, qint64 received);

} // namespace mirulan::update
