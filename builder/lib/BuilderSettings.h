#pragma once

#include "Database.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace mirulan::data {

// The keys, password and masks the data files are written with, read at run
// time from the project's build-settings.ini so that data and program agree.
struct BuilderSettings {
    QByteArray listKey;
    QByteArray pinyinKey;
    QByteArray dbPassword;
    JieshiMasks ziMasks{};
    JieshiMasks ciMasks{};
};

// The "key = value" lines of a settings file; ";" or "#" starts a comment
// line, values are trimmed and taken verbatim.
QMap<QString, QString> parseKeyValueLines(const QByteArray &text);

// Reads and checks the settings the builder needs.  Throws AppError naming the
// file and the missing or malformed key.
BuilderSettings readBuilderSettings(const QString &path);

} // namespace mirulan::data
