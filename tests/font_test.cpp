// The form's font: the application must find Tahoma, through fontconfig or in the file Debian
// keeps it in, or the window is drawn in a stand-in with other text widths than it was laid out
// for.

#include "FormFont.h"
#include "TApplication.h"

#include <QFont>
#include <QFontInfo>
#include <QTest>

class FontTest : public QObject {
    Q_OBJECT

  private slots:
    // Fails when neither route gives the face, for example when the package that ships it moves
    // the file.
    void applicationDrawsInTahoma() {
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Tahoma"));
    }

    void findsAFamilyByEitherRoute_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("available");
        // fonts-dejavu-core is installed with the build tools, and fontconfig knows it.
        QTest::newRow("known to fontconfig, no file") << "DejaVu Sans"
                                                      << "/nonexistent/DejaVuSans.ttf" << true;
        QTest::newRow("neither") << "No Such Family 7a1"
                                 << "/nonexistent/face.ttf" << false;
        QTest::newRow("a file of another family") << "No Such Family 7a1"
                                                  << "/usr/share/wine/fonts/tahoma.ttf" << false;
    }
    void findsAFamilyByEitherRoute() {
        QFETCH(QString, family);
        QFETCH(QString, file);
        QFETCH(bool, available);
        QCOMPARE(shell::MakeFontAvailable(family, file), available);
        QCOMPARE(QFontInfo(QFont(family)).family() == family, available);
    }
};

int main(int argc, char *argv[]) {
    TApplication app(argc, argv);
    FontTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "font_test.moc"
