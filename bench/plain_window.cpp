// The main window built the plain way, with nothing of ours: two 1x5 table views, five push
// buttons, the same places, sizes, captions, font and scrolling client area. The start-up
// benchmark holds signrow against it.
#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The model is a child of its table and goes with it. Hiding the headers leaves their section
// sizes in force, so they still set the cells to 65 by 25: five columns take 325 pixels, more than
// a 320-pixel table shows, and the row scrolls sideways.
void AddTable(QWidget *parent, const QRect &geometry) {
    auto *table = new QTableView(parent);
    table->setModel(new QStandardItemModel(1, 5, table));
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setDefaultSectionSize(65);
    table->verticalHeader()->setDefaultSectionSize(25);
    table->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    table->setGeometry(geometry);
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    const QString tahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    // Without this file the program still runs, and Qt substitutes another font if no Tahoma is
    // installed.
    if (QFileInfo::exists(tahoma))
        QFontDatabase::addApplicationFont(tahoma);

    // Declared after the application, so it is destroyed first, along with the widgets parented
    // below it.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    window.setFont(font);
    window.setBackgroundRole(QPalette::Button);
    window.setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    // The client grows with the viewport but stops shrinking at its minimum size, where scroll
    // bars take over.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setBackgroundRole(QPalette::Button);
    layout->addWidget(scroll);
    auto *client = new QWidget;
    // The far edges of the tables: 8 + 320 = 328 across, 144 + 57 = 201 down.
    client->setMinimumSize(328, 201);
    scroll->setWidget(client);

    AddTable(client, QRect(8, 8, 320, 49));
    const struct {
        const char *caption;
        QRect geometry;
    } buttons[] = {
        {"+", {8, 72, 33, 25}},      {"-", {47, 72, 32, 25}},          {"random", {96, 72, 75, 25}},
        {"выход", {8, 112, 75, 25}}, {"выполнить", {192, 72, 75, 25}},
    };
    // Creation order is also the Tab order, so the buttons come between the two tables.
    for (const auto &[caption, geometry] : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(caption), client);
        button->setGeometry(geometry);
        // Outside a dialog this is off by default; with it on, Enter presses the focused button.
        button->setAutoDefault(true);
    }
    AddTable(client, QRect(8, 144, 320, 57));

    window.move(603, 188);
    window.resize(469, 349);
    window.show();
    return application.exec();
}
