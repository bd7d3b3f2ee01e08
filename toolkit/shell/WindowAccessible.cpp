#include "WindowAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

// A plain widget that is a window of its own is a frame. The factory is asked with each class
// name from the object's own class up, so a class that has an interface of its own gets it before
// this is asked with "QWidget".
QAccessibleInterface *WindowFactory(const QString &key, QObject *object) {
    if (key != QLatin1String("QWidget") || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    return widget->isWindow() && widget->windowType() == Qt::Window
               ? new QAccessibleWidget(widget, QAccessible::Window)
               : nullptr;
}

} // namespace

void InstallWindowAccessibility() {
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(WindowFactory), true);
}
