/*
 * Creates an injection without doubling it when an earlier attempt got no answer. The member
 * createOnce supplies creation::createOnce with two steps, reading back and creating, and with the
 * texts for the user. findArrived does the reading back by looking for the sent injection in the
 * patient's list.
 */
#include "patients/vaccination/VaccinationUseCases.h"

namespace {

// The patient is not compared, as the list read is already that patient's. Days are compared in
// local time: 23:30 UTC on 5 March and 08:00 UTC on 6 March are the same day at UTC+1. Type, site
// and note may differ.
bool isTheInjectionSent(const VaccineInjection &stored, const VaccineInjection &sent)
{
    return stored.vaccineId == sent.vaccineId && stored.date.toLocalTime().date() == sent.date.toLocalTime().date()
        && stored.lotNumber.trimmed() == sent.lotNumber.trimmed();
}

} // namespace

QCoro::Task<creation::ReadBack<int>> CreateVaccineInjectionUseCase::findArrived(VaccinationRepository &repository,
                                                                               VaccineInjection sent)
{
    using Found = creation::ReadBack<int>;
    QCoro::Task<ApiResult<QList<VaccineInjection>>> reading = repository.fetchPatientInjections(sent.patientId);
    const ApiResult<QList<VaccineInjection>> read = co_await std::move(reading);
    // An unreadable list is reported as failed, not as nothing: it does not prove that the
    // injection is absent.
    if (!read.succeeded || !read.data)
        co_return Found::failed();
    // The newest such injection: the one sent, when it arrived.
    std::optional<int> newest;
    // With matches 12 and 15, newest ends at 15 whatever the order of the list.
    for (const VaccineInjection &stored : *read.data)
        if (isTheInjectionSent(stored, sent) && (!newest || stored.id > *newest))
            newest = stored.id;
    co_return newest ? Found::found(*newest) : Found::nothing();
}

const creation::Wording &CreateVaccineInjectionUseCase::wording()
{
    static const creation::Wording texts{
        QStringLiteral("L'injection a peut-être déjà été enregistrée\u00a0: le serveur n'a pas répondu à temps. Avant tout "
                       "nouvel envoi, l'application vérifiera si elle est arrivée, sans en créer une seconde."),
        QStringLiteral("L'injection envoyée plus tôt était bien arrivée\u00a0: elle a été reprise, sans en créer une seconde."),
        QStringLiteral("L'injection a peut-être déjà été enregistrée"),
    };
    return texts;
}

QCoro::Task<ApiResult<int>> CreateVaccineInjectionUseCase::createOnce(VaccineInjection injection)
{
    // The steps capture the repository, not this, so they need only the repository to stay alive.
    VaccinationRepository *repository = &m_repository;
    creation::Steps<VaccineInjection, int> steps;
    steps.findArrived = [repository](VaccineInjection sent) { return findArrived(*repository, std::move(sent)); };
    steps.create = [repository](VaccineInjection sent) { return guard::asFailure(repository->saveInjection(std::move(sent))); };
    steps.wording = wording();
    // The memory is keyed by request and patient. The patient's id is read here because the
    // injection is moved away just below.
    const auto memory = creation::memoryFor<VaccineInjection>(QStringLiteral("POST /api/v1/vaccineInjections/injection"),
                                                              QString::number(injection.patientId));
    QCoro::Task<ApiResult<int>> creating = creation::createOnce(memory, std::move(injection), std::move(steps));
    co_return co_await std::move(creating);
}
