#pragma once

#include "ScriptedUpdateServer.h"
#include "Platform.h"
#include "UpdateRun.h"

#include <functional>

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A program directory, a publisher's key and a scripted server with the
// update layout below "velqa/update/", for the updater's tests.
namespace mirulan::test {

struct PublishedFile {
    PublishedFile(QString n, QByteArray c, QString m = {}, QString d = QStringLiteral("2026-12-01"))
        : name(std::move(n)), content(std::move(c)), ml(std::move(m)), datetime(std::move(d))
    {
    }
    QString name;
    QByteArray content;
    QString ml;
    QString datetime;
};

// Content of n bytes that differs from file to file (seeded).
QByteArray patternBytes(qint64 n, int seed);

class UpdateFixture {
public:
    UpdateFixture();

    QString programDir() const; // with "/"
    QString path(const QString &relative) const { return programDir() + relative; }
    void writeFile(const QString &relative, const QByteArray &content) const;
    QByteArray readFile(const QString &relative) const;
    bool exists(const QString &relative) const;
    void writeSettings(const QString &text) const; // option.ini, GBK

    // Every file below the program directory and its content, for "nothing
    // else changed" checks.
    QMap<QString, QByteArray> snapshot() const;
    // Nothing was made beside the program directory.
    bool nothingOutside() const;

    // The signed descriptor of `version` offering `latest` with these files,
    // and the files themselves, published on the server.
    QByteArray descriptorText(const QString &latest, const QList<PublishedFile> &files,
        const QDate &expires = QDate::currentDate().addDays(30),
        const QString &product = QStringLiteral("Mirulan汉语电子字典"), const QString &forVersion = QString()) const;
    void publish(const QString &version, const QString &latest, const QList<PublishedFile> &files,
        const QDate &expires = QDate::currentDate().addDays(30),
        const QString &product = QStringLiteral("Mirulan汉语电子字典"));
    // Puts a descriptor text and signature file at version's address as given.
    void publishRaw(const QString &version, const QByteArray &descriptor, const QByteArray &signature);
    QByteArray sign(const QByteArray &text) const;

    QString baseAddress() const; // server + "/velqa/update/"
    QByteArray filePath(const QString &name) const; // request path of an update file

    // The environment of a run against this fixture (servers 0..2 all this server).
    update::UpdateEnvironment environment(update::DictionaryCloser *closer);

    ScriptedUpdateServer server;
    QByteArray seed;
    QByteArray publicKey;

private:
    QTemporaryDir m_dir;
};

// Records what the run does to its window.
class RecordingView : public update::UpdateView {
public:
    void showPage(update::Page p) override { page = p; }
    void setStepReached(int step, bool reached) override { steps[step] = reached; }
    void selectServerRow(int row) override { selectedRow = row; }
    void setBaseAddress(const QString &address) override { baseAddress = address; }
    void showVersions(const QString &latest) override { shownLatest = latest; }
    void clearFiles() override { rows.clear(); }
    void addFileRow(const QString &name, int picture) override { rows.append({name, {}, {}, picture}); }
    void setFileDetails(int row, const QString &date, const QString &state) override
    {
        rows[row].date = date;
        rows[row].state = state;
    }
    void setFilePicture(int row, int picture) override { rows[row].picture = picture; }
    void setProgress(const QString &text, int percent) override
    {
        progressText = text;
        progressPercent = percent;
        if (onProgress)
            onProgress();
    }
    void setCancelCaption(const QString &caption) override { cancelCaption = caption; }
    void setStartEnabled(bool enabled) override { startEnabled = enabled; }
    void processEvents() override
    {
        if (onProcessEvents)
            onProcessEvents();
    }
    void closeWindow() override { closed = true; }
    void showInstalled() override { installedShown = true; }
    void endProgram() override { ended = true; }

    struct Row {
        QString name, date, state;
        int picture = 0;
    };
    update::Page page = update::Page::Servers;
    QMap<int, bool> steps;
    int selectedRow = -2;
    QString baseAddress, shownLatest, progressText, cancelCaption;
    int progressPercent = 0;
    QList<Row> rows;
    bool startEnabled = true, closed = false, installedShown = false, ended = false;
    std::function<void()> onProgress;
    std::function<void()> onProcessEvents;

    QList<int> pictures() const
    {
        QList<int> p;
        for (const Row &r : rows)
            p.append(r.picture);
        return p;
    }
};

// A dictionary that closes when asked, is not running, or never answers.
class FakeCloser : public update::DictionaryCloser {
public:
    Outcome outcome = Outcome::NotRunning;
    int calls = 0;
    Outcome close() override
    {
        ++calls;
        return outcome;
    }
};

// Records the programs started through the shell instead of starting them.
class RecordingShell : public Shell {
public:
    RecordingShell() : m_previous(setShell(this)) { }
    ~RecordingShell() override { setShell(m_previous); }
    bool openUrl(const QUrl &url) override
    {
        opened.append(url.toString());
        return true;
    }
    bool startProgram(const QString &path) override
    {
        started.append(path);
        return true;
    }
    QStringList opened, started;

private:
    Shell *m_previous;
};

} // namespace mirulan::test
