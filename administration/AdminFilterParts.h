#pragma once

#include <QString>

class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The parts the administration's lists and filter panels share: the title
// row with its close button, the search field, and the scrolling rows of a
// table, in the practice's style.
namespace adminfilter {

// Adds the title and a close button ("filterCloseButton") to the column; the
// caller connects the button.
QToolButton *addHeader(QVBoxLayout *column, const QString &title, QWidget *panel);

// A search field ("filterSearchField") showing the text, with its icon.
QLineEdit *searchField(const QString &placeholder, const QString &text, QWidget *panel);

// A frameless vertical scroll area over a white host named `name`, whose
// layout holds the rows above a closing stretch.
QScrollArea *rowsScrollArea(const QString &scrollName, const QString &name, QWidget *parent, QWidget *&host,
                            QVBoxLayout *&rows);

} // namespace adminfilter
