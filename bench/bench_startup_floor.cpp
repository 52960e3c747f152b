// The floor of the start-up: an empty Qt Widgets window with two fields, a
// button and a 20 x 5 table, until its first frame is painted; then it prints
// its resident memory and ends.
#include "StartupSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    startup::endAtFirstPaintOf(QStringLiteral("floorWindow"));
    QWidget window;
    window.setObjectName(QStringLiteral("floorWindow"));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLineEdit(&window));
    layout->addWidget(new QLineEdit(&window));
    layout->addWidget(new QPushButton(QStringLiteral("Se connecter"), &window));
    auto *table = new QTableWidget(20, 5, &window);
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 5; ++column)
            table->setItem(row, column, new QTableWidgetItem(QStringLiteral("%1 x %2").arg(row).arg(column)));
    layout->addWidget(table);
    window.resize(1280, 800);
    window.show();
    return QApplication::exec();
}
