#include "Translations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>

namespace {

// Where the build puts the program's catalogues (signrow_ru.qm, ...) among its resources.
const QString programCatalogues = QStringLiteral(":/i18n");

bool LoadProgramCatalogue(QTranslator &translator, const QLocale &locale) {
    return translator.load(locale, QStringLiteral("signrow"), QStringLiteral("_"),
                           programCatalogues);
}

} // namespace

TTranslations::TTranslations(const QLocale &locale) {
    // A right-to-left language would mirror the form; its controls keep their designed places
    // in every language. Set first, so that installing a catalogue does not turn it.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // Qt Widgets' texts are all in qtbase's catalogue.
    if (m_qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qt);
    if (LoadProgramCatalogue(m_program, locale))
        QCoreApplication::installTranslator(&m_program);
}

TTranslations::~TTranslations() {
    QCoreApplication::removeTranslator(&m_program);
    QCoreApplication::removeTranslator(&m_qt);
}

QString CommandLineText(const char *context, const char *text) {
    static QTranslator translator;
    static const bool loaded = LoadProgramCatalogue(translator, QLocale());
    const QString translated = loaded ? translator.translate(context, text) : QString();
    return translated.isEmpty() ? QString::fromUtf8(text) : translated;
}
