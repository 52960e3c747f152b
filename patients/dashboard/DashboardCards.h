#pragma once

#include "patients/dashboard/DashboardData.h"

#include <QWidget>

class QChart;
class QChartView;
class QLabel;
class QPieSeries;
class ScheduleView;

// One slice of the income doughnut.
struct IncomeSlice
{
    QString label;
    double ratio = 0;
    QString dataLabel;
};

// The schedule as the dashboard shows it: start, end, subject, all-day flag
// and colour of each appointment, in the order they came.
class DashboardScheduleSource
{
public:
    explicit DashboardScheduleSource(QList<DashboardAppointment> appointments)
        : m_appointments(std::move(appointments))
    {
    }

    int count() const { return int(m_appointments.size()); }
    const DashboardAppointment &appointment(int index) const { return m_appointments[index]; }
    QDateTime startTime(int index) const { return m_appointments[index].startDate; }
    QDateTime endTime(int index) const { return m_appointments[index].endDate; }
    QString subject(int index) const { return m_appointments[index].description; }
    bool isAllDay(int index) const { return m_appointments[index].isAllDay; }
    QColor color(int index) const { return m_appointments[index].color(); }

private:
    QList<DashboardAppointment> m_appointments;
};

// A white card with rounded corners holding one part of the dashboard.
class DashboardCard : public QWidget
{
    Q_OBJECT

public:
    explicit DashboardCard(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// "Vos rendez-vous": the schedule, and the count under it. A tap on an
// appointment of a patient opens the patient's record.
class DashboardAppointmentsCard : public DashboardCard
{
    Q_OBJECT

public:
    explicit DashboardAppointmentsCard(QList<DashboardAppointment> appointments, QWidget *parent = nullptr);

    ScheduleView *schedule() const { return m_schedule; }
    QLabel *countLabel() const { return m_count; }
    // What a tap on the entry at `index` does.
    void tapped(int index);

private:
    DashboardScheduleSource m_source;
    ScheduleView *m_schedule = nullptr;
    QLabel *m_count = nullptr;
};

// "Revenus du mois": paid and due as a doughnut.
class DashboardIncomeCard : public DashboardCard
{
    Q_OBJECT

public:
    explicit DashboardIncomeCard(const DashboardInvoiceSummary &invoice, QWidget *parent = nullptr);

    const QList<IncomeSlice> &slices() const { return m_slices; }
    QPieSeries *series() const { return m_series; }
    QChartView *chartView() const { return m_view; }
    // What the legend says, in order.
    QStringList legendLabels() const;

    // The two slices of a month's totals; a month without invoices gives
    // ratios of 0, never a division by zero.
    static QList<IncomeSlice> slicesOf(const DashboardInvoiceSummary &invoice);

private:
    QList<IncomeSlice> m_slices;
    QPieSeries *m_series = nullptr;
    QChartView *m_view = nullptr;
};

// "Tâches à faire": each note with its patient, 300 px high.
class DashboardTodoCard : public DashboardCard
{
    Q_OBJECT

public:
    explicit DashboardTodoCard(const QList<DashboardTodoTask> &tasks, QWidget *parent = nullptr);
};

// "Salle d'attente": empty for now, said with the empty-card animation.
class DashboardWaitingRoomCard : public DashboardCard
{
    Q_OBJECT

public:
    explicit DashboardWaitingRoomCard(QWidget *parent = nullptr);
};
