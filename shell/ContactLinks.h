#pragma once

#include <QString>
#include <QUrl>

// The two addresses the launcher opens through the desktop shell.
namespace mirulan::launcher {

// The product web site (build setting).
QUrl websiteUrl();

// "mailto:" + address + "?subject=" + the product name with its version + "用户反馈".
// The subject goes into the address as it stands, not percent-encoded.
QString mailtoText(const QString &address);
QUrl mailtoUrl(const QString &address);
QUrl feedbackMailUrl(); // with the contact address of the build

} // namespace mirulan::launcher
