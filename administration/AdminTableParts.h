#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QCheckBox;
class QColor;
class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The parts the administration's sortable tables share, in the practice's style.
namespace admintable {

// A colour as a style sheet writes it with its own opacity.
QString rgba(const QColor &colour, double alpha);

// "selectionChip": the blue count of the selected lines, for the toolbar.
QLabel *selectionChip(QWidget *parent);

// The page of a first load: a spinner named `spinnerName` in its middle.
QWidget *spinnerPage(const QString &spinnerName);

// The page `name` shown when there is no line: an icon, "emptyTitle",
// "emptyText" and "emptyCreateButton" labelled `createLabel`, in a centred
// column. The caller fills the texts and connects the button.
struct EmptyState
{
    QWidget *page = nullptr;
    QLabel *icon = nullptr;
    QLabel *title = nullptr;
    QLabel *text = nullptr;
    QPushButton *create = nullptr;
};
EmptyState emptyState(const QString &name, const QString &createLabel);

// The white rounded card `cardName` of a table, whose column holds its grey
// heading row `headerName` at the top; the caller fills the heading row and
// adds the scrolling rows below it.
struct TableCard
{
    QFrame *card = nullptr;
    QVBoxLayout *column = nullptr;
    QFrame *header = nullptr;
    QHBoxLayout *headerRow = nullptr;
};
TableCard tableCard(const QString &cardName, const QString &headerName);

// "Actions", at the right of the heading row.
QLabel *actionsHeading(QWidget *header);

// The style of the line `name`, tinted blue while it is selected.
QString rowStyleSheet(const QString &name, bool selected);

// A check box in the middle of a cell of its own, `host`, for the first column.
QCheckBox *centredCheckBox(QWidget *parent, QWidget *&host);

// A frameless vertical scroll area over a white host named `name`, whose
// layout holds the rows above a closing stretch.
QScrollArea *rowsScrollArea(const QString &scrollName, const QString &name, QWidget *parent, QWidget *&host,
                            QVBoxLayout *&rows);

// Asks before a deletion, with "Annuler" and "Supprimer": true when the user
// confirms. A question that could not be asked counts as a refusal.
QCoro::Task<bool> confirmDeletion(QWidget *context, QString title, QString text);

} // namespace admintable
