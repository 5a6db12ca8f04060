#include "HelpEngine.h"

#include "AppError.h"

#include <QFile>

namespace mirulan {

// The part of chmlib's interface that the engine uses (chm_lib.h).
namespace {

constexpr int kResolveSuccess = 0;
constexpr int kEnumerateNormal = 1;
constexpr int kEnumerateFiles = 8;
constexpr int kEnumeratorContinue = 1;
constexpr int kMaxPath = 512;

struct ChmUnitInfo {
    unsigned long long start;
    unsigned long long length;
    int space;
    int flags;
    char path[kMaxPath + 1];
};

using ChmEnumerator = int (*)(void *file, ChmUnitInfo *unit, void *context);

} // namespace

struct ChmFunctions {
    void *(*open)(const char *fileName) = nullptr;
    void (*close)(void *file) = nullptr;
    int (*resolve)(void *file, const char *path, ChmUnitInfo *unit) = nullptr;
    long long (*retrieve)(void *file, ChmUnitInfo *unit, unsigned char *buffer, unsigned long long address,
                          long long length) = nullptr;
    int (*enumerate)(void *file, int what, ChmEnumerator enumerator, void *context) = nullptr;
};

HelpAddress HelpAddress::parse(const QString &address)
{
    // Topics never hold "::", a file name might.
    const qsizetype separator = address.lastIndexOf(QLatin1String("::"));
    if (separator < 0)
        return {address, QString()};
    QString topic = address.mid(separator + 2);
    if (!topic.isEmpty() && !topic.startsWith(QLatin1Char('/')))
        topic.prepend(QLatin1Char('/'));
    return {address.left(separator), topic};
}

HelpFile::HelpFile(const ChmFunctions *api, void *handle, QString path)
    : m_api(api), m_handle(handle), m_path(std::move(path))
{
}

HelpFile::~HelpFile()
{
    m_api->close(m_handle);
}

bool HelpFile::contains(const QString &inside) const
{
    ChmUnitInfo unit{};
    return m_api->resolve(m_handle, inside.toUtf8().constData(), &unit) == kResolveSuccess;
}

std::optional<QByteArray> HelpFile::read(const QString &inside) const
{
    ChmUnitInfo unit{};
    if (m_api->resolve(m_handle, inside.toUtf8().constData(), &unit) != kResolveSuccess)
        return std::nullopt;
    // A help page is small; a huge length means a damaged file, not a page to allocate for.
    constexpr unsigned long long kLargestEntry = 64ull << 20;
    if (unit.length > kLargestEntry)
        return std::nullopt;
    QByteArray content;
    content.resize(qsizetype(unit.length));
    unsigned long long done = 0;
    while (done < unit.length) {
        const long long got = m_api->retrieve(m_handle, &unit, reinterpret_cast<unsigned char *>(content.data()) + done,
                                              done, (long long)(unit.length - done));
        if (got <= 0)
            return std::nullopt; // a damaged file: better no page than half of one
        done += (unsigned long long)got;
    }
    return content;
}

QStringList HelpFile::files() const
{
    QStringList found;
    auto collect = [](void *, ChmUnitInfo *unit, void *context) -> int {
        static_cast<QStringList *>(context)->append(QString::fromUtf8(unit->path));
        return kEnumeratorContinue;
    };
    m_api->enumerate(m_handle, kEnumerateNormal | kEnumerateFiles, collect, &found);
    return found;
}

// #SYSTEM: a version word, then records of a 16-bit code, a 16-bit length and
// that many bytes; code 0 names the contents file, code 2 the default topic.
QString HelpFile::systemEntry(int code) const
{
    const std::optional<QByteArray> system = read(QStringLiteral("/#SYSTEM"));
    if (!system)
        return QString();
    const auto word = [&](qsizetype at) {
        return int(uchar(system->at(at))) | (int(uchar(system->at(at + 1))) << 8);
    };
    for (qsizetype at = 4; at + 4 <= system->size();) {
        const int recordCode = word(at);
        const int length = word(at + 2);
        at += 4;
        if (at + length > system->size())
            break;
        if (recordCode == code) {
            QByteArray value = system->mid(at, length);
            const qsizetype end = value.indexOf('\0');
            if (end >= 0)
                value.truncate(end);
            QString entry = QString::fromUtf8(value);
            if (!entry.isEmpty() && !entry.startsWith(QLatin1Char('/')))
                entry.prepend(QLatin1Char('/'));
            return entry;
        }
        at += length;
    }
    return QString();
}

QString HelpFile::defaultTopic() const
{
    return systemEntry(2);
}

QString HelpFile::contentsFile() const
{
    return systemEntry(0);
}

HelpEngine::HelpEngine(QString libraryName) : m_libraryName(std::move(libraryName)) {}

HelpEngine::~HelpEngine() = default;

QString HelpEngine::notInstalledMessage()
{
    return QStringLiteral("HHCtrl.OCX not installed!") + QLatin1Char('\r') + QStringLiteral(" HTMLHELP cannot displayed!");
}

QString HelpEngine::missingFunctionMessage()
{
    return QStringLiteral("Function HTMLHELP cannot loaded!");
}

void HelpEngine::load()
{
    if (m_functions)
        return;
    m_library.setFileName(m_libraryName);
    if (!m_library.load())
        throw AppError(notInstalledMessage());
    auto functions = std::make_unique<ChmFunctions>();
    functions->open = reinterpret_cast<decltype(functions->open)>(m_library.resolve("chm_open"));
    functions->close = reinterpret_cast<decltype(functions->close)>(m_library.resolve("chm_close"));
    functions->resolve = reinterpret_cast<decltype(functions->resolve)>(m_library.resolve("chm_resolve_object"));
    functions->retrieve = reinterpret_cast<decltype(functions->retrieve)>(m_library.resolve("chm_retrieve_object"));
    functions->enumerate = reinterpret_cast<decltype(functions->enumerate)>(m_library.resolve("chm_enumerate"));
    if (!functions->open || !functions->close || !functions->resolve || !functions->retrieve || !functions->enumerate)
        throw AppError(missingFunctionMessage());
    m_functions = std::move(functions);
}

std::shared_ptr<HelpFile> HelpEngine::open(const QString &chmPath)
{
    load();
    void *handle = m_functions->open(QFile::encodeName(chmPath).constData());
    if (!handle)
        return nullptr;
    return std::make_shared<HelpFile>(m_functions.get(), handle, chmPath);
}

} // namespace mirulan
