// Draws the program's pictures (splash, launcher, icons) into a directory,
// with the resource list that compiles them into the program.
// Usage: mirulan-picturemaker <directory>
#include "BuiltPictures.h"
#include "Fonts.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: mirulan-picturemaker <directory>\n", stderr);
        return 2;
    }
    mirulan::ui::installFontSubstitutions();
    QString failed;
    if (!mirulan::ui::writePictures(QString::fromLocal8Bit(argv[1]), &failed)) {
        std::fprintf(stderr, "mirulan-picturemaker: cannot write %s\n", qPrintable(failed));
        return 1;
    }
    return 0;
}
