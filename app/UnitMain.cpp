#include "UnitMain.h"

#include "ShellRules.h"
#include "TApplication.h"
#include "row/Row.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <climits>

namespace {

// The window's place and size on the screen, frame and title bar included.
constexpr QRect designedFrame(603, 188, 469, 349);

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent) {
    setupUi(this);
    // The form is laid out in 8 pt at 96 dpi, which is 11 pixels; keep it so on any screen.
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    ScrollBox->viewport()->setBackgroundRole(QPalette::Button);

    const std::pair<QPushButton *, void (TForm1::*)()> commands[] = {
        {Button1, &TForm1::Button1Click}, {Button2, &TForm1::Button2Click},
        {Button3, &TForm1::Button3Click}, {Button4, &TForm1::Button4Click},
        {Button5, &TForm1::Button5Click},
    };
    for (const auto &[button, handler] : commands) {
        connect(button, &QPushButton::clicked, this, [this, button, handler] {
            // The button takes the focus first, so an open cell editor stores its text and
            // closes before the command reads the cells.
            button->setFocus(Qt::OtherFocusReason);
            TApplication::Dispatch([this, handler] { (this->*handler)(); });
        });
        button->installEventFilter(this);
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

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
    // On a button, the arrow keys walk the tab order: Right/Down forward, Left/Up back.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!(key->modifiers() & ~Qt::KeypadModifier)) {
            switch (key->key()) {
            case Qt::Key_Right:
            case Qt::Key_Down:
                focusNextChild();
                return true;
            case Qt::Key_Left:
            case Qt::Key_Up:
                focusPreviousChild();
                return true;
            default:
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::Button1Click() {
    const int n = Input->ColCount();
    if (n < INT_MAX)
        Input->setColCount(n + 1);
}

void TForm1::Button2Click() {
    const int n = Input->ColCount();
    if (n > 1)
        Input->setColCount(n - 1);
}

void TForm1::Button3Click() {
    const int n = Input->ColCount();
    Input->SetRowTexts(0, row::FormatRow(row::RandomRow(static_cast<std::size_t>(n))));
}

void TForm1::Button4Click() {
    close();
}

void TForm1::Button5Click() {
    const int n = Input->ColCount();
    const std::vector<std::string> result = row::RunArrangement(Input->RowTexts(0, n));
    Output->setColCount(n);
    Output->SetRowTexts(0, result);
}
