#include "BuiltPictures.h"

#include "LauncherArtwork.h"
#include "LauncherIcons.h"
#include "LauncherMenu.h"
#include "Splash.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <utility>

namespace mirulan::ui {

namespace {

QList<PictureRecipe> makeRecipes()
{
    QList<PictureRecipe> recipes{
        {QStringLiteral("splash"), [] { return Tabout::drawPicture(); }},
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
    return name + (opaque ? QStringLiteral(".ppm") : QStringLiteral(".png"));
}

QString textFileName(const QString &name)
{
    return name + QStringLiteral(".txt");
}

// The file of the picture built into root; empty when there is none.
QString builtFile(const QString &name, const QString &root)
{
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
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            texts.append({QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1))});
    }
    return texts;
}

// A binary PPM as written here ("P6", width, height, 255, then RGB rows),
// read straight from memory: several times faster than through
// QImageReader, whose first use also scans the image format plugins.
// Null for anything else.
QImage readPpm(const QByteArray &data)
{
    int width = 0, height = 0, maximum = 0, consumed = 0;
    if (std::sscanf(data.constData(), "P6 %d %d %d%n", &width, &height, &maximum, &consumed) != 3 || maximum != 255
        || width <= 0 || height <= 0)
        return {};
    const qsizetype start = consumed + 1; // one white-space character ends the header
    if (data.size() - start < qsizetype(width) * height * 3)
        return {};
    const QImage rows(reinterpret_cast<const uchar *>(data.constData() + start), width, height, width * 3,
                      QImage::Format_RGB888);
    return rows.convertToFormat(QImage::Format_RGB32);
}

QImage readPicture(const QString &file)
{
    if (file.endsWith(QLatin1String(".ppm"))) {
        QFile in(file);
        if (in.open(QIODevice::ReadOnly))
            if (QImage picture = readPpm(in.readAll()); !picture.isNull())
                return picture;
    }
    return QImage(file);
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
    if (file.isEmpty())
        return drawn(name);
    QImage picture = readPicture(file);
    for (const auto &[key, value] : builtTexts(name, root))
        picture.setText(key, value);
    return picture;
}

QString builtPictureText(const QString &name, const QString &key, const QString &root)
{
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
        if (picture.isNull() || !picture.save(dir.filePath(name), opaque ? "PPM" : "PNG"))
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
