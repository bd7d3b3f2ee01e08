#pragma once

// The base of every window test: a fresh window for each test, shown at its designed place and
// active, the input grid focused, both grid models watched by QAbstractItemModelTester and the
// clipboard empty. Keys and clicks travel through the window, as a user's do.

#include "TApplication.h"
#include "WindowTestSupport.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <memory>

class WindowFixture : public QObject {
    Q_OBJECT

  protected:
    std::unique_ptr<TForm1> form;
    TStringGrid *input = nullptr;
    TStringGrid *output = nullptr;

    QPushButton *Button(const char *name) const { return ButtonOf(form.get(), name); }
    TStringGrid *Grid(const QString &name) const {
        return name == QLatin1String("Input") ? input : output;
    }
    static QWidget *Focused() { return QApplication::focusWidget(); }
    // The open cell editor of the input grid, or null.
    QLineEdit *Editor() const {
        return qobject_cast<QLineEdit *>(input->indexWidget(input->currentIndex()));
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }
    void Keys(const QKeySequence &keys) { QTest::keySequence(form->windowHandle(), keys); }
    // Each character goes to whatever has the focus by then, as a user's typing does.
    static void Type(const QString &text) {
        for (const QChar c : text)
            QTest::keyClicks(Focused(), QString(c));
    }

    // A point of a widget in the window's coordinates, for mouse events sent through the window
    // so that they reach whatever child lies on top there.
    QPoint InWindow(const QWidget *widget, QPoint at) const {
        return widget->mapTo(form.get(), at);
    }
    static QPoint CellCentre(const TStringGrid *grid, int col) {
        return grid->visualRect(grid->model()->index(0, col)).center();
    }
    void Click(const char *name) {
        QPushButton *button = Button(name);
        QVERIFY2(button, name);
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          InWindow(button, button->rect().center()));
    }
    void ClickCell(TStringGrid *grid, int col, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, modifiers,
                          InWindow(grid->viewport(), CellCentre(grid, col)));
    }
    // Press, release, press (the double-click), release.
    void DoubleClickCell(TStringGrid *grid, int col) {
        QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {},
                           InWindow(grid->viewport(), CellCentre(grid, col)));
    }
    void Drag(TStringGrid *grid, int fromCol, int toCol) {
        QWindow *window = form->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {},
                          InWindow(grid->viewport(), CellCentre(grid, fromCol)));
        QTest::mouseMove(window, InWindow(grid->viewport(), CellCentre(grid, toCol)));
        QTest::mouseRelease(window, Qt::LeftButton, {},
                            InWindow(grid->viewport(), CellCentre(grid, toCol)));
    }

    void SetInput(const QStringList &texts) {
        input->setColCount(static_cast<int>(texts.size()));
        for (int c = 0; c < texts.size(); ++c)
            input->setCellText(c, texts[c]);
    }
    static QList<int> SelectedColumns(const TStringGrid *grid) {
        QList<int> cols;
        for (const QModelIndex &index : grid->selectionModel()->selectedIndexes())
            cols << index.column();
        std::sort(cols.begin(), cols.end());
        return cols;
    }
    static QImage Grab(const TStringGrid *grid) {
        return grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Keeps a grab for people to look at when SIGNROW_TEST_GRABS names a folder.
    static void KeepGrab(const QImage &image, const QString &name) {
        const QString folder = qEnvironmentVariable("SIGNROW_TEST_GRABS");
        if (!folder.isEmpty())
            QVERIFY(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // A new window in the state every test starts from.
    void OpenWindow() {
        CloseWindow();
        form = std::make_unique<TForm1>();
        form->ShowAtDesignedPlace();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        input = GridOf(form.get(), "Input");
        output = GridOf(form.get(), "Output");
        QVERIFY2(input && output, "the form has no grid named Input or Output");
        m_inputModel = std::make_unique<QAbstractItemModelTester>(
            input->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_outputModel = std::make_unique<QAbstractItemModelTester>(
            output->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QGuiApplication::clipboard()->clear();
        QTRY_VERIFY(input->hasFocus());
    }
    void CloseWindow() {
        m_inputModel.reset();
        m_outputModel.reset();
        form.reset();
        input = output = nullptr;
    }

  private slots:
    void init() { OpenWindow(); }
    void cleanup() { CloseWindow(); }

  private:
    std::unique_ptr<QAbstractItemModelTester> m_inputModel;
    std::unique_ptr<QAbstractItemModelTester> m_outputModel;
};
