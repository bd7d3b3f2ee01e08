// The window on a screen scaled by 2 (QT_SCALE_FACTOR=2): drawn with twice the pixels, the
// controls in their places, and the frame moved onto the screen where the designed place would
// put part of it off. Runs once on each screen of the offscreen platform that CMake gives it.
#include "TApplication.h"
#include "TErrorBox.h"
#include "TStringGrid.h"
#include "UnitMain.h"
#include "WindowTestSupport.h"

#include <QScreen>
#include <QWindow>
#include <QtTest/QTest>

#include <memory>

class ScaledWindowTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TForm1> form;

  private slots:
    void init() {
        form = std::make_unique<TForm1>();
        form->ShowAtDesignedPlace();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    void drawnWithTwiceThePixels() {
        QCOMPARE(form->devicePixelRatioF(), 2.0);
        QCOMPARE(form->windowHandle()->devicePixelRatio(), 2.0);
        const QPixmap picture = form->grab();
        QCOMPARE(picture.devicePixelRatio(), 2.0);
        QCOMPARE(picture.size(), form->size() * 2);
        QCOMPARE(form->font().pixelSize(), 11);
    }

    void frameIsPlacedOnTheScreen() {
        // The screens the test is run on, in device-independent pixels (half the physical).
        struct Screen {
            const char *name;
            QRect area;
            QPoint frame;
        };
        const Screen screens[] = {
            {"desktop, 1920x1080", QRect(0, 0, 960, 540), QPoint(491, 188)},
            {"roomy, 2560x1600", QRect(0, 0, 1280, 800), QPoint(603, 188)},
            {"cramped, 1600x1000", QRect(0, 0, 800, 500), QPoint(331, 151)},
            // Smaller than the window both ways: at the top left corner.
            {"small, 800x600", QRect(0, 0, 400, 300), QPoint(0, 0)},
            // Far from the origin, as a second monitor is.
            {"offset, 1920x1200 at 2000,1000", QRect(2000, 1000, 960, 600), QPoint(2000, 1000)},
        };
        const QRect area = form->screen()->availableGeometry();
        const auto screen = std::find_if(std::begin(screens), std::end(screens),
                                         [&](const Screen &s) { return s.area == area; });
        QVERIFY2(screen != std::end(screens),
                 qPrintable(QStringLiteral("no expectation for a screen of %1,%2 %3x%4")
                                .arg(area.x())
                                .arg(area.y())
                                .arg(area.width())
                                .arg(area.height())));
        qInfo("screen: %s", screen->name);
        QTRY_COMPARE(form->frameGeometry().size(), QSize(469, 349));
        QCOMPARE(form->frameGeometry().topLeft(), screen->frame);
        if (area.width() >= 469 && area.height() >= 349)
            QVERIFY(area.contains(form->frameGeometry()));
    }

    void controlsKeepTheirPlaces_data() { AddDesignedControlRows(); }
    void controlsKeepTheirPlaces() { DesignedControlInPlace(form.get()); }

    void errorBoxIsSharpAndOnTheScreen() {
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        BoxWatcher watcher;
        QTest::mouseClick(ButtonOf(form.get(), "Button5"), Qt::LeftButton);
        QCOMPARE(watcher.Seen().size(), std::size_t{1});
        const SeenBox &box = watcher.Seen().front();
        QVERIFY(IsStopIcon(box.icon));
        QVERIFY(!box.iconSize.isEmpty());
        QCOMPARE(box.icon.size(), box.iconSize * 2);
        QCOMPARE(box.shown, QStringLiteral("'' is not a valid integer value."));
        QVERIFY(box.available.contains(box.frame));
    }
};

SIGNROW_WINDOW_TEST_MAIN(ScaledWindowTest)

#include "scaled_window_test.moc"
