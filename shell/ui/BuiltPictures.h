#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

// The program's pictures (splash, launcher, icons) are drawn while the program
// is built (app/make_pictures.cpp) and carried in it as resources under
// kPictureResources, so that starting needs neither the drawing nor its fonts.
// A program built without them, such as a test, draws a picture when asked.
namespace mirulan::ui {

struct PictureRecipe {
    QString name; // e.g. "splash"
    std::function<QImage()> draw; // the drawing; the image's texts go with it
};

// Every picture that is built with the program.
const QList<PictureRecipe> &pictureRecipes();

// Where the program carries its built pictures.
inline const QString kPictureResources = QStringLiteral(":/pictures/");

// The picture called name with its texts: the one built into root (a path
// ending in "/"), or freshly drawn when root holds none; null for a name
// without a recipe.
QImage builtPicture(const QString &name, const QString &root = kPictureResources);

// One text of picture name (QImage::text), read without decoding the picture
// when root holds it.
QString builtPictureText(const QString &name, const QString &key, const QString &root = kPictureResources);

// Draws every picture into directory with the resource list "pictures.qrc"
// that compiles them in: opaque pictures as PPM, the others as PAM (netpbm
// formats, which read several times faster than PNG), and the texts of each,
// if any, in "<name>.txt", one "key=value" line each.  On failure names the
// file in error.
bool writePictures(const QString &directory, QString *error);

} // namespace mirulan::ui
