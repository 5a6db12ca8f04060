#include "SettingsFile.h"

#include "AppError.h"
#include "CoreLog.h"
#include "Gbk.h"
#include "ProgramDir.h"
#include "SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QTemporaryFile>
#include <array>
#include <optional>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace mirulan {

namespace {

// A line of the file as stored, so that a write gives back the lines it does
// not change byte for byte (bytes that are no GBK included) with their own
// line breaks.  GBK trail bytes are never CR or LF: splitting the bytes is safe.
struct Line {
    QByteArray bytes; // without its line break
    QByteArray ending; // "\r\n", "\n", "\r", or nothing at the end of the file
    QString text() const { return gbk::decode(bytes); }
};

struct Lines {
    QList<Line> lines;
    QByteArray lineBreak = "\r\n"; // what new lines end with: the file's own first one

    Line make(const QString &text) const { return {gbk::encode(text), lineBreak}; }
};

Lines readLines(const QString &path)
{
    Lines result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = file.readAll();
    bool breakSeen = false;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        qsizetype next = end;
        if (next < bytes.size())
            next += bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n' ? 2 : 1;
        Line line{bytes.sliced(start, end - start), bytes.sliced(end, next - end)};
        if (!breakSeen && !line.ending.isEmpty()) {
            result.lineBreak = line.ending;
            breakSeen = true;
        }
        result.lines.append(line);
        start = next;
    }
    return result;
}

std::optional<QString> sectionName(const QString &line)
{
    // Blanks are dropped outside and inside the brackets, so " [ font ] " names the section
    // "font".
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return std::nullopt;
}

// Key of a "key=value" line, or nothing for comments and other lines.
std::optional<QString> keyName(const QString &line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return std::nullopt;
    // The first "=" ends the key, so "a=b=c" has the key "a" and the value may contain "=" itself.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return line.left(eq).trimmed();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index range [begin, end) of the lines of the section (after its header); begin = -1 if absent.
std::pair<qsizetype, qsizetype> findSection(const QList<Line> &lines, const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i].text());
        if (name && sameName(*name, section)) {
            qsizetype end = i + 1;
            while (end < lines.size() && !sectionName(lines[end].text()))
                ++end;
            return {i + 1, end};
        }
    }
    return {-1, -1};
}

void setValue(Lines &file, const QString &section, const QString &key, const QString &value)
{
    QList<Line> &lines = file.lines;
    const QString entry = key + QLatin1Char('=') + value;
    auto [begin, end] = findSection(lines, section);
    if (begin < 0) {
        if (!lines.isEmpty() && !lines.last().text().trimmed().isEmpty())
            lines.append(file.make(QString()));
        lines.append(file.make(QLatin1Char('[') + section + QLatin1Char(']')));
        lines.append(file.make(entry));
        return;
    }
    for (qsizetype i = begin; i < end; ++i) {
        const auto name = keyName(lines[i].text());
        if (name && sameName(*name, key)) {
            lines[i].bytes = gbk::encode(QString(*name + QLatin1Char('=') + value));
            return;
        }
    }
    // After the section's last value, before blank lines that separate it from the next.
    qsizetype at = end;
    while (at > begin && lines[at - 1].text().trimmed().isEmpty())
        --at;
    lines.insert(at, file.make(entry));
}

// Writes go to a temporary file beside the settings file, renamed over it
// when complete, so a reader never sees half a file.  A writer killed half-way
// leaves its temporary file behind; the next write removes those that are
// clearly nobody's any more.
const QString kSavingInfix = QStringLiteral(".saving-");
constexpr qint64 kStaleTemporarySeconds = 60;

void removeStaleTemporaries(const QFileInfo &target)
{
    const QDir dir = target.absoluteDir();
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-kStaleTemporarySeconds);
    const QStringList names = dir.entryList(
        {target.fileName() + kSavingInfix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QFileInfo temporary(dir.filePath(name));
        if (temporary.lastModified().toUTC() < staleBefore)
            QFile::remove(temporary.filePath());
    }
}

// folder: how the message names the file's folder, the program directory or
// the user's settings folder.
void writeLines(const QString &path, const Lines &content, const QString &folder)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < content.lines.size(); ++i) {
        const Line &line = content.lines[i];
        bytes += line.bytes;
        // A last line without a break that is no longer last gets one.
        bytes += line.ending.isEmpty() && i + 1 < content.lines.size() ? content.lineBreak : line.ending;
    }
    const QFileInfo target(path);
    // The message names the cause a user can act on: a folder that may not
    // be written, a full disk, else the system's own words.
    const auto failed = [&target, &folder](int error, const QString &detail) {
        qCWarning(lcCore).noquote() << "cannot save" << target.absoluteFilePath() << "-" << detail;
        QString cause;
        switch (error) {
        case EACCES:
        case EPERM:
        case EROFS: cause = folder + QStringLiteral("是只读的，或没有写入的权限"); break;
        case ENOSPC:
        case EDQUOT: cause = QStringLiteral("磁盘已满"); break;
        case ENOENT:
        case ENOTDIR: cause = folder + QStringLiteral("不存在"); break;
        case EISDIR: cause = QStringLiteral("一个目录占了设置文件的位置"); break;
        default: cause = QStringLiteral("系统错误：") + detail; break;
        }
        return AppError(QStringLiteral("不能保存设置文件“%1”：%2。")
                            .arg(QDir::toNativeSeparators(target.absoluteFilePath()), cause));
    };
    removeStaleTemporaries(target);
    QTemporaryFile file(target.absoluteFilePath() + kSavingInfix + QStringLiteral("XXXXXX"));
    errno = 0;
    if (!file.open()) {
        const int error = errno;
        throw failed(error, file.errorString());
    }
    // The settings file keeps its mode, read-only included (QFile's
    // permissions would add the write bit of a user who may write, root);
    // a new one gets the usual one.
    struct stat old { };
    const mode_t mode
        = ::stat(QFile::encodeName(target.absoluteFilePath()).constData(), &old) == 0 ? old.st_mode & 07777 : 0644;
    if (::fchmod(file.handle(), mode) != 0 || file.write(bytes) != bytes.size() || !file.flush()
        || ::fsync(file.handle()) != 0
        || ::rename(
               QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target.absoluteFilePath()).constData())
            != 0) {
        const int error = errno;
        throw failed(error,
            QString::fromStdString(std::generic_category().message(error))); // the temporary file goes with `file`
    }
    file.setAutoRemove(false); // it is the settings file now
}

} // namespace

SettingsFile::SettingsFile(QString path) : m_path(std::move(path))
{
}

QString SettingsFile::folderName() const
{
    return m_makesFolder ? QStringLiteral("设置文件夹") : QStringLiteral("程序目录");
}

SettingsFile SettingsFile::program()
{
    return forProgramDir(programDir());
}

SettingsFile SettingsFile::forProgramDir(const QString &programDir)
{
    SettingsFile file(settingsFilePathFor(programDir));
    file.m_makesFolder = QFileInfo(file.m_path).absolutePath() != QFileInfo(programDir).absolutePath();
    return file;
}

QString SettingsFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const QList<Line> lines = readLines(m_path).lines;
    const auto [begin, end] = findSection(lines, section);
    for (qsizetype i = begin; begin >= 0 && i < end; ++i) {
        const QString text = lines[i].text();
        const auto name = keyName(text);
        if (name && sameName(*name, key))
            return text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed().left(2047);
    }
    return def;
}

void SettingsFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    WriteStrings({{section, key, value}});
}

void SettingsFile::WriteStrings(const QList<Value> &values)
{
    Lines file = readLines(m_path);
    for (const Value &v : values)
        setValue(file, v.section, v.key, v.value);
    if (m_makesFolder)
        QDir().mkpath(QFileInfo(m_path).absolutePath()); // a failure shows in the write's own message
    writeLines(m_path, file, folderName());
}

void SettingsFile::EraseSection(const QString &section)
{
    Lines file = readLines(m_path);
    const auto [begin, end] = findSection(file.lines, section);
    if (begin >= 0)
        file.lines.remove(begin - 1, end - begin + 1);
    if (m_makesFolder)
        QDir().mkpath(QFileInfo(m_path).absolutePath());
    writeLines(m_path, file, folderName());
}

int strictToInt(const QString &text)
{
    bool ok = false;
    int value = 0;
    if (text.startsWith(QLatin1Char('$'))) {
        const QString digits = text.mid(1);
        const uint u = digits.isEmpty() || digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))
            ? 0u
            : digits.toUInt(&ok, 16);
        value = static_cast<int>(u);
    } else if (!text.isEmpty() && !text.front().isSpace() && !text.back().isSpace()) {
        value = text.toInt(&ok, 10);
    }
    if (!ok)
        throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

namespace {
struct NamedColor {
    const char *name;
    ColorValue value;
};
constexpr std::array<NamedColor, 20> kColors{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
}};
} // namespace

QString colorToText(ColorValue color)
{
    for (const NamedColor &c : kColors)
        if (c.value == color)
            return QString::fromLatin1(c.name);
    // Zeros pad to eight digits: 0x12ABCD becomes "$0012ABCD".
    return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

ColorValue textToColor(const QString &text)
{
    for (const NamedColor &c : kColors)
        if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    // Text that is no colour name may also be plain decimal: "255" gives 0x0000FF, the value of
    // clRed.
    return static_cast<ColorValue>(strictToInt(text));
}

} // namespace mirulan
