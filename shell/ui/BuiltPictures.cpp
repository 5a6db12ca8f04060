#include "BuiltPictures.h"

#include "LauncherArtwork.h"
#include "LauncherIcons.h"
#include "LauncherMenu.h"
#include "Splash.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace mirulan::ui {

namespace {

QList<PictureRecipe> makeRecipes()
{
    QList<PictureRecipe> recipes{
        {QStringLiteral("splash"), [] { return Splash::drawPicture(); }},
        {QStringLiteral("launcher"), [] { return drawLauncherBackground(); }},
    };
    for (int size : applicationIconSizes())
        recipes.append({QStringLiteral("icon-%1").arg(size), [size] { return applicationIconImage(size); }});
    for (const launcher::MenuEntry &entry : launcher::launcherMenuEntries()) {
        if (entry.isSeparator() || !hasMenuIcon(entry.command, entry.name))
            continue;
        recipes.append({QStringLiteral("menu-") + entry.name,
            [command = entry.command, name = entry.name] { return menuIconImage(command, name); }});
    }
    return recipes;
}

QImage drawn(const QString &name)
{
    for (const PictureRecipe &recipe : pictureRecipes())
        if (recipe.name == name)
            return recipe.draw();
    return {};
}

QString pictureFileName(const QString &name, bool opaque)
{
    return name + (opaque ? QStringLiteral(".ppm") : QStringLiteral(".pam"));
}

QString textFileName(const QString &name)
{
    return name + QStringLiteral(".txt");
}

// The file of the picture built into root; empty when there is none.
QString builtFile(const QString &name, const QString &root)
{
    // The opaque form is tried first, so a ".ppm" wins should both files exist.
    for (bool opaque : {true, false}) {
        const QString file = root + pictureFileName(name, opaque);
        if (QFile::exists(file))
            return file;
    }
    return {};
}

QList<std::pair<QString, QString>> builtTexts(const QString &name, const QString &root)
{
    QList<std::pair<QString, QString>> texts;
    QFile file(root + textFileName(name));
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Splits at the first equals sign, so "a=b=c" gives key "a" and value "b=c". The empty
        // piece after the last newline has no sign and is dropped.
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            texts.append({QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1))});
    }
    return texts;
}

// The netpbm pictures as written here, read straight from memory: several
// times faster than through QImageReader, whose first use also scans the
// image format plugins.  A PPM ("P6", width, height, 255, then RGB rows) or
// a PAM of tuple type RGB_ALPHA (then RGBA rows, not premultiplied); null
// for anything else.
// The start of a picture file, where its header is, ending in a NUL.
QByteArray header(const QByteArray &data)
{
    // Makes a real copy because sscanf needs a terminator, which mapped bytes lack. A PAM header
    // as pam() writes it, even with two ten-digit sizes, takes 83 bytes, so 128 are enough.
    return QByteArray(data.constData(), qMin<qsizetype>(data.size(), 128));
}

QImage readPpm(const QByteArray &data)
{
    int width = 0, height = 0, maximum = 0, consumed = 0;
    if (std::sscanf(header(data).constData(), "P6 %d %d %d%n", &width, &height, &maximum, &consumed) != 3
        || maximum != 255 || width <= 0 || height <= 0)
        return {};
    const qsizetype start = consumed + 1; // one white-space character ends the header
    if (data.size() - start < qsizetype(width) * height * 3)
        return {};
    const QImage rows(
        reinterpret_cast<const uchar *>(data.constData() + start), width, height, width * 3, QImage::Format_RGB888);
    return rows.convertToFormat(QImage::Format_RGB32);
}

QImage readPam(const QByteArray &data)
{
    int width = 0, height = 0, depth = 0, maximum = 0, consumed = 0;
    char tupleType[16] = {};
    if (std::sscanf(header(data).constData(), "P7 WIDTH %d HEIGHT %d DEPTH %d MAXVAL %d TUPLTYPE %15s ENDHDR%n", &width,
            &height, &depth, &maximum, tupleType, &consumed)
            != 5
        || consumed == 0 || depth != 4 || maximum != 255 || qstrcmp(tupleType, "RGB_ALPHA") != 0 || width <= 0
        || height <= 0)
        return {};
    const qsizetype start = consumed + 1; // the header's last line ends in a newline
    if (data.size() - start < qsizetype(width) * height * 4)
        return {};
    const QImage rows(
        reinterpret_cast<const uchar *>(data.constData() + start), width, height, width * 4, QImage::Format_RGBA8888);
    return rows.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Lets the kernel drop the pages that hold nothing but these read-only
// bytes: a picture's file is read once, into the picture, and its pages
// would otherwise stay in the program's memory for the whole session (the
// launcher's and the splash's are 2 MB).  Touched again, they are read
// again from the file.
void releasePages(const char *bytes, qint64 size)
{
    const auto page = static_cast<quintptr>(::sysconf(_SC_PAGESIZE));
    const auto address = reinterpret_cast<quintptr>(bytes);
    const quintptr begin = (address + page - 1) & ~(page - 1);
    const quintptr end = (address + static_cast<quintptr>(size)) & ~(page - 1);
    // The whole pages inside the bytes, reached from the pointer itself.
    if (end > begin)
        ::madvise(const_cast<char *>(bytes) + (begin - address), end - begin, MADV_DONTNEED);
}

QImage readPicture(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    // Mapped where it can be (an uncompressed resource is just memory).
    QByteArray copy;
    const char *bytes = reinterpret_cast<const char *>(in.map(0, in.size()));
    if (!bytes) {
        copy = in.readAll();
        bytes = copy.constData();
    }
    const QByteArray data = QByteArray::fromRawData(bytes, in.size());
    const QImage picture = file.endsWith(QLatin1String(".ppm")) ? readPpm(data) : readPam(data);
    if (copy.isNull() && picture.constBits() != reinterpret_cast<const uchar *>(bytes))
        releasePages(bytes, in.size());
    return picture;
}

QByteArray pam(const QImage &picture)
{
    const QImage rows = picture.convertToFormat(QImage::Format_RGBA8888);
    QByteArray out = QStringLiteral("P7\nWIDTH %1\nHEIGHT %2\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n")
                         .arg(rows.width())
                         .arg(rows.height())
                         .toLatin1();
    for (int y = 0; y < rows.height(); ++y)
        out.append(reinterpret_cast<const char *>(rows.constScanLine(y)), rows.width() * 4);
    return out;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size()
        && file.flush();
}

} // namespace

const QList<PictureRecipe> &pictureRecipes()
{
    static const QList<PictureRecipe> recipes = makeRecipes();
    return recipes;
}

QImage builtPicture(const QString &name, const QString &root)
{
    const QString file = builtFile(name, root);
    QImage picture = file.isEmpty() ? QImage() : readPicture(file);
    // Covers both a missing file and one that cannot be parsed. The drawn image brings its own
    // texts, so the text file is not read then.
    if (picture.isNull())
        return drawn(name);
    for (const auto &[key, value] : builtTexts(name, root))
        picture.setText(key, value);
    return picture;
}

QString builtPictureText(const QString &name, const QString &key, const QString &root)
{
    // Tests only that the picture file exists. If it does, a key absent from the text file gives
    // an empty string and nothing is drawn.
    if (builtFile(name, root).isEmpty())
        return drawn(name).text(key);
    for (const auto &[k, value] : builtTexts(name, root))
        if (k == key)
            return value;
    return {};
}

bool writePictures(const QString &directory, QString *error)
{
    const QDir dir(directory);
    const auto fail = [error](const QString &file) {
        if (error)
            *error = file;
        return false;
    };
    if (!QDir().mkpath(dir.path()))
        return fail(dir.path());
    QByteArray list = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/"
        + kPictureResources.mid(2).chopped(1).toUtf8() + "\">\n";
    for (const PictureRecipe &recipe : pictureRecipes()) {
        const QImage picture = recipe.draw();
        const bool opaque = !picture.hasAlphaChannel();
        const QString name = pictureFileName(recipe.name, opaque);
        const bool written
            = opaque ? picture.save(dir.filePath(name), "PPM") : writeFile(dir.filePath(name), pam(picture));
        if (picture.isNull() || !written)
            return fail(dir.filePath(name));
        list += "  <file>" + name.toUtf8() + "</file>\n";
        QByteArray texts;
        for (const QString &key : picture.textKeys())
            texts += key.toUtf8() + '=' + picture.text(key).toUtf8() + '\n';
        if (texts.isEmpty())
            continue;
        const QString textName = textFileName(recipe.name);
        if (!writeFile(dir.filePath(textName), texts))
            return fail(dir.filePath(textName));
        list += "  <file>" + textName.toUtf8() + "</file>\n";
    }
    list += "</qresource>\n</RCC>\n";
    if (!writeFile(dir.filePath(QStringLiteral("pictures.qrc")), list))
        return fail(dir.filePath(QStringLiteral("pictures.qrc")));
    return true;
}

} // namespace mirulan::ui
