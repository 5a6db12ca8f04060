// Qt's own texts and formats in a Chinese program, whatever the desktop's
// language (the tests run under an English or C locale).
#include "ChineseTranslations.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace mirulan;

// The test slots rely on the setup done once in initTestCase() and install nothing themselves.
class TestChineseTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // English is set first so that the Chinese results must come from installChineseTranslations()
    // and not from the desktop. In the other order, setDefault() would put the English formats
    // back.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        installChineseTranslations();
    }

    void messageBoxButtonsAreChinese()
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("提示"), QStringLiteral("文字"),
            QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        // Only the first character is compared, after removing the mnemonic mark, so a text such
        // as 是(&Y) passes while &Yes fails.
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')).left(1), QStringLiteral("是"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')).left(1), QStringLiteral("否"));
    }

    void fontDialogIsChinese()
    {
        QFontDialog dialog;
        // A native dialog would have no Qt labels or group boxes for findChildren() to collect.
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        QStringList texts;
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            texts << label->text().remove(QLatin1Char('&'));
        for (const QGroupBox *box : dialog.findChildren<QGroupBox *>())
            texts << box->title().remove(QLatin1Char('&'));
        const QString shown = texts.join(QLatin1Char(' '));
        // English texts are matched whole with the mnemonic mark removed. The Chinese ones below
        // are matched by their start, so a shortcut letter may follow. On failure, all collected
        // texts are printed.
        for (const char *english : {"Font", "Font style", "Size", "Sample", "Effects"})
            QVERIFY2(!texts.contains(QLatin1String(english)), qPrintable(shown));
        for (const char *chinese : {"字体", "大小", "示例"})
            QVERIFY2(std::any_of(texts.begin(), texts.end(),
                         [&](const QString &t) { return t.startsWith(QString::fromUtf8(chinese)); }),
                qPrintable(shown));
        const auto *buttons = dialog.findChild<QDialogButtonBox *>();
        // Stops the test before the pointer is used if the dialog has no button box.
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    }

    void datesAndNumbersAreWrittenTheChineseWay()
    {
        // A default-constructed QLocale takes the program's default, so this shows that the
        // English one from initTestCase() was replaced.
        QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
        QCOMPARE(QLocale().toString(QDate(2027, 1, 2), QLocale::ShortFormat), QStringLiteral("2027/1/2"));
        // Only the start is compared, as the long format may add more after the day, such as the
        // weekday.
        QVERIFY2(QLocale().toString(QDate(2027, 1, 2), QLocale::LongFormat).startsWith(QStringLiteral("2027年1月2日")),
            qPrintable(QLocale().toString(QDate(2027, 1, 2), QLocale::LongFormat)));
    }
};

// Message boxes and font dialogs are widgets, which need a QApplication to exist first.
QTEST_MAIN(TestChineseTranslations)
#include "tst_chinesetranslations.moc"
