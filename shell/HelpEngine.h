#pragma once

#include <QByteArray>
#include <QCache>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The help engine: reads topics of compiled help files (.chm) through chmlib.
// chmlib cannot be trusted with a damaged file (it crashes), so it runs in the
// help reader, a small program beside the dictionary started once per request
// with bounds on time and size; a reader that fails means a damaged file.  The
// library is named to the reader, which loads it, so a machine without it
// still runs the dictionary and only help requests fail, with the engine's
// own messages.
namespace mirulan {

inline constexpr char kHelpLibrary[] = "libchm.so.1";

// The help reader program: beside the running program unless set (tests).
QString helpReaderPath();
void setHelpReaderPath(const QString &path);

// "<help file>::/<topic>", as the windows address their topics.
struct HelpAddress {
    QString file; // the .chm file
    QString topic; // path inside the file, beginning with "/"; empty when none is named

    static HelpAddress parse(const QString &address);
};

// Why a help file or one of its pages could not be had.
enum class HelpProblem {
    None,
    MissingFile, // no such file, or not readable
    Damaged, // not a help file, or chmlib failed on it
    Absent, // the file has no such page
};

// One help file as the reader listed it.
class HelpFile {
public:
    HelpFile(QString library, QString path, QStringList files);

    const QString &path() const { return m_path; }
    // Paths inside the file begin with "/"; chm paths are matched without regard to case.
    bool contains(const QString &inside) const;
    // The object's bytes, or why there are none (Absent, Damaged).
    struct Object {
        HelpProblem problem = HelpProblem::None;
        QByteArray content;
    };
    Object readObject(const QString &inside) const;
    std::optional<QByteArray> read(const QString &inside) const;
    // Every file (not folder, not internal system file) the help file holds.
    QStringList files() const { return m_files; }
    // From the compiled project: the topic that opens first and the table of
    // contents (both with a leading "/"; empty when the project names none).
    QString defaultTopic() const;
    QString contentsFile() const;

private:
    QString m_library;
    QString m_path;
    QStringList m_files;
    QSet<QString> m_folded; // m_files in lower case
    // Pages come back for their pictures and style sheets: one reader run each.
    mutable QCache<QString, QByteArray> m_read{8 << 20};
};

class HelpEngine {
public:
    explicit HelpEngine(QString libraryName = QString::fromLatin1(kHelpLibrary));

    // Checks on first use that the reader runs and finds the library and its
    // entry points.  Raises AppError when the reader or the library is
    // missing, or an entry point is; the next call then tries again.
    void load();
    bool isLoaded() const { return m_loaded; }

    // Loads the engine, then lists the help file; nullptr when it cannot be
    // read (problem says why: MissingFile or Damaged).
    std::shared_ptr<HelpFile> open(const QString &chmPath, HelpProblem *problem = nullptr);

    static QString notInstalledMessage();
    static QString missingFunctionMessage();

private:
    QString m_libraryName;
    bool m_loaded = false;
};

} // namespace mirulan
