// Draws the program's icon into a PNG file for the desktop entry.
// Usage: mirulan-iconmaker <file.png> [size]
#include "Fonts.h"
#include "LauncherIcons.h"

#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: mirulan-iconmaker <file.png> [size]\n", stderr);
        return 2;
    }
    const int size = argc > 2 ? QByteArray(argv[2]).toInt() : 256;
    mirulan::ui::installFontSubstitutions();
    if (size <= 0 || !mirulan::ui::applicationIconImage(size).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "mirulan-iconmaker: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
