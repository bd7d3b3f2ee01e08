#include "UnitMain.h"

#include "ShellRules.h"
#include "TApplication.h"
#include "row/Row.h"

#include <QGuiApplication>
#include <QScreen>

#include <climits>

namespace {

// The window's place and size on the screen, frame and title bar included.
constexpr QRect designedFrame(603, 188, 469, 349);

// The grids format the row's values with the row logic's FormatValue, into room of their own.
static_assert(row::ValueTextCapacity <= TStringGridModel::MaxValueTextLength);

// The error box's message for what a command threw: a refused cell's message names the cell's
// text byte for byte, NUL bytes too, where what() would stop at the first.
QString ErrorMessage(const std::exception &error) {
    if (const auto *refused = dynamic_cast<const row::EConvertError *>(&error))
        return QString::fromStdString(refused->message());
    return QString::fromUtf8(error.what());
}

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent) {
    // Tahoma 8 pt at 96 dpi, which is 11 pixels; kept so on any screen. Set before the controls
    // are made, so they are laid out once, in this font.
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    setupUi(this);
    ScrollBox->setWidget(Client);
    // The form is painted in the button-face colour; the scroll area that carries the controls
    // would paint its page in the window colour.
    ScrollBox->viewport()->setBackgroundRole(QPalette::Button);

    TApplication::SetMessageReader(ErrorMessage);
    const std::pair<QPushButton *, void (TForm1::*)()> commands[] = {
        {Button1, &TForm1::Button1Click}, {Button2, &TForm1::Button2Click},
        {Button3, &TForm1::Button3Click}, {Button4, &TForm1::Button4Click},
        {Button5, &TForm1::Button5Click},
    };
    // The buttons are auto-default in the form so that Enter presses the one with the focus (a
    // plain push button takes only Space); none is the window's default button. Qt's buttons
    // already move the focus along the tab order on the arrow keys.
    for (const auto &[button, handler] : commands) {
        connect(button, &QPushButton::clicked, this, [this, button, handler] {
            // The button takes the focus first, so an open cell editor stores its text and
            // closes before the command reads the cells.
            button->setFocus(Qt::OtherFocusReason);
            TApplication::Dispatch([this, handler] { (this->*handler)(); });
        });
    }
    Input->setFocus(Qt::OtherFocusReason);
}

void TForm1::ShowAtDesignedPlace() {
    // Where the designed place would put part of the frame off the screen (a small screen, or
    // one scaled up), the window moves just enough to be wholly on it.
    const QScreen *screen = QGuiApplication::screenAt(designedFrame.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    move(shell::PlacedFrame(designedFrame, screen->availableGeometry()).topLeft());
    m_fitFrame = true;
    show();
    FitFrame();
}

void TForm1::FitFrame() {
    // The designed size includes the frame and title bar, where the platform has them; a
    // window manager tells their size only some time after the window is shown.
    const QSize frame = frameGeometry().size() - size();
    if (!m_fitFrame || frame == QSize(0, 0))
        return;
    m_fitFrame = false;
    resize(designedFrame.size() - frame);
}

bool TForm1::event(QEvent *event) {
    const bool handled = QWidget::event(event);
    if (m_fitFrame && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                       event->type() == QEvent::WindowActivate))
        FitFrame();
    return handled;
}

namespace {

// "1 cell" or "1,234 cells": a count of columns, so it fits an int. The plural is the
// catalogue's: Russian has three forms.
QString CellCount(qint64 n) {
    return TForm1::tr("%Ln cell(s)", nullptr, static_cast<int>(n));
}

} // namespace

void TForm1::Button1Click() {
    const int n = Input->ColCount();
    if (n < INT_MAX)
        TApplication::RefusingWithoutMemory([&] { Input->setColCount(n + 1); },
                                            [] { return tr("Not enough memory to add a column."); });
}

void TForm1::Button2Click() {
    const int n = Input->ColCount();
    if (n > 1)
        TApplication::RefusingWithoutMemory(
            [&] { Input->setColCount(n - 1); },
            [] { return tr("Not enough memory to remove a column."); });
}

void TForm1::Button3Click() {
    const auto n = static_cast<std::size_t>(Input->ColCount());
    TApplication::RefusingWithoutMemory(
        [&] {
            // Drawn into the storage the input kept from the row before last, as "выполнить"
            // does.
            row::IntRow values = Input->takeValueStorage(n);
            row::RandomRow(n, values);
            Input->writeValues(std::move(values), row::FormatValue);
        },
        [&] {
            return tr("Not enough memory to fill %1 with random numbers.")
                .arg(CellCount(static_cast<qint64>(n)));
        });
}

void TForm1::Button4Click() {
    close();
}

void TForm1::Button5Click() {
    const int n = Input->ColCount();
    TApplication::RefusingWithoutMemory(
        [&] {
            // The row logic reads the input cells where they are stored and puts each value in
            // its place at once, into the storage the output kept from the run before last: a
            // run on a long row touches no memory but its result's, and none once that is
            // kept. A refused text throws here, before either grid has changed.
            row::IntRow arranged = Output->takeValueStorage(static_cast<std::size_t>(n));
            row::ReadArranged(Input->rowTexts(n), arranged);
            // The output formats each value when it is read, as FormatRow would. The values go
            // in before the column count changes: writing them is what may need memory, and a
            // refused run leaves the output as it was.
            Output->writeValues(std::move(arranged), row::FormatValue);
            Output->setColCount(n);
        },
        [&] { return tr("Not enough memory to arrange %1.").arg(CellCount(n)); });
}
