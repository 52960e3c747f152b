/*
 * Turns the dashboard's JSON reply into plain structs and back, and prepares its colours and
 * amounts for display. Reading starts at DashboardData::fromJson and goes down level by level,
 * each checking that it has an object before reading its keys. An exception at any depth leaves
 * through all the levels above, so a caller gets a complete DashboardData or none. Writing mirrors
 * the reading with the same keys, so a field added to one side belongs on the other too.
 */
#include "patients/dashboard/DashboardData.h"

#include "frame/text/Formats.h"
#include "frame/text/IsoDates.h"
#include "frame/text/MessageCatalogue.h"

#include <QLocale>

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// Reads a required text and parses it as an ISO date and time. An unreadable one throws with the
// key in the message, for instance "startDate", so that no invalid QDateTime reaches the schedule.
QDateTime readDashboardMoment(const Json &object, const char *key)
{
    const QString text = json::requireString(object, key);
    const QDateTime moment = isodates::readIsoDateTime(text);
    if (!moment.isValid())
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0%1\u00a0» n'est pas une date.")
                            .arg(QString::fromLatin1(key)));
    return moment;
}

std::string dashboardMomentText(const QDateTime &moment)
{
    // This format has whole seconds, so milliseconds are lost in writing: 10:30:15.250 becomes
    // 10:30:15.
    return moment.toString(Qt::ISODate).toStdString();
}

// Keeps the order of the array, and an empty array gives an empty list. One bad item throws out of
// the loop, and the items already read are dropped with it.
template<typename T>
QList<T> readDashboardList(const Json &object, const char *key)
{
    QList<T> out;
    for (const Json &item : json::requireArray(object, key))
        out.append(T::fromJson(item));
    return out;
}

template<typename T>
OrderedJson writeDashboardList(const QList<T> &items)
{
    // Started as an array explicitly, so that an empty list is written as [] and not as null.
    OrderedJson out = OrderedJson::array();
    for (const T &item : items)
        out.push_back(item.toJson());
    return out;
}

} // namespace

DashboardAppointment DashboardAppointment::fromJson(const Json &json)
{
    const Json &o = json::requireObject(json, "rendez-vous");
    DashboardAppointment a;
    a.id = json::requireInt(o, "id");
    a.startDate = readDashboardMoment(o, "startDate");
    a.endDate = readDashboardMoment(o, "endDate");
    // Zero and negative numbers are not refused here; the appointments card takes them to mean
    // that there is no patient to open.
    a.patientId = json::requireInt(o, "patientId");
    a.patientFullName = json::requireString(o, "patientFullName");
    a.medicalOfficeId = json::requireInt(o, "medicalOfficeId");
    a.appointmentStatus = json::requireInt(o, "appointmentStatus");
    a.description = json::requireString(o, "description");
    a.place = json::requireString(o, "place");
    a.isAllDay = json::requireBool(o, "isAllDay");
    a.appointmentTypeName = json::requireString(o, "appointmentTypeName");
    a.appointmentTypeIsDefault = json::requireBool(o, "appointmentTypeIsDefault");
    a.appointmentTypeDuration = json::requireInt(o, "appointmentTypeDuration");
    // Kept as text and not checked while reading. An odd colour therefore does not fail the reply;
    // it is settled in color(), through dashboardColor().
    a.appointmentTypeColor = json::requireString(o, "appointmentTypeColor");
    a.appointmentTypeId = json::requireInt(o, "appointmentTypeId");
    a.userId = json::requireInt(o, "userId");
    a.userFullName = json::requireString(o, "userFullName");
    return a;
}

// Writes each key that fromJson() requires, so an appointment written here has all of them when
// read again. The colour goes out as the text that came in, not as the colour painted.
OrderedJson DashboardAppointment::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["startDate"] = dashboardMomentText(startDate);
    out["endDate"] = dashboardMomentText(endDate);
    out["patientId"] = patientId;
    out["patientFullName"] = patientFullName;
    out["medicalOfficeId"] = medicalOfficeId;
    out["appointmentStatus"] = appointmentStatus;
    out["description"] = description;
    out["place"] = place;
    out["isAllDay"] = isAllDay;
    out["appointmentTypeName"] = appointmentTypeName;
    out["appointmentTypeIsDefault"] = appointmentTypeIsDefault;
    out["appointmentTypeDuration"] = appointmentTypeDuration;
    out["appointmentTypeColor"] = appointmentTypeColor;
    out["appointmentTypeId"] = appointmentTypeId;
    out["userId"] = userId;
    out["userFullName"] = userFullName;
    return out;
}

// Parsed anew at each call, so it follows appointmentTypeColor if that changes.
QColor DashboardAppointment::color() const
{
    return dashboardColor(appointmentTypeColor);
}

// The two amounts are taken as sent; nothing here compares the paid part with the total.
PaymentStatusTotal PaymentStatusTotal::fromJson(const Json &json)
{
    const Json &o = json::requireObject(json, "total par statut");
    PaymentStatusTotal t;
    t.paymentStatus = json::requireInt(o, "paymentStatus");
    t.totalAmount = json::requireInt64(o, "totalAmount");
    t.totalPaidAmount = json::requireInt64(o, "totalPaidAmount");
    return t;
}

OrderedJson PaymentStatusTotal::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["paymentStatus"] = paymentStatus;
    out["totalAmount"] = totalAmount;
    out["totalPaidAmount"] = totalPaidAmount;
    return out;
}

DashboardInvoiceSummary DashboardInvoiceSummary::fromJson(const Json &json)
{
    const Json &o = json::requireObject(json, "invoiceDto");
    DashboardInvoiceSummary s;
    s.paymentStatuses = readDashboardList<PaymentStatusTotal>(o, "paymentStatuses");
    // Whole dirhams: a decimal amount fails the reply, and so does one too
    // large for an integer, rather than being cut into another number.
    s.totalPaidAmount = json::requireInt64(o, "totalPaidAmount");
    s.totalAmount = json::requireInt64(o, "totalAmount");
    // Read from the reply, not worked out from the total and the paid amount. The three figures
    // are not checked against each other.
    s.totalRemainingAmount = json::requireInt64(o, "totalRemainingAmount");
    s.totalInvoices = json::requireInt(o, "totalInvoices");
    return s;
}

OrderedJson DashboardInvoiceSummary::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["paymentStatuses"] = writeDashboardList(paymentStatuses);
    out["totalPaidAmount"] = totalPaidAmount;
    out["totalAmount"] = totalAmount;
    out["totalRemainingAmount"] = totalRemainingAmount;
    out["totalInvoices"] = totalInvoices;
    return out;
}

DashboardTodoTask DashboardTodoTask::fromJson(const Json &json)
{
    const Json &o = json::requireObject(json, "tâche");
    // The values follow the order of the struct's fields, notes first. Both are QString, so
    // swapping them would still compile and would show each note as a patient's name.
    return {json::requireString(o, "notes"), json::requireString(o, "patientFullName")};
}

OrderedJson DashboardTodoTask::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["notes"] = notes;
    out["patientFullName"] = patientFullName;
    return out;
}

// All three keys are needed: a reply with good appointments but a bad invoice summary is refused
// entirely. Empty lists are accepted.
DashboardData DashboardData::fromJson(const Json &json)
{
    const Json &o = json::requireObject(json, "data");
    DashboardData d;
    d.appointments = readDashboardList<DashboardAppointment>(o, "appointments");
    d.invoiceDto = DashboardInvoiceSummary::fromJson(json::require(o, "invoiceDto"));
    d.todoTasksDto = readDashboardList<DashboardTodoTask>(o, "todoTasksDto");
    return d;
}

OrderedJson DashboardData::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["appointments"] = writeDashboardList(appointments);
    out["invoiceDto"] = invoiceDto.toJson();
    out["todoTasksDto"] = writeDashboardList(todoTasksDto);
    return out;
}

QColor dashboardColor(const QString &text)
{
    const QColor fallback(0x1B, 0x5E, 0x20);
    QString hex;
    // The length is measured with the "#" still in place, so both "1E88E5" and "#1E88E5" become
    // "ff1E88E5". The eight digits of "#801E88E5" already include an opacity and get no prefix.
    if (text.size() == 6 || text.size() == 7)
        hex = QStringLiteral("ff");
    hex += QString(text).remove(QLatin1Char('#'));
    bool ok = false;
    // Parsed as 64 bits so that a number too long for a colour is still seen whole: nine digits
    // such as "1801E88E5" exceed 0xFFFFFFFF and give the fallback, where a cast alone would
    // silently drop the leading 1.
    const quint64 value = hex.toULongLong(&ok, 16);
    if (!ok || hex.isEmpty() || value > 0xFFFFFFFFull)
        return fallback;
    // fromRgba() keeps the opacity, which the QColor constructor taking a QRgb would ignore.
    // "801E88E5" thus gives an alpha of 128, and "001E88E5" an alpha of 0, which the next test
    // replaces by the fallback.
    const QColor color = QColor::fromRgba(QRgb(quint32(value)));
    // A colour of opacity 0 would hide the appointment altogether.
    if (color.alpha() == 0)
        return fallback;
    return color;
}

// Joins the formatted number and the catalogue's currency with an ordinary space. The income card
// uses the result for its slices and its legend.
QString formatDirhams(qint64 amount)
{
    // Whole dirhams, written digit for digit (a double would round the largest).
    return formatWholeAmount(amount) + QLatin1Char(' ') + MessageCatalogue::currency();
}
