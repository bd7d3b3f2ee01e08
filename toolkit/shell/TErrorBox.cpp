#include "TErrorBox.h"

#include "ShellRules.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// The message view. Every character of the message has a place of its own in the document (see
// shell::ViewText), so a selection maps straight onto the message and is copied from it: the
// copy keeps the message's own line breaks and no-break spaces, which a document's plain text
// would turn into others.
class MessageView : public QPlainTextEdit {
  public:
    MessageView(const QString &text, QWidget *parent) : QPlainTextEdit(parent), m_text(text) {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Lines break between words where they can. Finding where costs time in proportion to
        // the run's length for every line of a run without spaces, which makes a huge text take
        // seconds; such a text breaks anywhere.
        setWordWrapMode(text.size() <= 10000 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                             : QTextOption::WrapAnywhere);
        // The direction the application's; left to Qt, it is found anew from the whole text for
        // every move of the caret.
        QTextOption option = document()->defaultTextOption();
        option.setTextDirection(layoutDirection());
        document()->setDefaultTextOption(option);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        document()->setDocumentMargin(0);
        // It reads as a message box's text, not as a field to type in.
        setFrameShape(QFrame::NoFrame);
        viewport()->setBackgroundRole(QPalette::Window);
    }

    const QString &Text() const { return m_text; }

  protected:
    QMimeData *createMimeDataFromSelection() const override {
        const QTextCursor cursor = textCursor();
        auto *data = new QMimeData;
        data->setText(
            m_text.mid(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()));
        return data;
    }

  private:
    const QString m_text;
};

struct TextExtent {
    qreal width = 0;  // of the widest line
    qreal height = 0; // of all lines
    bool tooTall = false;
};

// Lays the text out in a document at the view's font, options and width.
TextExtent MeasureDocument(const QString &text, const QFont &font, const QTextOption &option,
                           qreal width, qreal tallest) {
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    document.setTextWidth(width);
    const QSizeF size = document.size();
    return {document.idealWidth(), size.height(), size.height() > tallest};
}

// The text's extent in the view, or that it is too tall for it. The lines of a text begin as
// those of any leading part of it, so a huge text is measured by ever longer leading parts
// until one is too tall: never laid out whole here, where a few screenfuls decide.
TextExtent Measure(const QString &text, const QFont &font, const QTextOption &option, qreal width,
                   qreal tallest) {
    for (qsizetype part = 4096;; part *= 2) {
        if (part >= text.size())
            return MeasureDocument(text, font, option, width, tallest);
        if (text[part - 1].isHighSurrogate())
            ++part;
        const TextExtent extent = MeasureDocument(text.left(part), font, option, width, tallest);
        if (extent.tooTall)
            return extent;
    }
}

// The stop icon at the given pixel ratio: the style's own where it has a picture sharp enough,
// else drawn here at the pixels the screen has (Qt's built-in one is a single small picture).
QPixmap StopIcon(const QWidget *widget, qreal ratio) {
    const QStyle *style = widget->style();
    const QIcon icon = style->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, widget);
    const int metric = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, widget);
    const QSize size = icon.actualSize(QSize(metric, metric));
    const QSize pixels(static_cast<int>(std::lround(size.width() * ratio)),
                       static_cast<int>(std::lround(size.height() * ratio)));
    QPixmap pixmap = icon.pixmap(size, ratio);
    if (pixmap.width() >= pixels.width() && pixmap.height() >= pixels.height())
        return pixmap;

    pixmap = QPixmap(pixels);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(QColor(0x9b, 0x1c, 0x1c), 1));
    painter.setBrush(QColor(0xd9, 0x30, 0x25));
    painter.drawEllipse(disc);
    painter.setPen(QPen(Qt::white, disc.width() / 8, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre = disc.center();
    const qreal arm = disc.width() / 5;
    painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
    return pixmap;
}

// The box as assistive technology sees it: an alert, as a standard message box is, named by its
// caption and described by its message, exactly. A screen reader speaks both when the box
// opens, which it does not for the text of a view inside a dialog.
class TErrorBoxAccessible : public QAccessibleWidget {
  public:
    explicit TErrorBoxAccessible(TErrorBox *box)
        : QAccessibleWidget(box, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return widget()->windowTitle();
        case QAccessible::Description:
            if (const auto *view = dynamic_cast<const MessageView *>(
                    widget()->findChild<QPlainTextEdit *>(QStringLiteral("message"))))
                return view->Text();
            return {};
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

// The message view's text for assistive technology, read from the message itself. Offsets are
// the message's own (the view's document has a place for each of its characters); one at or past
// the end is answered as such, where Qt's own interface for a text view would hand it to a
// text cursor and warn on standard error.
class MessageViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    MessageViewAccessible(MessageView *view, const QString &text)
        : QAccessibleWidget(view, QAccessible::EditableText), m_text(text) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        st.readOnly = st.multiLine = st.selectableText = true;
        st.editable = false;
        return st;
    }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? m_text : QAccessibleWidget::text(t);
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override {
        const QTextCursor cursor = View()->textCursor();
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && cursor.hasSelection()) {
            *startOffset = cursor.selectionStart();
            *endOffset = cursor.selectionEnd();
        }
    }
    int selectionCount() const override { return View()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = View()->textCursor();
        cursor.clearSelection();
        View()->setTextCursor(cursor);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor(View()->document());
        cursor.setPosition(Clamped(startOffset));
        cursor.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
        View()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return View()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor cursor(View()->document());
        cursor.setPosition(Clamped(position));
        View()->setTextCursor(cursor);
    }
    QString text(int startOffset, int endOffset) const override {
        const int start = Clamped(startOffset);
        return m_text.mid(start, Clamped(endOffset) - start);
    }
    int characterCount() const override { return static_cast<int>(m_text.size()); }
    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount() || View()->document()->isEmpty())
            return {};
        QTextCursor cursor(View()->document());
        cursor.setPosition(offset);
        QRect rect = View()->cursorRect(cursor);
        rect.setWidth(QFontMetrics(View()->font()).horizontalAdvance(m_text.at(offset)));
        return rect.translated(View()->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint &point) const override {
        const QPoint local = View()->viewport()->mapFromGlobal(point);
        if (!View()->viewport()->rect().contains(local))
            return -1;
        return View()->cursorForPosition(local).position();
    }
    void scrollToSubstring(int startIndex, int) override { setCursorPosition(startIndex); }
    QString attributes(int offset, int *startOffset, int *endOffset) const override {
        // One run without attributes of its own, the whole message.
        const bool inside = offset >= 0 && offset <= characterCount();
        *startOffset = inside ? 0 : -1;
        *endOffset = inside ? characterCount() : -1;
        return {};
    }

  private:
    MessageView *View() const { return static_cast<MessageView *>(widget()); }
    int Clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

    const QString m_text;
};

void InstallErrorBoxAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString &key, QObject *object) -> QAccessibleInterface * {
                if (key == QLatin1String("TErrorBox"))
                    if (auto *box = qobject_cast<TErrorBox *>(object))
                        return new TErrorBoxAccessible(box);
                // The view has no class name of its own to be asked for by.
                if (key == QLatin1String("QPlainTextEdit"))
                    if (auto *view = dynamic_cast<MessageView *>(object))
                        return new MessageViewAccessible(view, view->Text());
                return nullptr;
            });
        return true;
    }();
    Q_UNUSED(installed);
}

// A message box's title bar: the caption and a close button, nothing to minimise or maximise.
// On Windows also without the system menu's icon, as a message box there: without that hint Qt
// makes the box a modal-frame dialog that keeps its close button. Elsewhere the hint stays, as
// the window menu an X11 window manager offers on the title bar.
Qt::WindowFlags BoxFlags() {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
#ifndef Q_OS_WIN
    flags |= Qt::WindowSystemMenuHint;
#endif
    return flags;
}

} // namespace

TErrorBox::TErrorBox(const QString &caption, const QString &text, QWidget *parent)
    : QDialog(parent, BoxFlags()), m_text(text) {
    // Before the parts of the box are made: a screen reader already listening asks for their
    // interfaces as they are set up.
    InstallErrorBoxAccessibility();
    m_icon = new QLabel(this);
    m_view = new MessageView(text, this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The box's button reads "OK" in every language: Qt's catalogues would translate it.
    m_buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);

    m_icon->setObjectName(QStringLiteral("icon"));
    m_view->setObjectName(QStringLiteral("message"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_icon, 0, 0, Qt::AlignTop);
    layout->addWidget(m_view, 0, 1, Qt::AlignVCenter);
    layout->addWidget(m_buttons, 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_buttons->setCenterButtons(
        style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // On its one button, Enter and Space press it; Escape closes the box from anywhere in it.
    m_buttons->button(QDialogButtonBox::Ok)->setFocus(Qt::OtherFocusReason);

    ShowIcon();
    SizeToText();
    // A Wayland compositor may maximise any window, and Qt's own title bar there offers it to
    // the user; a window that then keeps its fixed size breaks the protocol, and the compositor
    // ends the program. There the box may grow, its contents keeping their size and place.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        layout->setSizeConstraint(QLayout::SetMinimumSize);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TErrorBox::ShowIcon() {
    m_icon->setPixmap(StopIcon(this, devicePixelRatioF()));
}

void TErrorBox::SizeToText() {
    ensurePolished();
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // The window manager frames the box as it framed the window it belongs to.
    const QSize frame =
        owner ? owner->frameGeometry().size() - owner->size()
              : QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));

    // Everything around the text: icon, button, margins and frame.
    const int probe = m_icon->sizeHint().height() + 100;
    m_view->setFixedSize(probe, probe);
    this->layout()->activate();
    const QSize around = sizeHint() - QSize(probe, probe) + frame;

    const QFontMetrics metrics(m_view->font());
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
    // Lines of some 80 characters, as a message box's; narrower where the screen is.
    const int widest = std::max(
        metrics.averageCharWidth() * 10,
        std::min(metrics.averageCharWidth() * 80, area.width() - around.width() - scrollBar));
    const int tallest = std::max(metrics.lineSpacing() * 3, area.height() - around.height());

    const TextExtent extent = Measure(shell::ViewText(m_text), m_view->font(),
                                      m_view->document()->defaultTextOption(), widest, tallest);
    if (extent.tooTall) {
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_view->setFixedSize(widest + scrollBar, tallest);
    } else {
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // One pixel more each way than the text takes: the view wraps a line as wide as itself
        // and scrolls where its lines reach its last pixel.
        m_view->setFixedSize(static_cast<int>(std::ceil(extent.width)) + 1,
                             static_cast<int>(std::ceil(extent.height)) + 1);
    }

    // Centred over the window it belongs to, and moved onto the screen as that window is.
    this->layout()->activate();
    QRect placed(QPoint(), sizeHint() + frame);
    placed.moveCenter((owner ? owner->frameGeometry() : area).center());
    move(shell::PlacedFrame(placed, area).topLeft());
}

void TErrorBox::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(m_text);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TErrorBox::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Only now that the view has its size: any change of width lays the whole text out anew,
    // which for a huge message is most of the time the box takes to come up.
    if (m_view->document()->isEmpty()) {
        m_view->document()->setPlainText(shell::ViewText(m_text));
        // Keeping each paragraph's shaped glyphs makes scrolling and moving the caret in a huge
        // one quick: without, every paint and every move shapes it whole anew.
        for (QTextBlock block = m_view->document()->begin(); block.isValid(); block = block.next())
            block.layout()->setCacheEnabled(true);
    }
    if (m_icon->pixmap().devicePixelRatio() != devicePixelRatioF())
        ShowIcon();
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
