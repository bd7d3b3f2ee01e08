#pragma once

#include <QRect>
#include <QString>

// The application shell's rules that need no window: what the title and the error box say, and
// where the main window goes. Only QtCore, so they are tested without a display.
namespace shell {

// The program's title from its executable's path: no directory, cut before the first ".", every
// character after the first in lower case, the first as it is.
QString TitleFromFileName(const QString &path);

// The error box's text for an exception's message: "." is appended when the message is not
// empty and its last character's code is above that of "." (46).
QString BoxText(const QString &message);

// The text as handed to the box's text view, which keeps every character of it in a place of its
// own: a text document would merge CR LF into one line break, so each CR becomes a paragraph
// separator and shows as a break of its own. Nothing is added or left out.
QString ViewText(const QString &text);

// Where a window's frame goes: at its designed place where that lies wholly inside the available
// area; otherwise moved just enough to be inside, keeping its size. In a direction where it is
// larger than the area it is aligned with the area's top or left edge.
QRect PlacedFrame(const QRect &designed, const QRect &available);

} // namespace shell
