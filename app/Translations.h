#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

// The program in the user's language: Qt's own texts (the cell editor's menu, standard dialogs)
// from Qt's catalogue of the system, and the program's own (menus, tooltips, what a screen
// reader hears) from the catalogue built into it. The form's captions, its title and the error
// box stay as the form has them in every language.
//
// Each catalogue is taken for the first of the locale's languages it has, in Qt's order: for
// the system's locale, LANGUAGE, then LC_ALL, LC_MESSAGES, LANG. A language without a catalogue
// leaves the texts in English.
class TTranslations {
  public:
    // Installs both catalogues in the application, which must exist; made before the window, so
    // that the window is built in the language.
    explicit TTranslations(const QLocale &locale = QLocale());
    // Removes them again.
    ~TTranslations();
    TTranslations(const TTranslations &) = delete;
    TTranslations &operator=(const TTranslations &) = delete;

  private:
    QTranslator m_qt;
    QTranslator m_program;
};

// The program's catalogue alone, for what the command line prints before there is an
// application to install it in: `text` of `context` in the language of the system's locale.
QString CommandLineText(const char *context, const char *text);
