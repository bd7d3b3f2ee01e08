// The application icon, MAINICON: one 32x32 picture, built at start-up from raw pixels in the
// resources without decoding an image file, the same picture as the installed desktop icon, and
// the one the main window shows.
#include "TApplication.h"
#include "UnitMain.h"
#include "WindowTestSupport.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtTest/QTest>

namespace {

QImage IconImage(const QIcon &icon) {
    return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class IconTest : public QObject {
    Q_OBJECT

  private slots:
    // First, before any test here decodes an image: showing the window loads no image plugin.
    void startsWithoutImagePlugins() {
        TForm1 form;
        form.ShowAtDesignedPlace();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            QSKIP("no /proc/self/maps to list the loaded libraries");
        const QByteArray loaded = maps.readAll();
        QVERIFY2(!loaded.contains("/imageformats/"), "an image plugin was loaded at start-up");
    }

    void isOne32x32Picture() {
        const QIcon icon = QApplication::windowIcon();
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
        const QImage image = IconImage(icon);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(32, 32));
        QCOMPARE(image.pixel(0, 0), qRgba(0, 0, 0, 0));        // transparent corner
        QCOMPARE(image.pixel(4, 8), qRgb(0x2e, 0x8b, 0x3d));   // the first positive bar
        QCOMPARE(image.pixel(28, 24), qRgb(0xc0, 0x39, 0x2b)); // the last negative bar
    }

    // The raw pixels are made from the PNG that is installed as the desktop icon; they must not
    // drift apart. Compared premultiplied, as the icon holds them.
    void matchesInstalledPicture() {
        const QImage png(QStringLiteral(MAINICON_PNG));
        QVERIFY(!png.isNull());
        const QImage icon = QApplication::windowIcon().pixmap(QSize(32, 32)).toImage();
        QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 png.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    // So is the icon in the Windows program's resources, MAINICON.ico.
    void windowsIconMatchesInstalledPicture() {
        const QImage ico(QStringLiteral(MAINICON_ICO));
        QVERIFY2(!ico.isNull(), "MAINICON.ico cannot be read");
        QCOMPARE(ico.size(), QSize(32, 32));
        QCOMPARE(ico.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 QImage(QStringLiteral(MAINICON_PNG))
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void mainWindowShowsIt() {
        TForm1 form;
        QCOMPARE(IconImage(form.windowIcon()), IconImage(QApplication::windowIcon()));
    }
};

SIGNROW_WINDOW_TEST_MAIN(IconTest)

#include "icon_test.moc"
