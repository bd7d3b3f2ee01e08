#include "TApplication.h"

#include "FormFont.h"
#include "ShellRules.h"
#include "TErrorBox.h"
#include "TFocusStyle.h"
#include "WindowAccessible.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QResource>

namespace {

// The form's font. Debian's free Tahoma (fonts-wine) lies in a folder that fontconfig does not
// scan, so where fontconfig does not know the family its file is loaded from there. Without
// either the usual sans-serif takes over; the form shows no bold text, so the regular face is
// enough.
void MakeTahomaAvailable() {
    shell::MakeFontAvailable(QStringLiteral("Tahoma"),
                             QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
}

// The program's icon, MAINICON: 32x32 pixels stored raw as RGBA bytes, so that no image plugin
// has to be loaded and no file decoded at start-up. A null icon if the resource is missing.
QIcon MainIcon() {
    constexpr int side = 32;
    const QResource resource(QStringLiteral(":/MAINICON.rgba"));
    const QByteArray pixels = resource.uncompressedData();
    if (pixels.size() != side * side * 4)
        return {};
    const QImage image(reinterpret_cast<const uchar *>(pixels.constData()), side, side, side * 4,
                       QImage::Format_RGBA8888);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

TApplication::MessageReader messageReader = nullptr;

QString MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::bad_alloc &) {
        // A command that did not say what it could not do.
        return TApplication::tr("Not enough memory to finish the command.");
    } catch (const std::exception &e) {
        return messageReader ? messageReader(e) : QString::fromUtf8(e.what());
    } catch (...) {
        return TApplication::tr("Unknown error");
    }
}

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {
    setWindowIcon(MainIcon());
    // Lets desktops match the window to its installed entry and icon.
    setDesktopFileName(QStringLiteral("org.signrow.SignRow"));
    MakeTahomaAvailable();
    InstallWindowAccessibility();
    // The platform's own style, with a focus mark that can be seen on a button.
    setStyle(new TFocusStyle);
}

QString TApplication::Title() {
    return shell::TitleFromFileName(QCoreApplication::applicationFilePath());
}

void TApplication::SetMessageReader(MessageReader reader) noexcept {
    messageReader = reader;
}

void TApplication::HandleException(std::exception_ptr error) noexcept {
    try {
        const QPointer<QWidget> focus = QApplication::focusWidget();
        const QPointer<QWidget> window = QApplication::activeWindow();
        TErrorBox box(Title(), shell::BoxText(MessageOf(std::move(error))), window);
        box.exec();
        if (window)
            window->activateWindow();
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        // Nothing sensible is left to show; the event loop goes on.
    }
}
