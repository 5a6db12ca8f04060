/*
 * Builds the surroundings of one updater test: a program directory inside a temporary one, a new
 * signing key and a server with signed updates. publish() fills a descriptor, signs its exact
 * bytes and puts both on the server with the files. environment() ties directory, public key and
 * server together for a run, after which snapshot() and nothingOutside() show what changed on
 * disk.
 */
#include "UpdateFixture.h"

#include "DescriptorPublishing.h"
#include "Gbk.h"
#include "UpdateSignature.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>

namespace mirulan::test {

// The same seed gives the same bytes again, so a test can rebuild the expected content instead of
// keeping it.
QByteArray patternBytes(qint64 n, int seed)
{
    QByteArray bytes(n, Qt::Uninitialized);
    QRandomGenerator random(static_cast<quint32>(seed));
    for (qint64 i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(random.generate() & 0xFF);
    return bytes;
}

UpdateFixture::UpdateFixture()
{
    for (const char *dir : {"Mirulan/update", "Mirulan/backup", "Mirulan/fulu"})
        QDir(m_dir.path()).mkpath(QString::fromLatin1(dir));
    const update::KeyPair pair = update::makeKeyPair();
    seed = pair.seed;
    publicKey = pair.publicKey;
}

QString UpdateFixture::programDir() const
{
    return m_dir.path() + QStringLiteral("/Mirulan/");
}

// Hidden entries count, and the list must hold exactly this one name, so a stray neighbour and a
// missing Mirulan both give false.
bool UpdateFixture::nothingOutside() const
{
    return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
        == QStringList{QStringLiteral("Mirulan")};
}

void UpdateFixture::writeFile(const QString &relative, const QByteArray &content) const
{
    QFile file(path(relative));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write fixture file");
    file.write(content);
}

// A missing file reads as empty, just like one of zero bytes; exists() tells them apart.
QByteArray UpdateFixture::readFile(const QString &relative) const
{
    QFile file(path(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool UpdateFixture::exists(const QString &relative) const
{
    return QFileInfo::exists(path(relative));
}

void UpdateFixture::writeSettings(const QString &text) const
{
    writeFile(QStringLiteral("option.ini"), gbk::encode(text));
}

QMap<QString, QByteArray> UpdateFixture::snapshot() const
{
    QMap<QString, QByteArray> files;
    QDirIterator it(programDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        files.insert(QDir(programDir()).relativeFilePath(file), f.readAll());
    }
    return files;
}

QByteArray UpdateFixture::descriptorText(const QString &latest, const QList<PublishedFile> &files, const QDate &expires,
    const QString &product, const QString &forVersion) const
{
    QTemporaryDir staging;
    QString text = QStringLiteral("[Version]\r\nlatest version=%1\r\n").arg(latest);
    for (const PublishedFile &f : files) {
        text += QStringLiteral("\r\n[%1]\r\ndatetime=%2\r\nml=%3\r\n").arg(f.name, f.datetime, f.ml);
        // fillDescriptor takes sizes and hashes from real files in the staging directory. Each
        // QFile closes at the end of its turn, which flushes the content in time.
        QFile out(QDir(staging.path()).filePath(f.name));
        out.open(QIODevice::WriteOnly);
        out.write(f.content);
    }
    return update::fillDescriptor(gbk::encode(text), product, expires, forVersion, staging.path());
}

QByteArray UpdateFixture::sign(const QByteArray &text) const
{
    return update::signDetached(text, seed);
}

void UpdateFixture::publishRaw(const QString &version, const QByteArray &descriptor, const QByteArray &signature)
{
    const QByteArray at = "velqa/update/" + gbk::encode(version) + "/update.htm";
    server.put(at, Resource{descriptor});
    // A null signature removes one left by an earlier publish, while an empty but non-null one is
    // served as a file of zero bytes.
    if (signature.isNull())
        server.remove(at + ".sig");
    else
        server.put(at + ".sig", Resource{signature});
}

void UpdateFixture::publish(const QString &version, const QString &latest, const QList<PublishedFile> &files,
    const QDate &expires, const QString &product)
{
    const QByteArray text = descriptorText(latest, files, expires, product, version);
    publishRaw(version, text, sign(text));
    // Files lie beside the version directories, not in them, so publishing a name again for
    // another version replaces its content.
    for (const PublishedFile &f : files)
        server.put(filePath(f.name), Resource{f.content});
}

QString UpdateFixture::baseAddress() const
{
    return server.address() + QStringLiteral("/velqa/update/");
}

QByteArray UpdateFixture::filePath(const QString &name) const
{
    return "velqa/update/" + name.toUtf8();
}

// The closer is held by bare pointer and must outlive the run. The real date fits publish()'s
// default expiry, 30 days ahead.
update::UpdateEnvironment UpdateFixture::environment(update::DictionaryCloser *closer)
{
    update::UpdateEnvironment env;
    env.programDir = programDir();
    env.servers = {server.address(), server.address(), server.address()};
    env.publicKey = publicKey;
    env.product = QStringLiteral("Mirulan汉语电子字典");
    env.fetch = update::UpdateEnvironment::standard(programDir(), publicKey).fetch;
    env.today = [] { return QDate::currentDate(); };
    env.closer = closer;
    env.transferTimeLimitMs = 500;
    return env;
}

} // namespace mirulan::test
