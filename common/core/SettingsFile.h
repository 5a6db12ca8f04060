#pragma once

#include <QList>
#include <QString>

namespace mirulan {

// option.ini: a classic INI file in GBK, shared by the dictionary and the
// updater.  No cache: every read goes to the file, every write is on disk
// before the call returns.  Section and key names match without regard to case.
class SettingsFile {
public:
    explicit SettingsFile(QString path);

    // The program's settings file: option.ini of the program directory, or
    // the user's own where that directory is not the user's to write
    // (settingsFilePathFor).  The user's folder is made at the first write.
    static SettingsFile program();
    // The same for the executables in programDir (the updater's).
    static SettingsFile forProgramDir(const QString &programDir);

    const QString &path() const { return m_path; }

    // The stored value without surrounding blanks (at most 2047 characters),
    // or def when the file, section or key is missing.
    QString ReadString(const QString &section, const QString &key, const QString &def) const;

    // Stores value at once, creating file, section and key as needed; other
    // lines keep their place and their bytes.  The file is replaced
    // atomically, so a crash or a full disk never leaves it half-written.
    // Throws AppError "不能保存设置文件“<full path>”：<cause>。", the cause in words a user can act on.
    void WriteString(const QString &section, const QString &key, const QString &value);

    // Stores all values in one replacement of the file: a reader (or a crash)
    // sees all of them or none.  Fails like WriteString, writing none.
    struct Value {
        QString section;
        QString key;
        QString value;
    };
    void WriteStrings(const QList<Value> &values);

    // Removes the section with all its keys; fails like WriteString.
    void EraseSection(const QString &section);

private:
    QString folderName() const; // for messages: 程序目录, or 设置文件夹 for the user's file

    QString m_path;
    bool m_makesFolder = false;
};

// Strict decimal conversion of a setting (also accepts "$" + hex, like the
// platform's own).  Throws AppError "'<text>' is not a valid integer value".
int strictToInt(const QString &text);

// Colours in the settings file's text form.  A colour is the platform's
// 00BBGGRR value; named colours (clBlack, clRed, ...) are written by name,
// others as "$" + eight hex digits.  Reading accepts both forms, names in any case.
using ColorValue = quint32;
QString colorToText(ColorValue color);
ColorValue textToColor(const QString &text); // throws AppError like strictToInt

} // namespace mirulan
