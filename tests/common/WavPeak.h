#pragma once

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>

namespace mirulan::test {

// Peak amplitude of the 16-bit samples after a WAV header.
inline int wavPeak(const QByteArray &wav)
{
    int result = 0;
    for (qsizetype i = 44; i + 1 < wav.size(); i += 2)
        result = std::max(result, std::abs(int(qFromLittleEndian<qint16>(wav.constData() + i))));
    return result;
}

} // namespace mirulan::test
