/*
 * Loads a file whole into memory and unpacks gzip or bzip2 data on the way, choosing the decoder
 * from the ending of the name. Both unpackers take the packed bytes from readWholeFile, then run
 * the library over a buffer that grows until the end of the stream is reported. Errors leave as
 * AppError, and the decoding loops free the library's state before they throw.
 */
#include "Decompress.h"

#include "AppError.h"

#include <QFile>
#include <bzlib.h>
#include <zlib.h>

namespace mirulan::data {

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    return file.readAll();
}

QByteArray gunzipFile(const QString &path)
{
    const QByteArray packed = readWholeFile(path);
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) // 32: accept the gzip header
        throw AppError(QStringLiteral("%1: cannot start decompression").arg(path));
    QByteArray out;
    // Starts with four times the packed size but at least 65536 bytes, so doubling never begins at
    // zero: 10000 packed bytes get 65536, 100000 get 400000.
    out.resize(qMax<qsizetype>(packed.size() * 4, 1 << 16));
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    zs.avail_in = static_cast<uInt>(packed.size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (zs.total_out >= static_cast<uLong>(out.size()))
            out.resize(out.size() * 2);
        // Recomputed on each pass, since a resize may have moved the buffer.
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + zs.total_out);
        zs.avail_out = static_cast<uInt>(out.size() - zs.total_out);
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            throw AppError(QStringLiteral("%1: damaged gzip data").arg(path));
        }
        // Input used up with room still left means the stream stopped early. With no room left the
        // decoder may still hold output, so the loop goes on with a larger buffer.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            inflateEnd(&zs);
            throw AppError(QStringLiteral("%1: truncated gzip data").arg(path));
        }
    }
    out.truncate(static_cast<qsizetype>(zs.total_out));
    inflateEnd(&zs);
    return out;
}

QByteArray bunzip2File(const QString &path)
{
    QByteArray packed = readWholeFile(path);
    bz_stream bs{};
    if (BZ2_bzDecompressInit(&bs, 0, 0) != BZ_OK)
        throw AppError(QStringLiteral("%1: cannot start decompression").arg(path));
    QByteArray out;
    out.resize(qMax<qsizetype>(packed.size() * 6, 1 << 16));
    qsizetype produced = 0;
    bs.next_in = packed.data();
    bs.avail_in = static_cast<unsigned>(packed.size());
    int rc = BZ_OK;
    while (rc != BZ_STREAM_END) {
        if (produced >= out.size())
            out.resize(out.size() * 2);
        bs.next_out = out.data() + produced;
        bs.avail_out = static_cast<unsigned>(out.size() - produced);
        const unsigned before = bs.avail_out;
        rc = BZ2_bzDecompress(&bs);
        produced += before - bs.avail_out;
        if (rc != BZ_OK && rc != BZ_STREAM_END) {
            BZ2_bzDecompressEnd(&bs);
            throw AppError(QStringLiteral("%1: damaged bzip2 data").arg(path));
        }
        // Without this test a cut file would loop for ever: the library keeps returning BZ_OK when
        // it has no input left to work on.
        if (rc == BZ_OK && bs.avail_in == 0 && bs.avail_out != 0) {
            BZ2_bzDecompressEnd(&bs);
            throw AppError(QStringLiteral("%1: truncated bzip2 data").arg(path));
        }
    }
    BZ2_bzDecompressEnd(&bs);
    out.truncate(produced);
    return out;
}

QByteArray readMaybeCompressed(const QString &path)
{
    if (path.endsWith(QLatin1String(".gz")))
        return gunzipFile(path);
    if (path.endsWith(QLatin1String(".bz2")))
        return bunzip2File(path);
    return readWholeFile(path);
}

} // namespace mirulan::data
