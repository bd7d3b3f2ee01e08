#pragma once

// Reads and dismisses the modal box that is up, knowing only that it is a widget with a title,
// its text in labels or text views, and one OK button.

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace monkey {

struct SeenBox {
    QString title;
    // Label texts, and what selecting all of a text view and copying it gave.
    QStringList texts;
    // What text views hold as plain text, where their document may have turned line ends into
    // paragraph breaks and no-break spaces into spaces.
    QStringList plainTexts;
};

inline QString WithPlainBreaks(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QChar c :
         {QChar(u'\r'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)})
        text.replace(c, u'\n');
    text.replace(QChar::Nbsp, u' ');
    return text;
}

inline SeenBox ReadBox(QWidget *box) {
    SeenBox seen;
    seen.title = box->windowTitle();
    for (const QLabel *label : box->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            seen.texts << label->text();
    }
    const auto read = [&seen](auto *view) {
        view->selectAll();
        view->copy();
        seen.texts << QGuiApplication::clipboard()->text();
        seen.plainTexts << QGuiApplication::clipboard()->text() << view->toPlainText();
    };
    for (QPlainTextEdit *view : box->findChildren<QPlainTextEdit *>())
        read(view);
    for (QTextEdit *view : box->findChildren<QTextEdit *>())
        read(view);
    return seen;
}

// Whether the box showed `text`: exactly, or as a text view's plain text.
inline bool Shows(const SeenBox &box, const QString &text) {
    if (box.texts.contains(text))
        return true;
    const QString plain = WithPlainBreaks(text);
    return std::any_of(box.plainTexts.begin(), box.plainTexts.end(),
                       [&plain](const QString &t) { return WithPlainBreaks(t) == plain; });
}

inline void DismissBox(QWidget *box) {
    for (QPushButton *button : box->findChildren<QPushButton *>()) {
        if (button->isVisible() && button->text().remove(u'&') == QLatin1String("OK")) {
            button->click();
            return;
        }
    }
    if (auto *dialog = qobject_cast<QDialog *>(box))
        dialog->reject();
    else
        box->close();
}

} // namespace monkey
