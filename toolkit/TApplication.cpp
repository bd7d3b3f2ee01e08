#include "TApplication.h"

#include "TStringGridAccessible.h"
#include "row/Row.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QMessageBox>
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
    InstallStringGridAccessibility();
}

QString TApplication::TitleFromFileName(const QString &path) {
    QString name = QFileInfo(path).fileName();
    name.truncate(name.indexOf(QLatin1Char('.')) < 0 ? name.size()
                                                     : name.indexOf(QLatin1Char('.')));
    if (name.size() > 1)
        name = name.front() + name.mid(1).toLower();
    return name;
}

QString TApplication::Title() {
    return TitleFromFileName(QCoreApplication::applicationFilePath());
}

QString TApplication::BoxText(const QString &message) {
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

QString TApplication::ShownText(const QString &text) {
    constexpr qsizetype longest = 300, head = 200, tail = 80, run = 80;
    const QString shortened = text.size() > longest
                                  ? text.left(head) + QStringLiteral(" \u2026 ") + text.right(tail)
                                  : text;
    QString shown;
    shown.reserve(shortened.size() + shortened.size() / run);
    qsizetype length = 0;
    for (const QChar c : shortened) {
        if (c.isSpace()) {
            length = 0;
        } else if (++length > run) {
            shown += QLatin1Char('\n');
            length = 1;
        }
        shown += c;
    }
    return shown;
}

void TApplication::HandleException(std::exception_ptr error) noexcept {
    try {
        const QPointer<QWidget> focus = QApplication::focusWidget();
        const QPointer<QWidget> window = QApplication::activeWindow();
        const QString text = BoxText(MessageOf(std::move(error)));
        const QString shown = ShownText(text);
        QMessageBox box(QMessageBox::Critical, Title(), shown, QMessageBox::Ok, window);
        box.setTextFormat(Qt::PlainText); // a cell text is never markup
        if (shown != text)
            box.setDetailedText(text);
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
