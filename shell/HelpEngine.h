#pragma once

#include <QByteArray>
#include <QLibrary>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The help engine: reads topics of compiled help files (.chm) through chmlib,
// which is loaded on first use so that a machine without it still runs the
// dictionary and only help requests fail, with the engine's own messages.
namespace mirulan {

inline constexpr char kHelpLibrary[] = "libchm.so.1";

// "<help file>::/<topic>", as the windows address their topics.
struct HelpAddress {
    QString file;  // the .chm file
    QString topic; // path inside the file, beginning with "/"; empty when none is named

    static HelpAddress parse(const QString &address);
};

struct ChmFunctions; // the chmlib entry points, resolved once

// One opened help file; closed when the last reference goes.
class HelpFile {
public:
    HelpFile(const ChmFunctions *api, void *handle, QString path);
    ~HelpFile();
    HelpFile(const HelpFile &) = delete;
    HelpFile &operator=(const HelpFile &) = delete;

    const QString &path() const { return m_path; }
    // Paths inside the file begin with "/"; chm paths are matched without regard to case.
    bool contains(const QString &inside) const;
    std::optional<QByteArray> read(const QString &inside) const;
    // Every file (not folder, not internal system file) the help file holds.
    QStringList files() const;
    // From the compiled project: the topic that opens first and the table of
    // contents (both with a leading "/"; empty when the project names none).
    QString defaultTopic() const;
    QString contentsFile() const;

private:
    QString systemEntry(int code) const;

    const ChmFunctions *m_api;
    void *m_handle;
    QString m_path;
};

class HelpEngine {
public:
    explicit HelpEngine(QString libraryName = QString::fromLatin1(kHelpLibrary));
    ~HelpEngine();
    HelpEngine(const HelpEngine &) = delete;
    HelpEngine &operator=(const HelpEngine &) = delete;

    // Loads the library on first use.  Raises AppError when the library or one
    // of its entry points is missing; the next call then tries again.
    void load();
    bool isLoaded() const { return m_functions != nullptr; }

    // Loads the engine, then opens the help file; nullptr when the file cannot
    // be opened (missing, not a help file).
    std::shared_ptr<HelpFile> open(const QString &chmPath);

    static QString notInstalledMessage();
    static QString missingFunctionMessage();

private:
    QString m_libraryName;
    QLibrary m_library; // never unloaded: it stays until the process ends
    std::unique_ptr<ChmFunctions> m_functions;
};

} // namespace mirulan
