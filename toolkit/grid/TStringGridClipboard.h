#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class TStringGridModel;

// A grid's cells on the system clipboard: the text a copy puts there (see ClipboardCells.h),
// kept as UTF-8 and offered as such, as text/plain too, so that serving it to another program
// converts nothing; and the text a paste reads from there, as bytes.
class TStringGridClipboard {
    // Its texts are the grid's.
    Q_DECLARE_TR_FUNCTIONS(TStringGrid)

  public:
    // Columns first..last as clipboard text.
    static QByteArray CellsText(const TStringGridModel &model, int first, int last);
    // Puts a copy's text on the clipboard.
    static void Offer(QByteArray utf8);
    // The clipboard's text as UTF-8 bytes, null where it holds none. Another X program's text
    // may stay where its reply holds it until Release(), which the reader calls once done.
    static QByteArray Text();
    static void Release();
    // "the cell" or "1,234 cells", for the messages of a command that ran out of memory.
    static QString Cells(qint64 count);
};
