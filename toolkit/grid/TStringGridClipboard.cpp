// The grid's clipboard: Ctrl+C copies the selected cells as spreadsheets write them, Ctrl+X
// copies and empties them, Ctrl+V in an editable grid pastes a row of cells where the selection
// starts.
#include "TStringGridClipboard.h"

#include "ClipboardCells.h"
#include "TStringGridModel.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

#include <stdexcept>
#include <string>
#include <utility>

#ifdef SIGNROW_X11_CLIPBOARD
#include "X11Clipboard.h"

#include <QtGui/qguiapplication_platform.h>

#include <chrono>
#endif

namespace {

// The clipboard's text as the copy made it: UTF-8 bytes, offered as they are both as UTF-8 and
// as plain text, so that no other program's request has them converted (a conversion of a long
// row could need more memory than there is, in the middle of serving the request).
class TCopiedCells : public QMimeData {
  public:
    explicit TCopiedCells(QByteArray utf8) : m_utf8(std::move(utf8)) {}

    QStringList formats() const override {
        return {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain")};
    }

  protected:
    QVariant retrieveData(const QString &type, QMetaType wanted) const override {
        if (type != QLatin1String("text/plain;charset=utf-8") &&
            type != QLatin1String("text/plain"))
            return {};
        // Asked for a QString, a reader gets one if it can be made, and else nothing.
        if (wanted.id() == QMetaType::QString) {
            try {
                return QString::fromUtf8(m_utf8);
            } catch (const std::bad_alloc &) {
                return {};
            }
        }
        return m_utf8;
    }

  private:
    QByteArray m_utf8;
};

#ifdef SIGNROW_X11_CLIPBOARD
// Another X program's text on the clipboard, read by our own connection as the owner's bytes
// (X11Clipboard.h); null where Qt's clipboard is to read it: not on X, our own copy, no text
// this reads. An owner that stops answering ends the paste with a message.
TX11Clipboard *OwnersText() {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        QGuiApplication::clipboard()->ownsClipboard())
        return nullptr;
    static TX11Clipboard reader; // one connection for the program's life
    static const bool sameServer = [] {
        const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        return x11 && reader.SameServerAs(x11->connection());
    }();
    if (!sameServer)
        return nullptr;
    // As long as Qt's own clipboard waits for an answer.
    switch (reader.Read(std::chrono::seconds(5))) {
    case TX11Clipboard::Outcome::Text:
        return &reader;
    case TX11Clipboard::Outcome::NoAnswer:
        throw std::runtime_error(
            TStringGridClipboard::tr("The program holding the clipboard did not answer. "
                                     "Nothing was pasted.")
                .toStdString());
    default:
        return nullptr;
    }
}

TX11Clipboard *g_heldReply = nullptr; // the reply Text() handed out, until Release()
#endif

} // namespace

QByteArray TStringGridClipboard::CellsText(const TStringGridModel &model, int first, int last) {
    clipboard::CellWriter writer;
    std::string cell;
    for (int c = first; c <= last; ++c) {
        cell.clear();
        model.appendText(c, cell);
        writer.Add(cell);
    }
    const std::string text = writer.Take();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

void TStringGridClipboard::Offer(QByteArray utf8) {
    QGuiApplication::clipboard()->setMimeData(new TCopiedCells(std::move(utf8)));
}

QByteArray TStringGridClipboard::Text() {
#ifdef SIGNROW_X11_CLIPBOARD
    if (TX11Clipboard *owners = OwnersText()) {
        std::string_view text = owners->text();
        if (text.ends_with('\0'))
            text.remove_suffix(1); // a C string's end, as Qt drops it from text/plain
        // Read where the reply holds it, with no copy, until Release().
        g_heldReply = owners;
        return QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
    }
#endif
    // Elsewhere, Wayland too, Qt's clipboard reads it. A data device of our own beside Qt's was
    // tried there: a compositor may serve only the offer it made last for a selection (weston
    // does), which is Qt's, and our reads came back empty.
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return {};
    // The owner's own UTF-8 bytes where it offers them as such: text/plain would come decoded
    // into a QString and be encoded back, two passes and two fresh copies of a long row.
    const QString utf8Type = QStringLiteral("text/plain;charset=utf-8");
    // Asked by name: the list of all formats would load the image plugins, for the formats
    // images could be read in.
    if (mime->hasFormat(utf8Type)) {
        QByteArray utf8 = mime->data(utf8Type);
        if (!utf8.isNull()) {
            if (utf8.endsWith('\0'))
                utf8.chop(1); // a C string's end, as Qt drops it from text/plain
            return utf8;
        }
    }
    if (!mime->hasText())
        return {};
    // The text as UTF-8 bytes, as Qt reads text/plain: no QString per piece of a long row.
    return mime->data(QStringLiteral("text/plain"));
}

void TStringGridClipboard::Release() {
#ifdef SIGNROW_X11_CLIPBOARD
    if (g_heldReply)
        std::exchange(g_heldReply, nullptr)->Clear();
#endif
}

QString TStringGridClipboard::Cells(qint64 count) {
    // A count of columns, so it fits an int. The plural is the catalogue's: Russian has three
    // forms.
    return count == 1 ? tr("the cell") : tr("%Ln cell(s)", nullptr, static_cast<int>(count));
}
