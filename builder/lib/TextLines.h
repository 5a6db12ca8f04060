#pragma once

#include <QByteArrayView>

namespace mirulan::data {

// Calls fn(line) for every LF-separated line of text, without its LF.
template <typename Fn> void forEachLine(QByteArrayView text, Fn &&fn)
{
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        qsizetype end = text.indexOf('\n', pos);
        if (end < 0)
            end = n;
        fn(text.sliced(pos, end - pos));
        pos = end + 1;
    }
}

} // namespace mirulan::data
