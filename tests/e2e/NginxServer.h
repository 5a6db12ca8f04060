#pragma once

// A stock web server for the end-to-end tests: Debian's nginx, serving a
// folder of the test's own on 127.0.0.1, in one process of the test's user
// that ends with the object.  What it finds is what a real update server
// finds: names as they are on disk, requests as the standard has them.

#include "E2eDriver.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace mirulan::e2e {

class NginxServer {
public:
    // Serves root (its files readable by the test's user).
    explicit NginxServer(const QString &root)
    {
        const QString nginx = QStandardPaths::findExecutable(
            QStringLiteral("nginx"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        if (nginx.isEmpty()) {
            m_error = QStringLiteral("nginx not found (Debian's nginx-light)");
            return;
        }
        {
            QTcpServer probe; // a free port, given back at once
            if (!probe.listen(QHostAddress::LocalHost, 0)) {
                m_error = QStringLiteral("no free port");
                return;
            }
            m_port = probe.serverPort();
        }
        const QString prefix = m_prefix.path();
        const QString conf = QStringLiteral("daemon off;\nmaster_process off;\nworker_processes 1;\npid %1/nginx.pid;\n"
                                            "error_log %1/error.log;\nevents { worker_connections 64; }\nhttp {\n"
                                            "  access_log %1/access.log;\n  client_body_temp_path %1/body;\n"
                                            "  proxy_temp_path %1/proxy;\n  fastcgi_temp_path %1/fastcgi;\n"
                                            "  uwsgi_temp_path %1/uwsgi;\n  scgi_temp_path %1/scgi;\n"
                                            "  default_type application/octet-stream;\n"
                                            "  server { listen 127.0.0.1:%2; root %3; }\n}\n")
                                 .arg(prefix)
                                 .arg(m_port)
                                 .arg(QDir(root).absolutePath());
        QFile file(prefix + QStringLiteral("/nginx.conf"));
        if (!file.open(QIODevice::WriteOnly) || file.write(conf.toUtf8()) < 0) {
            m_error = QStringLiteral("cannot write nginx.conf");
            return;
        }
        file.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(nginx,
            {QStringLiteral("-c"), file.fileName(), QStringLiteral("-p"), prefix, QStringLiteral("-e"),
                prefix + QStringLiteral("/error.log")});
        const bool up = m_process.waitForStarted(5000)
            && waitUntil(
                [&] {
                    QTcpSocket socket;
                    socket.connectToHost(QHostAddress::LocalHost, m_port);
                    return m_process.state() == QProcess::Running && socket.waitForConnected(200);
                },
                kStepTimeoutMs, 50);
        if (!up)
            m_error = QStringLiteral("nginx did not start: ") + QString::fromLocal8Bit(m_process.readAll())
                + QString::fromLocal8Bit(readErrorLog());
    }
    ~NginxServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
    NginxServer(const NginxServer &) = delete;
    NginxServer &operator=(const NginxServer &) = delete;

    // Empty when it serves; else why not.
    QString error() const { return m_error; }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    // The requests it answered, one line each (its access log).
    QByteArray accessLog() const { return readFile(QStringLiteral("/access.log")); }
    QByteArray readErrorLog() const { return readFile(QStringLiteral("/error.log")); }

private:
    QByteArray readFile(const QString &name) const
    {
        QFile f(m_prefix.path() + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_prefix;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace mirulan::e2e
