#include "ShellRules.h"

#include <QFileInfo>

#include <algorithm>

namespace shell {

QString TitleFromFileName(const QString &path) {
    QString name = QFileInfo(path).fileName();
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.front() + name.mid(1).toLower();
    return name;
}

QString BoxText(const QString &message) {
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

QString ViewText(const QString &text) {
    QString shown = text;
    shown.replace(u'\r', QChar::ParagraphSeparator);
    return shown;
}

namespace {

// One direction of the placement: the start of a span of `length` placed at `start`, kept
// inside [low, low + room) where it fits.
int Placed(int start, int length, int low, int room) {
    if (length >= room)
        return low;
    return std::clamp(start, low, low + room - length);
}

} // namespace

QRect PlacedFrame(const QRect &designed, const QRect &available) {
    return QRect(QPoint(Placed(designed.x(), designed.width(), available.x(), available.width()),
                        Placed(designed.y(), designed.height(), available.y(), available.height())),
                 designed.size());
}

} // namespace shell
