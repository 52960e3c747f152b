/*
 * Signs the doctor in, opens the record of a seeded consultation's patient and reads that
 * consultation back through the application's own request. The stored copy supplies only the two
 * ids; the record must finish loading before the read.
 */
#include "host/screenshots/SeededConsultation.h"

#include "consultations/ConsultationUseCases.h"
#include "frame/state/RootStates.h"
#include "patients/record/PatientRecordState.h"
#include "standin/ConsultationStore.h"

#include <QCoro/QCoroTask>

std::shared_ptr<Consultation> openSeededConsultationRecord(SceneContext &c, QSize size, int which)
{
    c.signInAs(QStringLiteral("dr.elamrani"));
    auto &store = c.server().practice().part<standin::ConsultationStore>();
    // Valid indices run from 0 to size() - 1; outside them no window is opened.
    if (which < 0 || which >= store.consultations.size())
        return nullptr;
    const standin::StoredConsultation &saved = store.consultations[which];
    const int patientId = saved.body["patientId"].get<int>();
    c.openApp(size, QStringLiteral("/patient/%1/details").arg(patientId));
    c.waitUntil([] { return !RootStates::get<PatientRecordState>().isLoading(); });
    const ApiResult<Consultation> read = QCoro::waitFor(fetchConsultationById(saved.id));
    if (!read.succeeded || !read.data)
        return nullptr;
    return std::make_shared<Consultation>(*read.data);
}
