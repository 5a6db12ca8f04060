#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

// The updater's log: every failure the user is told of, with its cause.
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)

namespace mirulan::update {

// Keeps this run's log messages in update/update.log beside the program, so
// that a failure in the field leaves a trace: the file is started afresh
// for each run, opened without following a link (like the staging files),
// and holds at most kMaxBytes.  Messages still go where they went before.
// One at a time; the messages of the program's own categories only.
class UpdateLogFile {
public:
    static constexpr qint64 kMaxBytes = qint64{256} * 1024;

    explicit UpdateLogFile(const QString &programDir); // with a trailing "/"
    ~UpdateLogFile();
    UpdateLogFile(const UpdateLogFile &) = delete;
    UpdateLogFile &operator=(const UpdateLogFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    static QString path(const QString &programDir);

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);
    void write(QtMsgType type, const QMessageLogContext &context, const QString &message);

    int m_fd = -1;
    qint64 m_written = 0;
    QtMessageHandler m_previous = nullptr;
};

} // namespace mirulan::update
