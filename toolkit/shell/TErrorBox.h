#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;

// The error box: the stop icon, the message and one OK button, application-modal, of fixed size.
// The message is shown as plain text exactly as given, nothing added or left out: wrapped where
// a line is too wide, scrolled where it is taller than the screen allows, and selectable and
// copyable. A short message gets a box no larger than it needs, like any message box.
class TErrorBox : public QDialog {
    Q_OBJECT

  public:
    TErrorBox(const QString &caption, const QString &text, QWidget *parent = nullptr);

  protected:
    // Ctrl+C where the text view does not take it copies the whole message.
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    void ShowIcon();
    void SizeToText();

    const QString m_text;
    QLabel *m_icon;
    QPlainTextEdit *m_view;
    QDialogButtonBox *m_buttons;
};
