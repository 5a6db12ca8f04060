#pragma once

#include <QString>

// Splitting an update address "http://host[:port]/path" for the raw requests
// of the file transfer.
namespace mirulan::update {

// The text before the first "/" after an optional "http://" (any case),
// surrounding spaces removed; it may carry a port ("host:8080").
QString HostOfUrl(const QString &url);

// The text after that first "/" (all of it when there is none); the request
// line puts a "/" in front of it.
QString PathOfUrl(const QString &url);

struct HostPort {
    QString name;
    quint16 port = 80;
    bool valid = false; // false for an empty name or a port that is not 1..65535
};

// "host" → port 80; "host:8080" → port 8080.
HostPort splitHostPort(const QString &host);

} // namespace mirulan::update
