/*
 * Holds the four dashboard cards in a scrolling page and moves them between one and two columns as
 * the window's width changes. The cards are made once and live as children of the content widget;
 * a switch only changes which layout holds them. Construction, showing and resizing, of this
 * widget or its window, all lead to arrange(), which does nothing unless the number of columns has
 * to change.
 */
#include "patients/dashboard/DashboardLayout.h"

#include "frame/theme/Theme.h"
#include "patients/dashboard/DashboardCards.h"

#include <QBoxLayout>
#include <QEvent>
#include <QResizeEvent>

DashboardLayout::DashboardLayout(const DashboardData &data, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("dashboardLayout"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("dashboardContent"));
    // The page's colour through the palette: a style sheet of its own would
    // have every card and label below polished by it once more.
    QPalette palette = m_content->palette();
    palette.setColor(QPalette::Window, theme::pageBackground);
    m_content->setPalette(palette);
    m_content->setAutoFillBackground(true);
    // Put in place before the cards are made: handing the scroll area a full
    // content afterwards would move (and restyle) every widget of it again.
    setWidget(m_content);
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight, m_content);
    m_columns->setContentsMargins(8, 8, 8, 8);
    m_columns->setSpacing(8);
    m_left = new QVBoxLayout;
    m_left->setSpacing(8);
    m_right = new QVBoxLayout;
    m_right->setSpacing(8);
    m_columns->addLayout(m_left, 1);
    m_columns->addLayout(m_right, 2);
    // The cards are children of the content but in no layout yet; arrange() places them at the end
    // of the constructor.
    m_appointments = new DashboardAppointmentsCard(data.appointments, m_content);
    m_income = new DashboardIncomeCard(data.invoiceDto, m_content);
    m_todo = new DashboardTodoCard(data.todoTasksDto, m_content);
    m_waitingRoom = new DashboardWaitingRoomCard(m_content);
    arrange();
}

void DashboardLayout::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    // The columns follow the window's width, as every layout switch does.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        // The top-level window can differ from the one seen before, as when the page is put into
        // another parent. The filter moves along, so that only the current window is watched.
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    arrange();
}

bool DashboardLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        arrange();
    // The resize is only observed: the event goes on to the base class and to the window as usual.
    return QScrollArea::eventFilter(watched, event);
}

void DashboardLayout::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    arrange();
}

// Uses the window's width, not that of this area, so neighbours such as a side panel do not count.
// A width equal to wideLayoutWidth already gives two columns.
void DashboardLayout::arrange()
{
    const QWidget *top = window();
    const int width = top && top != this ? top->width() : this->width();
    const bool two = width >= theme::wideLayoutWidth;
    // m_twoColumns starts as false, so without m_arranged a first call in a narrow window would
    // look like no change and leave the cards unplaced.
    if (m_arranged && two == m_twoColumns)
        return;
    m_arranged = true;
    m_twoColumns = two;
    // A card is in one of the two columns at most; removing it from the other does nothing. It
    // stays a child of the content widget throughout.
    for (QWidget *card : {static_cast<QWidget *>(m_appointments), static_cast<QWidget *>(m_income),
                          static_cast<QWidget *>(m_todo), static_cast<QWidget *>(m_waitingRoom)}) {
        m_left->removeWidget(card);
        m_right->removeWidget(card);
    }
    // With the cards out, only the stretches remain. takeAt() hands them over, so they are deleted
    // here; left in place, they would pile up with each switch.
    while (QLayoutItem *item = m_left->takeAt(0))
        delete item;
    while (QLayoutItem *item = m_right->takeAt(0))
        delete item;
    if (two) {
        m_left->addWidget(m_appointments);
        m_left->addWidget(m_todo);
        m_left->addStretch(1);
        m_right->addWidget(m_income);
        m_right->addWidget(m_waitingRoom);
        m_right->addStretch(1);
        // A window that leaves 900 px for the columns gives 300 to the left and 600 to the right,
        // if the cards' minimum widths allow it.
        m_columns->setStretch(0, 1);
        m_columns->setStretch(1, 2);
    } else {
        m_left->addWidget(m_appointments);
        m_left->addWidget(m_income);
        m_left->addWidget(m_todo);
        m_left->addWidget(m_waitingRoom);
        m_left->addStretch(1);
        m_columns->setStretch(0, 1);
        // The right column is empty now, and without a stretch it leaves the whole width to the
        // left one.
        m_columns->setStretch(1, 0);
    }
}
