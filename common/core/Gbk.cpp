/*
 * Converts between Unicode and GBK, and searches and counts GBK text by whole characters, stepping
 * with charLength().
 */
#include "Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <cstring>

namespace mirulan::gbk {

QByteArray encode(QStringView text)
{
    // A converter per thread: opening an ICU converter costs more than most conversions.
    thread_local QStringEncoder encoder("GBK");
    // The converter outlives the call, so state left by earlier input must not leak into this
    // text.
    encoder.resetState();
    return encoder.encode(text);
}

QString decode(QByteArrayView bytes)
{
    thread_local QStringDecoder decoder("GBK");
    decoder.resetState();
    return decoder.decode(bytes);
}

qsizetype find(QByteArrayView haystack, QByteArrayView needle, qsizetype from)
{
    const qsizetype n = haystack.size();
    const qsizetype m = needle.size();
    if (m == 0)
        return from <= n ? from : -1;
    const char *h = haystack.data();
    const char first = needle[0];
    qsizetype boundary = from; // a known character boundary, never past a candidate
    qsizetype pos = from;
    while (pos + m <= n) {
        // The length admits only starts where the whole needle still fits, which keeps memcmp
        // inside the haystack.
        const void *hit = std::memchr(h + pos, first, static_cast<size_t>(n - m + 1 - pos));
        if (!hit)
            return -1;
        const qsizetype cand = static_cast<const char *>(hit) - h;
        // Searching D6 D0 B9 FA for D0 B9 gives candidate 1, but boundary steps from 0 to 2, so
        // the match straddles two characters and is rejected.
        while (boundary < cand)
            boundary += charLength(haystack, boundary);
        if (boundary == cand && std::memcmp(h + cand, needle.data(), static_cast<size_t>(m)) == 0)
            return cand;
        pos = cand + 1;
    }
    return -1;
}

qsizetype charCount(QByteArrayView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); i += charLength(text, i))
        ++count;
    return count;
}

} // namespace mirulan::gbk
