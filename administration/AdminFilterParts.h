#pragma once

#include <QString>

class QLineEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The parts the administration's filter panels share: the title row with its
// close button, and the search field, in the practice's style.
namespace adminfilter {

// Adds the title and a close button ("filterCloseButton") to the column; the
// caller connects the button.
QToolButton *addHeader(QVBoxLayout *column, const QString &title, QWidget *panel);

// A search field ("filterSearchField") showing the text, with its icon.
QLineEdit *searchField(const QString &placeholder, const QString &text, QWidget *panel);

} // namespace adminfilter
