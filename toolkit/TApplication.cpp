#include "TApplication.h"

#include "ShellRules.h"
#include "TErrorBox.h"
#include "row/Row.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QPointer>

namespace {

// Debian's free Tahoma lives in a folder fontconfig does not scan; load it where it exists so
// the form's font is the one it was laid out with. Without it the usual sans-serif takes over.
void MakeTahomaAvailable() {
    if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        return;
    for (const char *file :
         {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        if (QFileInfo::exists(QString::fromLatin1(file)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    }
}

QString MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const row::EConvertError &e) {
        return QString::fromStdString(e.message());
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {
    setWindowIcon(QIcon(QStringLiteral(":/MAINICON.png")));
    // Lets desktops match the window to its installed entry and icon.
    setDesktopFileName(QStringLiteral("org.signrow.SignRow"));
    MakeTahomaAvailable();
}

QString TApplication::Title() {
    return shell::TitleFromFileName(QCoreApplication::applicationFilePath());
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

bool TApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return true;
    }
}
