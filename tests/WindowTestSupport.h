#pragma once

// Small helpers shared by the window tests: finding controls, reading the error box while it
// is up, and the arrangement computed independently of the program.

#include "TApplication.h"
#include "TErrorBox.h"
#include "TStringGrid.h"
#include "UnitMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

inline TStringGrid *GridOf(QWidget *form, const char *name) {
    return form->findChild<TStringGrid *>(QLatin1String(name));
}

inline QPushButton *ButtonOf(QWidget *form, const char *name) {
    return form->findChild<QPushButton *>(QLatin1String(name));
}

// The texts of columns 0..n-1, shown or not; by default the shown columns.
inline QStringList CellsOf(const TStringGrid *grid, int n = -1) {
    if (n < 0)
        n = grid->ColCount();
    QStringList cells;
    for (int c = 0; c < n; ++c)
        cells << grid->cellText(c);
    return cells;
}

// The window's controls as its form description places them, in tab order, relative to the
// client area, with their captions.
struct DesignedControl {
    const char *name;
    QRect geometry;
    const char *caption;
};
inline constexpr DesignedControl DesignedControls[] = {
    {"Input", QRect(8, 8, 320, 49), ""},         {"Button1", QRect(8, 72, 33, 25), "+"},
    {"Button2", QRect(47, 72, 32, 25), "-"},     {"Button3", QRect(96, 72, 75, 25), "random"},
    {"Button4", QRect(8, 112, 75, 25), "выход"}, {"Button5", QRect(192, 72, 75, 25), "выполнить"},
    {"Output", QRect(8, 144, 320, 57), ""},
};

// The control of the current data row, checked to stand where the form description puts it:
// places are relative to the client area, the top left of the window's scrolled page. Null, with
// the test failed, where it does not.
inline QWidget *DesignedControlInPlace(QWidget *form) {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto *control = form->findChild<QWidget *>(name);
    [&] {
        QVERIFY(control);
        QCOMPARE(control->mapTo(form, QPoint(0, 0)), geometry.topLeft());
        QCOMPARE(control->size(), geometry.size());
    }();
    return QTest::currentTestFailed() ? nullptr : control;
}

// One data row per control of the table above: name, geometry and caption.
inline void AddDesignedControlRows() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    for (const DesignedControl &control : DesignedControls)
        QTest::newRow(control.name) << QString::fromUtf8(control.name) << control.geometry
                                    << QString::fromUtf8(control.caption);
}

// What the error box showed.
struct SeenBox {
    QString title;
    QString shown;  // the text the box displays, each line break read as "\n"
    QString copied; // what selecting all of it and copying put on the clipboard
    QImage icon;
    QSize iconSize; // in device-independent pixels
    int buttonCount = 0;
    bool okButton = false;
    bool okHasFocus = false;
    Qt::WindowModality modality = Qt::NonModal;
    Qt::WindowFlags flags;
    bool fixedSize = false;
    QRect frame;     // the box on the screen, frame included
    QRect available; // the screen's available area
    bool scrolls = false;
    QSize textSize; // of the text view
    int lineCount = 0;
};

// Whether a picture is the stop icon: a red disc, whatever its shading and the mark on it.
inline bool IsStopIcon(const QImage &icon) {
    int opaque = 0;
    int red = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QColor c = icon.pixelColor(x, y);
            if (c.alpha() < 128)
                continue;
            ++opaque;
            if (c.red() > 140 && c.green() < 110 && c.blue() < 110)
                ++red;
        }
    }
    return opaque > 0 && red * 2 > opaque;
}

// Watches for the error box from a repeating 0 ms timer, which runs inside the box's own event
// loop: records what it shows, selects and copies its text as a user would, and dismisses it,
// by default with a click on OK. Start it before the action that raises the box.
class BoxWatcher {
  public:
    using Dismiss = std::function<void(TErrorBox *)>;

    explicit BoxWatcher(Dismiss dismiss = ClickOk) : m_dismiss(std::move(dismiss)) {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<TErrorBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            m_seen.push_back(Read(box));
            m_dismiss(box);
        });
        m_timer.start();
    }

    const std::vector<SeenBox> &Seen() const { return m_seen; }

    static QPushButton *OkOf(TErrorBox *box) {
        auto *buttons = box->findChild<QDialogButtonBox *>();
        return buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
    }
    static void ClickOk(TErrorBox *box) {
        if (QPushButton *ok = OkOf(box))
            ok->click();
        else
            box->close();
    }

  private:
    static SeenBox Read(TErrorBox *box) {
        SeenBox seen;
        seen.title = box->windowTitle();
        if (auto *view = box->findChild<QPlainTextEdit *>()) {
            seen.shown = view->document()->toRawText();
            seen.shown.replace(QChar::ParagraphSeparator, u'\n');
            QGuiApplication::clipboard()->clear();
            QTest::keySequence(view, QKeySequence::SelectAll);
            QTest::keySequence(view, QKeySequence::Copy);
            seen.copied = QGuiApplication::clipboard()->text();
            seen.scrolls = view->verticalScrollBar()->maximum() > 0;
            seen.textSize = view->size();
            seen.lineCount = view->document()->lineCount();
        }
        if (auto *icon = box->findChild<QLabel *>(QStringLiteral("icon"))) {
            seen.icon = icon->pixmap().toImage();
            seen.iconSize = icon->pixmap().deviceIndependentSize().toSize();
        }
        seen.buttonCount = static_cast<int>(box->findChildren<QAbstractButton *>().size());
        seen.okButton = OkOf(box) != nullptr;
        seen.okHasFocus = seen.okButton && box->focusWidget() == OkOf(box);
        seen.modality = box->windowModality();
        seen.flags = box->windowFlags();
        seen.fixedSize = box->minimumSize() == box->maximumSize();
        seen.frame = box->frameGeometry();
        seen.available = box->screen()->availableGeometry();
        return seen;
    }

    Dismiss m_dismiss;
    QTimer m_timer;
    std::vector<SeenBox> m_seen;
};

// The arrangement as the user expects it, written without the program's own code: each text
// read as a plain decimal integer (the tests feed only such texts here), positives, then zeros,
// then negatives, each group in its first order.
inline QStringList ExpectedArrangement(const QStringList &texts) {
    std::vector<long long> values;
    for (const QString &t : texts)
        values.push_back(t.trimmed().toLongLong());
    std::stable_sort(values.begin(), values.end(), [](long long a, long long b) {
        auto rank = [](long long v) { return v > 0 ? 0 : v == 0 ? 1 : 2; };
        return rank(a) < rank(b);
    });
    QStringList out;
    for (long long v : values)
        out << QString::number(v);
    return out;
}

// The main() of a window test program: the program's own application object, so that the tests
// see its font and its handling of errors.
#define SIGNROW_WINDOW_TEST_MAIN(TestClass)                                                        \
    int main(int argc, char *argv[]) {                                                             \
        TApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
