/*
 * Fills and serves the practitioners' agendas: a fixed table of types and a generated run of
 * appointments, both turned into ordered JSON on request. Seeding clears the lists, loads the
 * types first, then walks the practitioners and their days, drawing slots from one random
 * generator with a fixed seed, so the same today, types, users and patients give the same agendas.
 * Patients and users come from the practice, and an appointment copies its patient's name when it
 * is made. Lookups hand out pointers into the public lists, which hold only until those lists
 * change.
 */
#include "standin/AppointmentStore.h"

#include "standin/PatientStore.h"

#include <QRandomGenerator>

namespace standin {

namespace {

// The owner is 0 for a shared type, otherwise the id of the one practitioner who is offered it.
struct TypeSeed
{
    int id;
    const char *name;
    int duration;
    const char *color;
    int owner;
};

// Ids 1, 2 and 3 must stay, because seed() looks them up for the urgent visits, team meetings and
// training days and dereferences the result.
const TypeSeed typeSeeds[] = {
    {1, "Consultation", 30, "#0077C2", 0},
    {2, "Visite", 30, "#388e3c", 0},
    {3, "Examen", 30, "#fff176", 0},
    {4, "Vaccination", 30, "#616161", 0},
    {5, "Bilan pédiatrique", 45, "#8E24AA", 2},
    {6, "Vaccination du nourrisson", 20, "#00897B", 2},
    {7, "Suivi de grossesse", 30, "#D81B60", 1},
    {8, "Bilan annuel", 45, "#F4511E", 1},
    {9, "Certificat médical", 15, "#5D4037", 4},
};

// The practitioners whose agendas are filled.
const int practitionerIds[] = {2, 1, 4};

const char *const notesSeeds[] = {"", "", "", "Premier rendez-vous", "Apporter les dernières analyses",
                                  "Renouvellement d'ordonnance", "Contrôle après traitement", "Patient à jeun"};

} // namespace

AppointmentStore::AppointmentStore(Practice &practice) : m_practice(practice), m_today(QDate::currentDate())
{
    seed();
}

void AppointmentStore::reseed(QDate today)
{
    m_today = today;
    seed();
}

void AppointmentStore::seed()
{
    types.clear();
    appointments.clear();
    for (const TypeSeed &t : typeSeeds)
        // The four built-in types are the back-end's defaults.
        types.append({t.id, QString::fromUtf8(t.name), t.duration, t.owner == 0, QString::fromLatin1(t.color), t.owner});
    // New types start at 101, clear of the seeded ids 1 to 9, while appointments are numbered from
    // 1 again.
    m_lastTypeId = 100;
    m_lastAppointmentId = 0;

    const QList<StoredPatient> &patients = m_practice.part<PatientStore>().patients;
    // Types, gaps, patients and notes are all drawn from this one sequence, so adding, dropping or
    // reordering a draw changes what follows it, for later practitioners too.
    QRandomGenerator rng(20260309u);
    // Both ends are included: 14 days back, today and 28 days ahead make 43 dates, less the
    // Sundays.
    const QDate first = m_today.addDays(-14);
    const QDate last = m_today.addDays(28);
    for (const int practitioner : practitionerIds) {
        const User *user = m_practice.findUser(practitioner);
        const int office = user ? user->medicalOfficeId : 1;
        const QList<const StoredAppointmentType *> offered = typesOf(practitioner);
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            if (day.dayOfWeek() == Qt::Sunday)
                continue;
            // Appends one appointment and returns a pointer to it, valid until the next append. A
            // patient index of -1 leaves the patient id at 0, the name unset and the description
            // empty.
            auto add = [&](QTime from, int minutes, int patientIndex, const StoredAppointmentType &type) {
                StoredAppointment a;
                a.id = nextAppointmentId();
                a.start = QDateTime(day, from);
                a.end = a.start.addSecs(minutes * 60);
                a.typeId = type.id;
                a.place = QStringLiteral("Cabinet");
                a.medicalOfficeId = office;
                a.practitionerId = practitioner;
                a.notes = QString::fromUtf8(notesSeeds[rng.bounded(int(std::size(notesSeeds)))]);
                if (patientIndex >= 0 && patientIndex < patients.size()) {
                    const StoredPatient &p = patients[patientIndex];
                    a.patientId = p.id;
                    a.patientFullName = p.lastName + QLatin1Char(' ') + p.firstName;
                    a.description = type.name + QStringLiteral(" - ") + *a.patientFullName;
                }
                appointments.append(a);
                return &appointments.last();
            };
            // The day, from 08:30 to 19:00, with room left between appointments.
            QTime at(8, 30);
            const QTime close(19, 0);
            const bool saturday = day.dayOfWeek() == Qt::Saturday;
            const QTime stop = saturday ? QTime(13, 0) : close;
            while (at < stop) {
                // A slot that would start in the midday break moves to 13:30. On Saturdays that is
                // past the 13:00 stop, so the loop ends.
                if (at >= QTime(12, 0) && at < QTime(13, 30)) {
                    at = QTime(13, 30);
                    continue;
                }
                const StoredAppointmentType &type = *offered[rng.bounded(int(offered.size()))];
                const int minutes = type.duration;
                // The end has to fit before closing: 18:45 plus 30 minutes gives 19:15 and ends
                // the day. QTime wraps at midnight, which the second test catches.
                if (at.addSecs(minutes * 60) > stop || at.addSecs(minutes * 60) < at)
                    break;
                if (rng.bounded(100) < 72)
                    add(at, minutes, rng.bounded(int(patients.size())), type);
                // A slot left empty takes its time too. From 09:00, a 30-minute type leads to
                // 09:30 or 09:45.
                at = at.addSecs((minutes + 15 * int(rng.bounded(2))) * 60);
            }
            // A team meeting on Tuesdays, without patient.
            if (day.dayOfWeek() == Qt::Tuesday) {
                StoredAppointment *meeting = add(QTime(12, 15), 45, -1, *findType(2));
                meeting->description = QStringLiteral("Réunion d'équipe");
                meeting->notes = QStringLiteral("Salle de réunion, 1er étage");
            }
            // Training days, all day long, every third Friday.
            if (day.dayOfWeek() == Qt::Friday && (first.daysTo(day) / 7) % 3 == 1) {
                // Weeks count from 0 at the first seeded day, so weeks 1 and 4 match and each
                // practitioner gets two training days. The 1439 minutes end at 23:59, still on the
                // same date.
                StoredAppointment *training = add(QTime(0, 0), 24 * 60 - 1, -1, *findType(3));
                training->isAllDay = true;
                training->description = QStringLiteral("Formation continue");
                training->place = QStringLiteral("Faculté de médecine de Casablanca");
            }
            // An urgent patient squeezed in on Wednesdays, over another appointment.
            if (day.dayOfWeek() == Qt::Wednesday)
                add(QTime(10, 15), 30, rng.bounded(int(patients.size())), *findType(1))->notes =
                    QStringLiteral("Urgence, reçu entre deux rendez-vous");
        }
    }
}

QList<const StoredAppointmentType *> AppointmentStore::typesOf(int userId) const
{
    QList<const StoredAppointmentType *> list;
    for (const StoredAppointmentType &t : types)
        if (t.ownerId == 0 || t.ownerId == userId)
            list.append(&t);
    return list;
}

const StoredAppointmentType *AppointmentStore::findType(int id) const
{
    for (const StoredAppointmentType &t : types)
        if (t.id == id)
            return &t;
    return nullptr;
}

StoredAppointmentType *AppointmentStore::findType(int id)
{
    for (StoredAppointmentType &t : types)
        if (t.id == id)
            return &t;
    return nullptr;
}

StoredAppointment *AppointmentStore::find(int id)
{
    for (StoredAppointment &a : appointments)
        if (a.id == id)
            return &a;
    return nullptr;
}

QString AppointmentStore::dateText(const QDateTime &dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

OrderedJson AppointmentStore::typeJson(const StoredAppointmentType &type)
{
    OrderedJson out;
    out["id"] = type.id;
    out["name"] = type.name.toStdString();
    out["duration"] = type.duration;
    out["isDefault"] = type.isDefault;
    out["color"] = type.color.toStdString();
    return out;
}

OrderedJson AppointmentStore::appointmentJson(const StoredAppointment &a) const
{
    OrderedJson out;
    out["id"] = a.id;
    out["startDate"] = dateText(a.start).toStdString();
    out["endDate"] = dateText(a.end).toStdString();
    out["patientId"] = a.patientId;
    // An appointment without a patient has null here, beside a patientId of 0.
    out["patientFullName"] = a.patientFullName ? OrderedJson(a.patientFullName->toStdString()) : OrderedJson(nullptr);
    out["appointmentTypeId"] = a.typeId;
    const StoredAppointmentType *type = findType(a.typeId);
    // An id that matches no type shows the first type, while appointmentTypeId keeps the stored
    // id. The list of types must not be empty then.
    out["appointmentType"] = type ? typeJson(*type) : typeJson(types.first());
    out["place"] = a.place.toStdString();
    out["description"] = a.description.toStdString();
    out["notes"] = a.notes.toStdString();
    out["isAllDay"] = a.isAllDay;
    out["status"] = a.status;
    out["medicalOfficeId"] = a.medicalOfficeId;
    out["userId"] = a.practitionerId;
    return out;
}

} // namespace standin
