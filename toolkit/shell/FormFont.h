#pragma once

#include <QString>

namespace shell {

// Makes the font family a form was laid out with available to the application: the system's own
// face where the font database knows the family (on Linux that database is fontconfig's),
// otherwise the face in `knownFile`, where that file exists. True when a face of the family is
// then there to draw with; false when neither gives one and another family will stand in.
// Needs a QGuiApplication.
bool MakeFontAvailable(const QString &family, const QString &knownFile);

} // namespace shell
