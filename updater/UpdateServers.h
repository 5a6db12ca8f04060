#pragma once

#include <QString>
#include <QStringList>

namespace mirulan::update {

// The build's three update servers, "http://" + host, indices 0 to 2.  The
// environment variable MIRULAN_UPDATE_SERVERS (three addresses separated by
// blanks) replaces them for a staging server or a test; the descriptors are
// still believed only with the publisher's signature.
QStringList updateServers();

// The base address of a server: its address + "/velqa/update/".
QString baseAddress(const QString &server);

// What the server list shows of a server: its address without "http://".
QString displayAddress(const QString &server);

// The descriptor of version v lies at base address + v + "/update.htm"; its
// signature beside it.
QString descriptorAddress(const QString &base, const QString &version);
QString signatureAddress(const QString &descriptor);

} // namespace mirulan::update
