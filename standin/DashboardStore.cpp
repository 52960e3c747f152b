#include "standin/DashboardStore.h"

#include "standin/AppointmentStore.h"
#include "standin/InvoiceStore.h"
#include "standin/PatientStore.h"
#include "standin/RecordStore.h"

#include <QMap>

#include <algorithm>

namespace standin {

namespace {

std::string dashboardDate(const QDateTime &moment)
{
    return AppointmentStore::dateText(moment).toStdString();
}

// Centimes to the whole dirhams the dashboard reports, rounded to the nearest.
qint64 wholeDirhams(qint64 centimes)
{
    return (centimes >= 0 ? centimes + 50 : centimes - 50) / 100;
}

} // namespace

DashboardStore::DashboardStore(Practice &practice) : m_practice(practice) {}

OrderedJson DashboardStore::dashboardJson(const User *user) const
{
    const AppointmentStore &agenda = m_practice.part<AppointmentStore>();
    PatientStore &patients = m_practice.part<PatientStore>();
    const QDate today = agenda.today();

    // The agenda's own appointments of the two weeks from today: the
    // practitioner's when a practitioner asks, the whole practice's otherwise.
    QList<const StoredAppointment *> shown;
    const bool ownAgenda = user && user->practitioner;
    for (const StoredAppointment &a : agenda.appointments)
        if (a.start.date() >= today && a.start.date() < today.addDays(14) && (!ownAgenda || a.practitionerId == user->id))
            shown << &a;
    std::stable_sort(shown.begin(), shown.end(),
                     [](const StoredAppointment *l, const StoredAppointment *r) { return l->start < r->start; });

    OrderedJson appointments = OrderedJson::array();
    QList<int> seen;
    for (const StoredAppointment *a : shown) {
        const StoredAppointmentType *type = agenda.findType(a->typeId);
        const User *practitioner = m_practice.findUser(a->practitionerId);
        OrderedJson out;
        out["id"] = a->id;
        out["startDate"] = dashboardDate(a->start);
        out["endDate"] = dashboardDate(a->end);
        out["patientId"] = a->patientId;
        out["patientFullName"] = a->patientFullName ? a->patientFullName->toStdString() : std::string();
        out["medicalOfficeId"] = a->medicalOfficeId;
        out["appointmentStatus"] = a->status;
        out["description"] = a->description.toStdString();
        out["place"] = a->place.toStdString();
        out["isAllDay"] = a->isAllDay;
        out["appointmentTypeName"] = type ? type->name.toStdString() : std::string("Consultation");
        out["appointmentTypeIsDefault"] = type ? type->isDefault : true;
        out["appointmentTypeDuration"] = type ? type->duration : 30;
        out["appointmentTypeColor"] = type ? type->color.toStdString() : std::string("#0077C2");
        out["appointmentTypeId"] = a->typeId;
        out["userId"] = a->practitionerId;
        out["userFullName"] = practitioner ? (QStringLiteral("Dr ") + practitioner->lastName + QLatin1Char(' ')
                                              + practitioner->firstName).toStdString()
                                           : std::string();
        appointments.push_back(out);
        if (a->patientId > 0 && !seen.contains(a->patientId))
            seen << a->patientId;
    }

    // The month's invoices, as the invoice list holds them.
    OrderedJson invoice;
    OrderedJson statuses = OrderedJson::array();
    qint64 total = 0;
    qint64 paid = 0;
    int count = 0;
    QMap<int, QPair<qint64, qint64>> byStatus;
    if (!monthWithoutInvoices) {
        for (const StoredInvoice &each : m_practice.part<InvoiceStore>().invoices) {
            const QDate issued = each.issueDate.date();
            if (issued.year() != today.year() || issued.month() != today.month())
                continue;
            ++count;
            total += each.total();
            paid += each.paid();
            byStatus[each.status()].first += each.total();
            byStatus[each.status()].second += each.paid();
        }
    }
    for (auto it = byStatus.cbegin(); it != byStatus.cend(); ++it) {
        OrderedJson part;
        part["paymentStatus"] = it.key();
        part["totalAmount"] = wholeDirhams(it.value().first);
        part["totalPaidAmount"] = wholeDirhams(it.value().second);
        statuses.push_back(part);
    }
    invoice["paymentStatuses"] = statuses;
    invoice["totalPaidAmount"] = wholeDirhams(paid);
    invoice["totalAmount"] = wholeDirhams(total);
    invoice["totalRemainingAmount"] = qMax<qint64>(0, wholeDirhams(total) - wholeDirhams(paid));
    invoice["totalInvoices"] = count;

    // The to-do notes of the records of the patients seen these two weeks.
    OrderedJson todos = OrderedJson::array();
    RecordStore &records = m_practice.part<RecordStore>();
    for (int patientId : std::as_const(seen)) {
        const StoredPatient *patient = patients.find(patientId);
        if (!patient)
            continue;
        for (const StoredTodo &todo : records.recordOf(patientId, patient->isPregnant).todos) {
            OrderedJson t;
            t["notes"] = todo.notes.toStdString();
            t["patientFullName"] = (patient->lastName + QLatin1Char(' ') + patient->firstName).toStdString();
            todos.push_back(t);
        }
        if (todos.size() >= maximumTodos)
            break;
    }

    OrderedJson data;
    data["appointments"] = appointments;
    data["invoiceDto"] = invoice;
    data["todoTasksDto"] = todos;
    return data;
}

} // namespace standin
