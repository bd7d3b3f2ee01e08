#pragma once

// Small helpers shared by the window tests: finding controls, reading the error box while it
// is up, and the arrangement computed independently of the program.

#include "TStringGrid.h"
#include "UnitMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <memory>
#include <optional>

inline TStringGrid *GridOf(QWidget *form, const char *name) {
    return form->findChild<TStringGrid *>(QLatin1String(name));
}

inline QPushButton *ButtonOf(QWidget *form, const char *name) {
    return form->findChild<QPushButton *>(QLatin1String(name));
}

inline QStringList CellsOf(const TStringGrid *grid) {
    QStringList cells;
    for (int c = 0; c < grid->ColCount(); ++c)
        cells << grid->Cells(c);
    return cells;
}

// What the error box showed.
struct SeenBox {
    QString title;
    QString text;
    QString detailedText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    bool okButton = false;
    bool applicationModal = false;
    QSize size;
};

// Watches for the error box from a repeating 0 ms timer, which runs inside the box's own event
// loop: records what it shows and presses OK. Start it before the action that raises the box.
class BoxWatcher {
  public:
    BoxWatcher() {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            SeenBox seen;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.detailedText = box->detailedText();
            seen.icon = box->icon();
            seen.buttonCount = static_cast<int>(box->buttons().size());
            seen.okButton = box->button(QMessageBox::Ok) != nullptr;
            seen.applicationModal = box->isModal();
            seen.size = box->frameGeometry().size();
            m_seen.push_back(seen);
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->close();
        });
        m_timer.start();
    }

    const std::vector<SeenBox> &Seen() const { return m_seen; }

  private:
    QTimer m_timer;
    std::vector<SeenBox> m_seen;
};

// The arrangement as the user expects it, written without the program's own code: each text
// read as a plain decimal integer (the tests feed only such texts here), positives, then zeros,
// then negatives, each group in its first order.
inline QStringList ExpectedArrangement(const QStringList &texts) {
    std::vector<long long> values;
    for (const QString &t : texts)
        values.push_back(t.trimmed().toLongLong());
    std::stable_sort(values.begin(), values.end(), [](long long a, long long b) {
        auto rank = [](long long v) { return v > 0 ? 0 : v == 0 ? 1 : 2; };
        return rank(a) < rank(b);
    });
    QStringList out;
    for (long long v : values)
        out << QString::number(v);
    return out;
}
