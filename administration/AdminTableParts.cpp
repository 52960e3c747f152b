/*
 * Builds the common pieces of the tables: the card with its heading, the scrolling rows, the
 * loading and empty pages, and the question before a deletion. The functions keep no state; they
 * return raw pointers, directly, in a small struct or through reference parameters. Pages and
 * cards are made without a parent, so the caller must place them, and what they contain is deleted
 * with them. A table usually puts the area from rowsScrollArea in the column of tableCard and
 * styles its lines with rowStyleSheet.
 */
#include "administration/AdminTableParts.h"

#include "administration/AdminIcons.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/display/Confirmation.h"

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace admintable {

QString rgba(const QColor &colour, double alpha)
{
    // The colour's own alpha is ignored in favour of the argument. A plain %4 formats the number
    // in the C locale, so 0.1 on (33,150,243) gives "rgba(33,150,243,0.1)" with a point even on a
    // French system, where a comma would break the style sheet.
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(alpha);
}

QLabel *selectionChip(QWidget *parent)
{
    auto *chip = new QLabel(parent);
    chip->setObjectName(QStringLiteral("selectionChip"));
    chip->setStyleSheet(QStringLiteral("background: rgba(33,150,243,0.10); border-radius: 12px; padding: 5px 12px;"
                                       " color: #1565C0; font-size: 13px; font-weight: 600;"));
    return chip;
}

QWidget *spinnerPage(const QString &spinnerName)
{
    auto *pending = new QWidget;
    auto *layout = new QVBoxLayout(pending);
    // Made without a parent; adding it to the layout below hands it to the page.
    auto *spinner = new BusyIndicator(36);
    spinner->setObjectName(spinnerName);
    layout->addStretch();
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    layout->addStretch();
    return pending;
}

EmptyState emptyState(const QString &name, const QString &createLabel)
{
    EmptyState empty;
    empty.page = new QWidget;
    empty.page->setObjectName(name);
    auto *layout = new QVBoxLayout(empty.page);
    layout->setSpacing(10);
    empty.icon = new QLabel(empty.page);
    empty.icon->setAlignment(Qt::AlignCenter);
    empty.title = new QLabel(empty.page);
    empty.title->setObjectName(QStringLiteral("emptyTitle"));
    empty.title->setAlignment(Qt::AlignCenter);
    empty.text = new QLabel(empty.page);
    empty.text->setObjectName(QStringLiteral("emptyText"));
    empty.text->setAlignment(Qt::AlignCenter);
    empty.text->setStyleSheet(QStringLiteral("font-size: 14px; color: #757575;"));
    empty.create = new QPushButton(theme::icon(adminicons::add, Qt::white, 20), createLabel, empty.page);
    empty.create->setObjectName(QStringLiteral("emptyCreateButton"));
    empty.create->setCursor(Qt::PointingHandCursor);
    empty.create->setStyleSheet(QStringLiteral("QPushButton { background: #2196F3; color: white; border: none; border-radius: 8px;"
                                               " padding: 10px 20px; font-size: 14px; font-weight: 600; }"
                                               "QPushButton:hover { background: #1E88E5; }"));
    // This stretch and the one at the end share the spare height equally, which holds the group in
    // the middle.
    layout->addStretch();
    layout->addWidget(empty.icon);
    layout->addWidget(empty.title);
    layout->addWidget(empty.text);
    layout->addSpacing(8);
    layout->addWidget(empty.create, 0, Qt::AlignCenter);
    layout->addStretch();
    return empty;
}

TableCard tableCard(const QString &cardName, const QString &headerName)
{
    TableCard table;
    table.card = new QFrame;
    table.card->setObjectName(cardName);
    table.card->setStyleSheet(
        QStringLiteral("#%1 { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }").arg(cardName));
    table.column = new QVBoxLayout(table.card);
    // One pixel on each side keeps the heading and the rows from painting over the card's 1 px
    // border.
    table.column->setContentsMargins(1, 1, 1, 1);
    table.column->setSpacing(0);
    table.header = new QFrame(table.card);
    table.header->setObjectName(headerName);
    // The heading sits 1 px inside the card, so its top corners use 11 px against the card's 12
    // and follow the same curve.
    table.header->setStyleSheet(QStringLiteral("#%1 { background: #F5F5F5; border: none; border-bottom: 1px solid #E0E0E0;"
                                               " border-top-left-radius: 11px; border-top-right-radius: 11px; }")
                                    .arg(headerName));
    table.headerRow = new QHBoxLayout(table.header);
    table.headerRow->setContentsMargins(8, 6, 16, 6);
    table.headerRow->setSpacing(12);
    table.column->addWidget(table.header);
    return table;
}

QLabel *actionsHeading(QWidget *header)
{
    auto *actions = new QLabel(QStringLiteral("Actions"), header);
    actions->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    actions->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600; color: rgba(0,0,0,222);"));
    return actions;
}

QString rowStyleSheet(const QString &name, bool selected)
{
    // The name must be the object name of the row, or the rule matches nothing. Both variants have
    // the same bottom border, so selecting a line changes its colour and not its height.
    return selected ? QStringLiteral("#%1 { background: rgba(33,150,243,0.05); border: none;"
                                     " border-bottom: 1px solid #EEEEEE; }").arg(name)
                    : QStringLiteral("#%1 { background: white; border: none; border-bottom: 1px solid #EEEEEE; }").arg(name);
}

QCheckBox *centredCheckBox(QWidget *parent, QWidget *&host)
{
    // The box belongs to this cell, so the caller lays out the host and not the box; deleting the
    // host deletes both.
    host = new QWidget(parent);
    auto *layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new QCheckBox(host);
    layout->addWidget(box, 0, Qt::AlignCenter);
    return box;
}

QScrollArea *rowsScrollArea(const QString &scrollName, const QString &name, QWidget *parent, QWidget *&host,
                            QVBoxLayout *&rows)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(scrollName);
    // Lets the host follow the width of the viewport. With the horizontal bar off, a host that
    // kept its own width could have a part nobody can reach.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    host = new QWidget;
    host->setObjectName(name);
    host->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(name));
    rows = new QVBoxLayout(host);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Rows have to be inserted before this stretch, at index count() - 1: 0 in an empty table, 3
    // when three rows are there. With addWidget they would land below it, at the bottom of the
    // area.
    rows->addStretch();
    // The scroll area takes ownership of the host. The layout is already in place, as QScrollArea
    // needs it to be before setWidget.
    scroll->setWidget(host);
    return scroll;
}

QCoro::Task<bool> confirmDeletion(QWidget *context, QString title, QString text)
{
    // The title and text come by value and are moved into this local, which lives in the coroutine
    // frame. They stay valid while the question is open, when the caller's own strings may be
    // gone.
    ConfirmationTexts texts;
    texts.title = std::move(title);
    texts.text = std::move(text);
    texts.cancelLabel = QStringLiteral("Annuler");
    texts.confirmLabel = QStringLiteral("Supprimer");
    bool confirmed = false;
    try {
        // The exception stops here, so callers need no try block of their own and have only the
        // boolean to test.
        confirmed = co_await askConfirmation(context, texts);
    } catch (...) {
        confirmed = false;
    }
    co_return confirmed;
}

} // namespace admintable
