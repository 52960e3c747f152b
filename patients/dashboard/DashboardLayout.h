#pragma once

#include "patients/dashboard/DashboardData.h"

#include <QScrollArea>

class DashboardAppointmentsCard;
class DashboardIncomeCard;
class DashboardTodoCard;
class DashboardWaitingRoomCard;
class QBoxLayout;
class QVBoxLayout;

// The four cards: from a window of 600 px, a third of the width on the left
// (appointments over to-dos) and two thirds on the right (income over the
// waiting room); below, one column.
class DashboardLayout : public QScrollArea
{
    Q_OBJECT

public:
    explicit DashboardLayout(const DashboardData &data, QWidget *parent = nullptr);

    bool isTwoColumns() const { return m_twoColumns; }
    DashboardAppointmentsCard *appointmentsCard() const { return m_appointments; }
    DashboardIncomeCard *incomeCard() const { return m_income; }
    DashboardTodoCard *todoCard() const { return m_todo; }
    DashboardWaitingRoomCard *waitingRoomCard() const { return m_waitingRoom; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void arrange();

    QWidget *m_content = nullptr;
    QBoxLayout *m_columns = nullptr;
    QVBoxLayout *m_left = nullptr;
    QVBoxLayout *m_right = nullptr;
    DashboardAppointmentsCard *m_appointments = nullptr;
    DashboardIncomeCard *m_income = nullptr;
    DashboardTodoCard *m_todo = nullptr;
    DashboardWaitingRoomCard *m_waitingRoom = nullptr;
    QWidget *m_watchedWindow = nullptr;
    bool m_twoColumns = false;
    bool m_arranged = false;
};
