/*
 * Answers the dashboard's request with one JSON object built from a fixed two-week timetable,
 * fixed invoice totals and fixed to-do texts. Only the current day, the appointment types and the
 * patients come from elsewhere: dashboardJson() reads them from the agenda and the patient store,
 * then lays them over the table rows. It keeps no result between calls, so the reply follows those
 * stores and the monthWithoutInvoices switch.
 */
#include "standin/DashboardStore.h"

#include "standin/AppointmentStore.h"
#include "standin/PatientStore.h"

#include <QRandomGenerator>

namespace standin {

namespace {

// Two values double as markers: hour 0 makes the row last the whole day, whatever its minute, and
// typeId 0 makes it a staff meeting without a patient.
struct DashboardSlot
{
    int dayOffset; // from today
    int hour;
    int minute;
    int typeId;
    const char *description;
};

// Two weeks of the practice, Monday to Saturday, about two a day.
const DashboardSlot dashboardSlots[] = {
    {0, 9, 0, 1, "Consultation de suivi"},
    {0, 10, 30, 8, "Bilan annuel"},
    {0, 14, 0, 1, "Douleurs lombaires"},
    {1, 9, 30, 2, "Visite à domicile"},
    {1, 11, 0, 3, "Échographie abdominale"},
    {1, 16, 0, 7, "Suivi de grossesse, 2e trimestre"},
    {2, 8, 30, 4, "Rappel DTP"},
    {2, 15, 30, 1, "Renouvellement d'ordonnance"},
    {3, 9, 0, 9, "Certificat d'aptitude au sport"},
    {3, 10, 0, 1, "Contrôle tension artérielle"},
    {3, 17, 0, 5, "Bilan pédiatrique"},
    {4, 9, 0, 1, "Consultation"},
    {4, 12, 0, 0, "Réunion d'équipe"},
    {5, 10, 0, 6, "Vaccination du nourrisson"},
    {7, 9, 0, 1, "Suivi diabète"},
    {7, 11, 30, 3, "ECG de repos"},
    {8, 0, 0, 8, "Bilan de santé complet"}, // the whole day
    {9, 9, 30, 1, "Consultation de contrôle"},
    {9, 14, 30, 7, "Suivi de grossesse"},
    {10, 10, 0, 2, "Visite post-opératoire"},
    {10, 16, 30, 1, "Résultats d'analyses"},
    {11, 9, 0, 4, "Vaccin antigrippal"},
    {11, 11, 0, 1, "Toux persistante"},
    {12, 10, 0, 5, "Bilan pédiatrique"},
    {13, 9, 30, 1, "Consultation"},
};

const char *const dashboardNotes[] = {
    "Rappeler pour les résultats du bilan sanguin",
    "Envoyer le courrier au cardiologue",
    "Renouveler l'ordonnance du traitement de fond",
    "Demander le compte rendu de l'échographie",
};

std::string dashboardDate(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
}

} // namespace

DashboardStore::DashboardStore(Practice &practice) : m_practice(practice) {}

OrderedJson DashboardStore::dashboardJson() const
{
    const AppointmentStore &agenda = m_practice.part<AppointmentStore>();
    const QList<const StoredPatient *> active = m_practice.part<PatientStore>().active();
    const QDate today = agenda.today();
    auto fullName = [](const StoredPatient *p) { return p->lastName + QLatin1Char(' ') + p->firstName; };

    OrderedJson appointments = OrderedJson::array();
    // Incremented before use, so rows are numbered from 9001 in table order and keep their ids
    // from one call to the next.
    int id = 9000;
    int patientIndex = 0;
    for (const DashboardSlot &slot : dashboardSlots) {
        const StoredAppointmentType *type = agenda.findType(slot.typeId == 0 ? 1 : slot.typeId);
        const bool allDay = slot.hour == 0;
        const bool meeting = slot.typeId == 0;
        // The index advances only for rows that take a patient, and the modulo returns to the
        // first patient once the list is used up: with 5 patients, the sixth such row gets the
        // first one again. Testing isEmpty() first avoids a modulo by 0.
        const StoredPatient *patient =
            meeting || active.isEmpty() ? nullptr : active[patientIndex++ % int(active.size())];
        const QDateTime start(today.addDays(slot.dayOffset), allDay ? QTime(0, 0) : QTime(slot.hour, slot.minute));
        // In minutes: 1439 for a whole day, so that it ends at 23:59 of the same date and not at
        // the next midnight; 60 for a meeting; otherwise the type's own length, or 30 if the
        // agenda lacks the type.
        const int duration = allDay ? 24 * 60 - 1 : (meeting ? 60 : (type ? type->duration : 30));
        OrderedJson a;
        a["id"] = ++id;
        a["startDate"] = dashboardDate(start);
        a["endDate"] = dashboardDate(start.addSecs(qint64(duration) * 60));
        a["patientId"] = patient ? patient->id : 0;
        a["patientFullName"] = patient ? fullName(patient).toStdString() : std::string();
        a["medicalOfficeId"] = 1;
        a["appointmentStatus"] = slot.dayOffset == 0 && slot.hour < 10 ? 2 : 1;
        a["description"] = slot.description;
        a["place"] = meeting ? "Salle de réunion" : "Cabinet";
        a["isAllDay"] = allDay;
        a["appointmentTypeName"] = meeting ? "Réunion" : (type ? type->name.toStdString() : std::string("Consultation"));
        a["appointmentTypeIsDefault"] = slot.typeId <= 4;
        a["appointmentTypeDuration"] = duration;
        a["appointmentTypeColor"] = meeting ? "#546E7A" : (type ? type->color.toStdString() : std::string("#0077C2"));
        a["appointmentTypeId"] = meeting ? 1 : slot.typeId;
        a["userId"] = 2;
        a["userFullName"] = "Dr Benali Salma";
        appointments.push_back(a);
    }

    OrderedJson invoice;
    OrderedJson statuses = OrderedJson::array();
    if (monthWithoutInvoices) {
        invoice["paymentStatuses"] = statuses;
        invoice["totalPaidAmount"] = 0;
        invoice["totalAmount"] = 0;
        invoice["totalRemainingAmount"] = 0;
        invoice["totalInvoices"] = 0;
    } else {
        // Amounts in whole dirhams, as the back-end sums them.
        const struct { int status; qint64 total; qint64 paid; } parts[] = {
            {0, 3150, 0}, {1, 5400, 2400}, {2, 9900, 9900}};
        for (const auto &p : parts) {
            OrderedJson s;
            s["paymentStatus"] = p.status;
            s["totalAmount"] = p.total;
            s["totalPaidAmount"] = p.paid;
            statuses.push_back(s);
        }
        invoice["paymentStatuses"] = statuses;
        // These totals are written out, not summed from the parts, so both must change together:
        // 3150 + 5400 + 9900 = 18450 billed, 0 + 2400 + 9900 = 12300 paid, 6150 left.
        invoice["totalPaidAmount"] = 12300;
        invoice["totalAmount"] = 18450;
        invoice["totalRemainingAmount"] = 6150;
        invoice["totalInvoices"] = 37;
    }

    OrderedJson todos = OrderedJson::array();
    // Patients are taken from the end of the active list, whereas appointments start at its front.
    // The second bound keeps the index from going below 0: 2 patients give 2 notes.
    for (int i = 0; i < int(std::size(dashboardNotes)) && i < active.size(); ++i) {
        OrderedJson t;
        t["notes"] = dashboardNotes[i];
        t["patientFullName"] = fullName(active[active.size() - 1 - i]).toStdString();
        todos.push_back(t);
    }

    OrderedJson data;
    data["appointments"] = appointments;
    data["invoiceDto"] = invoice;
    data["todoTasksDto"] = todos;
    return data;
}

} // namespace standin
