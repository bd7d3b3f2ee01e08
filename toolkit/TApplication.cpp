#include "TApplication.h"

#include "ShellRules.h"
#include "TErrorBox.h"
#include "TStringGridAccessible.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QResource>

namespace {

// Debian's free Tahoma lives in a folder fontconfig does not scan; load it where it exists so
// the form's font is the one it was laid out with. Without it the usual sans-serif takes over.
// Only the regular face: the form shows no bold text. A real face is looked for, not an alias
// (which hasFamily would resolve, at the cost of a fontconfig substitution).
void MakeTahomaAvailable() {
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive))
        return;
    const QString file = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFileInfo::exists(file))
        QFontDatabase::addApplicationFont(file);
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
    } catch (const std::exception &e) {
        return messageReader ? messageReader(e) : QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {
    setWindowIcon(MainIcon());
    // Lets desktops match the window to its installed entry and icon.
    setDesktopFileName(QStringLiteral("org.signrow.SignRow"));
    MakeTahomaAvailable();
    InstallStringGridAccessibility();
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
