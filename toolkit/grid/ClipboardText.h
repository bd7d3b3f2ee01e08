#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <new>

// Whether the clipboard holds a text that is not empty, for the menus' Paste: read as bytes, so
// that a long row on the clipboard is not converted to a QString only to be asked its length.
inline bool ClipboardHasText() {
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasText())
        return false;
    try {
        return !mime->data(QStringLiteral("text/plain")).isEmpty();
    } catch (const std::bad_alloc &) {
        return true; // the paste itself will say what it cannot do
    }
}
