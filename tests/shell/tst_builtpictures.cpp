/*
 * Checks the pictures that writePictures() puts into a directory against the ones builtPicture()
 * draws itself. The set-up writes the files once into a temporary directory, and the later tests
 * read them through m_root. Passing a directory that does not exist makes builtPicture() draw, so
 * one call gives both sides of a comparison. Further tests feed it damaged files, ask for names
 * that have no picture, and compare the text stored with the launcher picture and the resource
 * list with what they should describe.
 */
#include "BuiltPictures.h"
#include "Fonts.h"
#include "LauncherArtwork.h"
#include "LauncherLayout.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using namespace mirulan;
using namespace mirulan::ui;

namespace {

// The share of pixels whose colour differs by more than rounding between two
// pictures of one size.  A glyph comes out a shade different once it is in
// the glyph cache, so a few pixels of text may differ between two drawings.
double differingShare(const QImage &a, const QImage &b)
{
    // Both pictures are brought to one format, so an opaque file without alpha and a drawing
    // compare channel by channel. The loops take their bounds from the first picture, so callers
    // compare the sizes before this.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qsizetype differing = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            // A channel difference of 1 counts as rounding; from 2 on the pixel counts as
            // differing, unless it is fully transparent in both pictures.
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            const int largest = std::max({qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)),
                qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))});
            // Colours under full transparency are not seen.
            if (largest > 1 && (qAlpha(p) > 0 || qAlpha(q) > 0))
                ++differing;
        }
    // The callers demand less than 0.01. In a 16 by 16 icon that allows 2 pixels of 256 (0.0078)
    // but not 3 (0.0117); in the 500 by 375 splash it allows 1874 of 187500.
    return double(differing) / (x.width() * x.height());
}

} // namespace

class TestBuiltPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The substitutions come before any picture is made, so that the files written here and
        // the pictures drawn later use the same fonts.
        installFontSubstitutions();
        QVERIFY(m_built.isValid());
        QString failed;
        QVERIFY2(writePictures(m_built.path(), &failed), qPrintable(failed));
        // The slash is added here because file names are appended to m_root directly.
        m_root = m_built.path() + QLatin1Char('/');
    }

    void recipesHaveDistinctNames()
    {
        QSet<QString> names;
        for (const PictureRecipe &recipe : pictureRecipes())
            names.insert(recipe.name);
        // The set drops repeated names, so its size equals the number of recipes only if no two
        // share a name.
        QCOMPARE(names.size(), pictureRecipes().size());
    }

    void picture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // Also decides the file type the picture is expected in: .ppm for an opaque picture, .pam
        // for one with transparency.
        QTest::addColumn<bool>("opaque");
        QTest::newRow("splash") << "splash" << QSize(500, 375) << true;
        QTest::newRow("launcher") << "launcher" << QSize(800, 600) << true;
        QTest::newRow("smallest icon") << "icon-16" << QSize(16, 16) << false;
        QTest::newRow("largest icon") << "icon-64" << QSize(64, 64) << false;
        QTest::newRow("submenu 查询") << "menu-N3" << QSize(16, 16) << false;
        QTest::newRow("drawn glyph item 查字") << "menu-N4" << QSize(16, 16) << false;
        QTest::newRow("drawn shape item 退出") << "menu-N2" << QSize(16, 16) << false;
    }

    // What the program carries is what the drawing gives.
    void picture()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(bool, opaque);
        // With no file to read there, this picture has to come from the drawing code.
        const QImage drawn = builtPicture(name, QStringLiteral("/no/such/pictures/"));
        QCOMPARE(drawn.size(), size);
        QCOMPARE(!drawn.hasAlphaChannel(), opaque);
        // Without this check a missing file would go unnoticed: builtPicture() would draw instead,
        // and the comparison below would set a drawing against a drawing.
        QVERIFY(QFile::exists(m_root + name + (opaque ? ".ppm" : ".pam")));
        const QImage built = builtPicture(name, m_root);
        QCOMPARE(built.size(), size);
        const double differing = differingShare(built, drawn);
        QVERIFY2(differing < 0.01, qPrintable(QString::number(differing)));
    }

    void namesWithoutAPicture_data()
    {
        QTest::addColumn<QString>("name");
        // The name has the form of the other menu pictures, yet has to give a null picture.
        QTest::newRow("separator") << "menu-N1";
        QTest::newRow("unknown") << "wallpaper";
        QTest::newRow("empty") << "";
    }

    void namesWithoutAPicture()
    {
        QFETCH(QString, name);
        QVERIFY(builtPicture(name, m_root).isNull());
        // The drawing path must refuse the name as well, not only the lookup among the built
        // files.
        QVERIFY(builtPicture(name, QStringLiteral("/no/such/pictures/")).isNull());
    }

    // A damaged built file is not shown: the picture is drawn instead.
    void damagedFileIsDrawnInstead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QSize>("size");
        // The header promises 500 * 375 * 3 = 562500 bytes of pixels, but only three follow.
        QTest::newRow("rows missing") << "splash"
                                      << "splash.ppm" << QByteArray("P6\n500 375\n255\nabc") << QSize(500, 375);
        QTest::newRow("not a PPM") << "splash"
                                   << "splash.ppm" << QByteArray("GIF89a") << QSize(500, 375);
        QTest::newRow("header only") << "splash"
                                     << "splash.ppm" << QByteArray("P6 500") << QSize(500, 375);
        // The pixel data is complete, 16 * 16 * 4 = 1024 bytes, so the tuple type is the only
        // thing that can get this file refused.
        QTest::newRow("other tuple type")
            << "icon-16"
            << "icon-16.pam"
            << QByteArray("P7\nWIDTH 16\nHEIGHT 16\nDEPTH 4\nMAXVAL 255\nTUPLTYPE CMYK\nENDHDR\n")
                + QByteArray(16 * 16 * 4, '\xff')
            << QSize(16, 16);
        // The fields are all acceptable, but the ENDHDR line that ends a PAM header is absent.
        QTest::newRow("no header end") << "icon-16"
                                       << "icon-16.pam"
                                       << QByteArray(
                                              "P7\nWIDTH 16\nHEIGHT 16\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\n")
                                       << QSize(16, 16);
    }

    void damagedFileIsDrawnInstead()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QSize, size);
        // Holds nothing but the damaged file, so no intact picture can be picked up in its place.
        QTemporaryDir damaged;
        QFile out(damaged.filePath(file));
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(content) == content.size());
        // Closed before the picture is asked for, so that the content is on disk and not in the
        // write buffer.
        out.close();
        const QImage picture = builtPicture(name, damaged.path() + QLatin1Char('/'));
        QCOMPARE(picture.size(), size);
        // The size alone would also fit a blank picture, so the content is compared with a fresh
        // drawing too.
        QVERIFY(differingShare(picture, builtPicture(name, QStringLiteral("/no/such/pictures/"))) < 0.01);
    }

    // The web address's hot area comes with the picture, built or drawn, and
    // covers the painted address exactly.
    void webAddressWidthTravelsWithThePicture()
    {
        // The width is measured here independently, with the same font settings as the painted
        // address; a change to the font, the text or the 2 extra pixels has to be made here too.
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(15);
        font.setUnderline(true);
        const QString painted = QString::number(
            QFontMetrics(font).horizontalAdvance(QStringLiteral("http://www.example.org/mirulan/")) + 2);
        QCOMPARE(builtPictureText(QStringLiteral("launcher"), QStringLiteral("web-address-width"), m_root), painted);
        QCOMPARE(builtPicture(QStringLiteral("launcher"), m_root).text(QStringLiteral("web-address-width")), painted);
        QCOMPARE(builtPictureText(QStringLiteral("launcher"), QStringLiteral("web-address-width"),
                     QStringLiteral("/no/such/pictures/")),
            painted);
        QCOMPARE(builtPictureText(QStringLiteral("launcher"), QStringLiteral("no such key"), m_root), QString());
        // The position and height come from the layout constants, while the width is the measured
        // one.
        const QRect area = webAddressArea();
        QCOMPARE(area.topLeft(), launcher::layout::kWebAddress.topLeft());
        QCOMPARE(area.height(), launcher::layout::kWebAddress.height());
        QCOMPARE(QString::number(area.width()), painted);
    }

    void resourceListNamesEveryFile()
    {
        QFile list(m_root + QStringLiteral("pictures.qrc"));
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QByteArray text = list.readAll();
        QVERIFY(text.contains("<qresource prefix=\"/pictures\">"));
        const QStringList files = QDir(m_root).entryList(QDir::Files);
        for (const QString &file : files)
            if (file != QLatin1String("pictures.qrc"))
                QVERIFY2(text.contains("<file>" + file.toUtf8() + "</file>"), qPrintable(file));
        // The loop above shows that no file is left out; the count shows that nothing else is
        // listed. One is subtracted because the list does not name itself.
        QCOMPARE(text.count("<file>"), files.size() - 1);
    }

private:
    // Removes the directory when the test object is destroyed, so the built files last for all the
    // tests.
    QTemporaryDir m_built;
    QString m_root;
};

QTEST_MAIN(TestBuiltPictures)
#include "tst_builtpictures.moc"
