#pragma once

#include "frame/net/Json.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

// One appointment as the dashboard receives it.
struct DashboardAppointment
{
    int id = 0;
    QDateTime startDate;
    QDateTime endDate;
    int patientId = 0;
    QString patientFullName;
    int medicalOfficeId = 0;
    int appointmentStatus = 0; // a StatusAppointment index, held as sent
    QString description;
    QString place;
    bool isAllDay = false;
    QString appointmentTypeName;
    bool appointmentTypeIsDefault = false;
    int appointmentTypeDuration = 0;
    QString appointmentTypeColor;
    int appointmentTypeId = 0;
    int userId = 0;
    QString userFullName;

    static DashboardAppointment fromJson(const Json &json);
    OrderedJson toJson() const;

    // The type's colour as the schedule paints it.
    QColor color() const;
};

struct PaymentStatusTotal
{
    int paymentStatus = 0;
    qint64 totalAmount = 0;
    qint64 totalPaidAmount = 0;

    static PaymentStatusTotal fromJson(const Json &json);
    OrderedJson toJson() const;
};

// The month's invoices. Amounts are whole dirhams: a reply with a decimal
// amount, or one beyond a 64-bit integer, is refused as a whole.
struct DashboardInvoiceSummary
{
    QList<PaymentStatusTotal> paymentStatuses;
    qint64 totalPaidAmount = 0;
    qint64 totalAmount = 0;
    qint64 totalRemainingAmount = 0;
    int totalInvoices = 0;

    static DashboardInvoiceSummary fromJson(const Json &json);
    OrderedJson toJson() const;
};

struct DashboardTodoTask
{
    QString notes;
    QString patientFullName;

    static DashboardTodoTask fromJson(const Json &json);
    OrderedJson toJson() const;
};

// The reply of the dashboard's one request; every key is required.
struct DashboardData
{
    QList<DashboardAppointment> appointments;
    DashboardInvoiceSummary invoiceDto;
    QList<DashboardTodoTask> todoTasksDto;

    static DashboardData fromJson(const Json &json);
    OrderedJson toJson() const;
};

// A colour text of the back-end ("#1E88E5", "1E88E5", "#801E88E5"): 6 or 7
// characters are made opaque, then the hexadecimal digits give opacity, red,
// green and blue. An unreadable text, or one that would be fully transparent,
// gives the opaque dark green #1B5E20: no appointment is invisible.
QColor dashboardColor(const QString &text);

// "1 250,00 DH".
QString formatDirhams(qint64 amount);
