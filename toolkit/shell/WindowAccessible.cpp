#include "WindowAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

void InstallWindowAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The factory is asked with each class name from the object's own class up, so a class
    // that has an interface of its own gets it before this is asked with "QWidget".
    QAccessible::installFactory([](const QString &key, QObject *object) -> QAccessibleInterface * {
        if (key != QLatin1String("QWidget") || !object->isWidgetType())
            return nullptr;
        auto *widget = static_cast<QWidget *>(object);
        if (widget->isWindow() && widget->windowType() == Qt::Window)
            return new QAccessibleWidget(widget, QAccessible::Window);
        return nullptr;
    });
}
