#pragma once

#include <QString>

class QScrollArea;
class QVBoxLayout;
class QWidget;

// The parts the administration's sortable tables share, in the practice's style.
namespace admintable {

// A frameless vertical scroll area over a white host named `name`, whose
// layout holds the rows above a closing stretch.
QScrollArea *rowsScrollArea(const QString &scrollName, const QString &name, QWidget *parent, QWidget *&host,
                            QVBoxLayout *&rows);

} // namespace admintable
