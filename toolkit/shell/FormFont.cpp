#include "FormFont.h"

#include <QFileInfo>
#include <QFontDatabase>

namespace shell {

namespace {

// A real face of the family, not an alias: QFontDatabase::hasFamily would resolve an alias, at
// the cost of a fontconfig substitution, and report a stand-in as the family itself.
bool Known(const QString &family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

} // namespace

bool MakeFontAvailable(const QString &family, const QString &knownFile) {
    if (Known(family))
        return true;
    if (!QFileInfo::exists(knownFile))
        return false;
    const int id = QFontDatabase::addApplicationFont(knownFile);
    return id != -1 &&
           QFontDatabase::applicationFontFamilies(id).contains(family, Qt::CaseInsensitive);
}

} // namespace shell
