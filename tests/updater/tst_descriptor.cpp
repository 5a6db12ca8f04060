// Which descriptors are believed: the signature over the exact bytes, the
// product, the expiry, complete file entries with confined names; the
// version order; and the publisher's filling of a template.
#include "AppError.h"
#include "DescriptorPublishing.h"
#include "Gbk.h"
#include "UpdateDescriptor.h"
#include "UpdateFixture.h"
#include "UpdateSignature.h"
#include "VersionOrder.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace mirulan;
using namespace mirulan::update;
using namespace mirulan::test;

// Lets the enum be a column type of a data table; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(mirulan::update::DescriptorProblem)

class DescriptorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest runs each slot once per row of the slot with the same name plus _data, so the two
    // names must change together.
    void versionOrder_data();
    void versionOrder();
    void believedOnlyWhenEverythingHolds_data();
    void believedOnlyWhenEverythingHolds();
    void confinedNames_data();
    void confinedNames();
    void filledTemplateCarriesSizesAndHashes();
};

void DescriptorTest::versionOrder_data()
{
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("newer");
    QTest::newRow("4.4 over 4.3") << "4.4"
                                  << "4.3" << true;
    QTest::newRow("5.0 over 4.3") << "5.0"
                                  << "4.3" << true;
    QTest::newRow("same") << "4.3"
                          << "4.3" << false;
    QTest::newRow("older") << "4.2"
                           << "4.3" << false;
    QTest::newRow("empty") << ""
                           << "4.3" << false;
    // The 4.10 rows agree with comparing text, character by character: "4." is equal, then '1'
    // sorts before '9' and before '3'. Comparing the parts as numbers would make 10 the larger and
    // fail both rows.
    QTest::newRow("4.10 is not over 4.9") << "4.10"
                                          << "4.9" << false;
    QTest::newRow("4.10 is not over 4.3") << "4.10"
                                          << "4.3" << false;
    QTest::newRow("longer with a prefix") << "4.3.1"
                                          << "4.3" << true;
}

void DescriptorTest::versionOrder()
{
    QFETCH(QString, latest);
    QFETCH(QString, current);
    QTEST(isNewerVersion(latest, current), "newer");
}

// The variant is a keyword that the test below turns into one change to an otherwise good
// descriptor. A keyword misspelt here would change nothing, and the row would see None.
void DescriptorTest::believedOnlyWhenEverythingHolds_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<DescriptorProblem>("problem");
    QTest::newRow("signed") << "signed" << DescriptorProblem::None;
    QTest::newRow("unsigned") << "unsigned" << DescriptorProblem::Unsigned;
    QTest::newRow("signature of other bytes") << "tampered" << DescriptorProblem::BadSignature;
    QTest::newRow("signed by another key") << "other key" << DescriptorProblem::BadSignature;
    QTest::newRow("signature not base64") << "garbage signature" << DescriptorProblem::BadSignature;
    QTest::newRow("expired") << "expired" << DescriptorProblem::Expired;
    QTest::newRow("other product") << "other product" << DescriptorProblem::OtherProduct;
    QTest::newRow("published for another version") << "other version" << DescriptorProblem::OtherVersion;
    QTest::newRow("published for several, this one among them") << "several versions" << DescriptorProblem::None;
    QTest::newRow("signed before versions were named") << "no version named" << DescriptorProblem::None;
    QTest::newRow("a file without its hash") << "no hash" << DescriptorProblem::Malformed;
    QTest::newRow("no expiry") << "no expiry" << DescriptorProblem::Malformed;
    QTest::newRow("names differing in case only") << "case twins" << DescriptorProblem::Malformed;
    QTest::newRow("a name with ../") << "dotdot name" << DescriptorProblem::UnsafeName;
    QTest::newRow("an absolute ml") << "absolute ml" << DescriptorProblem::UnsafeDirectory;
    QTest::newRow("an escaping ml") << "escaping ml" << DescriptorProblem::UnsafeDirectory;
}

// Each row starts from a valid descriptor and spoils one thing. Changes made before sign() carry a
// good signature, so the check has to refuse them for their content; changes made after it spoil
// the signature itself.
void DescriptorTest::believedOnlyWhenEverythingHolds()
{
    QFETCH(QString, variant);
    UpdateFixture f;
    // A fixed day is used for both publishing and checking, so the result does not depend on the
    // clock. Since expires equals today in the good rows, they also show that a descriptor still
    // holds on its last day, while the expired row ends one day earlier.
    const QDate today(2026, 12, 21);
    QList<PublishedFile> files{{QStringLiteral("Mirulan汉语电子字典"), "new program", QString()},
        {QStringLiteral("帮助.htm"), "page", QStringLiteral("fulu")}};
    QDate expires = today;
    QString product = QStringLiteral("Mirulan汉语电子字典");
    if (variant == QLatin1String("expired"))
        expires = today.addDays(-1);
    if (variant == QLatin1String("other product"))
        product = QStringLiteral("别的字典");
    QString forVersion = QStringLiteral("4.3");
    if (variant == QLatin1String("other version"))
        forVersion = QStringLiteral("4.2");
    QByteArray text = f.descriptorText(QStringLiteral("4.4"), files, expires, product, forVersion);
    // Variants that a publisher's mistake or an attacker's hand could make, signed all the same.
    if (variant == QLatin1String("no hash"))
        text = gbk::encode(gbk::decode(text).remove(QRegularExpression(QStringLiteral("sha256=[0-9a-f]+\r\n"))));
    // The wanted 4.3 stands second and after a space, so the row passes only if the whole list is
    // read and the blank is dropped.
    if (variant == QLatin1String("several versions"))
        text.replace("for version=4.3", "for version=4.1, 4.3");
    if (variant == QLatin1String("no version named"))
        text.replace("for version=4.3\r\n", "");
    if (variant == QLatin1String("no expiry"))
        text.replace(QByteArray("expires="), QByteArray("valid="));
    // The added section differs from the first file's in the case of one letter. It has a size and
    // a hash of 64 hex digits, so that the clash of names, not a missing value, is what makes it
    // malformed.
    if (variant == QLatin1String("case twins"))
        text += gbk::encode(QStringLiteral("\r\n[mirulan汉语电子字典]\r\nsize=1\r\nsha256=")) + QByteArray(64, 'a')
            + "\r\n";
    // The text is GBK bytes, so the pattern is encoded the same way; as UTF-8 it would match
    // nothing and leave the descriptor valid.
    if (variant == QLatin1String("dotdot name"))
        text.replace(gbk::encode(QStringLiteral("[帮助.htm]")), "[../帮助.htm]");
    if (variant == QLatin1String("absolute ml"))
        text.replace("ml=fulu", "ml=/etc");
    // From fulu, the first ".." leads to the program directory and the second to its parent, which
    // is outside.
    if (variant == QLatin1String("escaping ml"))
        text.replace("ml=fulu", "ml=fulu/../..");
    QByteArray signature = f.sign(text);
    if (variant == QLatin1String("unsigned"))
        signature.clear();
    // This must follow sign(): the signature still belongs to the text offering 4.4.
    if (variant == QLatin1String("tampered"))
        text.replace("latest version=4.4", "latest version=4.5");
    if (variant == QLatin1String("other key"))
        signature = signDetached(text, makeKeyPair().seed);
    if (variant == QLatin1String("garbage signature"))
        signature = "not a signature";

    const DescriptorCheck check = checkDescriptor(
        text, signature, f.publicKey, QStringLiteral("Mirulan汉语电子字典"), today, QStringLiteral("4.3"));
    QTEST(check.problem, "problem");
    // A refused descriptor must hand over no files, so that a caller who overlooks the problem has
    // nothing to install.
    if (check.problem != DescriptorProblem::None) {
        QVERIFY(check.descriptor.files.isEmpty());
        return;
    }
    QCOMPARE(check.descriptor.latestVersion, QStringLiteral("4.4"));
    QCOMPARE(check.descriptor.files.size(), 2);
    QCOMPARE(check.descriptor.files[1].name, QStringLiteral("帮助.htm"));
    QCOMPARE(check.descriptor.files[1].ml, QStringLiteral("fulu"));
    // The size and hash were never typed into the fixture's text; they come from the four bytes of
    // "page", so this checks filling and parsing together.
    QCOMPARE(check.descriptor.files[1].size, 4);
    QCOMPARE(check.descriptor.files[1].sha256, QCryptographicHash::hash("page", QCryptographicHash::Sha256));
}

// The two rules differ on two rows. An empty text is no file name but a valid directory, meaning
// no subdirectory, while "fulu/pages" is a valid directory but no plain name.
void DescriptorTest::confinedNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plainName");
    QTest::addColumn<bool>("confinedDirectory");
    QTest::newRow("plain") << "data.db" << true << true;
    QTest::newRow("chinese") << "Mirulan汉语电子字典" << true << true;
    QTest::newRow("empty") << "" << false << true;
    QTest::newRow("dot") << "." << false << false;
    QTest::newRow("dot dot") << ".." << false << false;
    QTest::newRow("nested") << "fulu/pages" << false << true;
    QTest::newRow("climbing") << "fulu/../../etc" << false << false;
    QTest::newRow("absolute") << "/etc" << false << false;
    QTest::newRow("backslash") << "..\\x" << false << false;
    QTest::newRow("drive") << "C:x" << false << false;
    QTest::newRow("double slash") << "fulu//x" << false << false;
    QTest::newRow("trailing slash") << "fulu/" << false << false;
    // Joined from pieces because a plain C string literal would end at the NUL and test just "a".
    QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false << false;
    QTest::newRow("line break") << "a\r\nHost: x" << false << false;
    QTest::newRow("not GBK") << "a😀" << false << false;
}

void DescriptorTest::confinedNames()
{
    QFETCH(QString, text);
    QTEST(isPlainFileName(text), "plainName");
    QTEST(isConfinedDirectory(text), "confinedDirectory");
}

// The template holds an outdated expiry and size, which must be replaced, not doubled. The comment
// line, datetime and ml have to survive as they are.
void DescriptorTest::filledTemplateCarriesSizesAndHashes()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("a.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("12345");
    // Closing flushes the five bytes, which fillDescriptor then reads through the path; unflushed,
    // the size could come out as 0.
    file.close();
    const QByteArray templ = "; release notes stay\r\n[Version]\r\nlatest version=4.4\r\nexpires=2000-01-01\r\n\r\n"
                             "[a.bin]\r\ndatetime=today\r\nsize=1\r\nml=\r\n";
    const QByteArray filled
        = fillDescriptor(templ, QStringLiteral("P"), QDate(2027, 1, 2), QStringLiteral("4.3"), dir.path());
    // The whole text is compared, so line order and CR LF count too. In [a.bin] the old size=1
    // ahead of ml is gone, and size=5 and the hash follow ml.
    QCOMPARE(filled,
        QByteArray("; release notes stay\r\n[Version]\r\nlatest version=4.4\r\nproduct=P\r\nexpires=2027-01-02\r\n"
                   "for version=4.3\r\n\r\n"
                   "[a.bin]\r\ndatetime=today\r\nml=\r\nsize=5\r\nsha256="
            + QCryptographicHash::hash("12345", QCryptographicHash::Sha256).toHex() + "\r\n"));
    QVERIFY_THROWS_EXCEPTION(AppError,
        fillDescriptor(
            templ + "[missing.bin]\r\n", QStringLiteral("P"), QDate(2027, 1, 2), QStringLiteral("4.3"), dir.path()));
    // Names the updater would refuse, even with a file of that name at hand.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    // The file really exists, so the exception cannot be put down to a missing file as with
    // missing.bin above.
    QFile nested(dir.filePath(QStringLiteral("sub/b.bin")));
    QVERIFY(nested.open(QIODevice::WriteOnly));
    nested.close();
    for (const QByteArray &name : {QByteArray("sub/b.bin"), QByteArray("..")})
        QVERIFY_THROWS_EXCEPTION(AppError,
            fillDescriptor(templ + "[" + name + "]\r\n", QStringLiteral("P"), QDate(2027, 1, 2), QStringLiteral("4.3"),
                dir.path()));
}

// A core application without a GUI is enough, so the test needs no display.
QTEST_GUILESS_MAIN(DescriptorTest)
#include "tst_descriptor.moc"
