/*
 * Creates a pregnancy without doubling one whose answer was lost. call puts together the lookup,
 * the sending and the user's texts, and gives them to creation::createOnce along with a memory for
 * this request and patient. findArrived is the lookup: it compares the form sent earlier with the
 * pregnancy in the patient's details.
 */
#include "patients/pregnancy/PregnancyUseCases.h"

#include "frame/services/ServiceLocator.h"
#include "patients/pregnancy/Pregnancy.h"
#include "patients/record/GetPatientDetailsUseCase.h"

QCoro::Task<creation::ReadBack<int>> CreatePregnancyUseCase::findArrived(PregnancyForm sent)
{
    using Found = creation::ReadBack<int>;
    QCoro::Task<ApiResult<PatientDetails>> reading =
        serviceLocator().get<GetPatientDetailsUseCase>().call(GetPatientDetailsParams{sent.patientId});
    const ApiResult<PatientDetails> read = co_await std::move(reading);
    // Kept apart from nothing(): details that could not be read do not show that the pregnancy is
    // missing.
    if (!read.succeeded || !read.data)
        co_return Found::failed();
    if (!read.data->pregnancy || read.data->pregnancy->is_null())
        co_return Found::nothing();
    std::optional<Pregnancy> current;
    try {
        current = Pregnancy::fromJson(*read.data->pregnancy);
    } catch (...) {
        // A pregnancy that is there but cannot be parsed leaves the question open too, so it
        // counts as a failed reading.
        co_return Found::failed();
    }
    // Both dates must agree, and an absent date matches only an absent one. The other fields are
    // not compared.
    if (current->id > 0 && current->lastPeriodDate == sent.lastPeriodDate
        && current->startDatePregnancy == sent.startDatePregnancy)
        co_return Found::found(current->id);
    co_return Found::nothing();
}

const creation::Wording &CreatePregnancyUseCase::wording()
{
    // Built once and kept for the life of the program, so the returned reference stays valid.
    static const creation::Wording texts{
        QStringLiteral("Le suivi de grossesse a peut-être déjà été enregistré\u00a0: le serveur n'a pas répondu à temps. "
                       "Avant tout nouvel envoi, l'application vérifiera s'il est arrivé, sans en créer un second."),
        QStringLiteral("Le suivi de grossesse envoyé plus tôt était bien arrivé\u00a0: il a été repris, sans en créer un "
                       "second."),
        QStringLiteral("Le suivi de grossesse a peut-être déjà été enregistré"),
    };
    return texts;
}

QCoro::Task<ApiResult<int>> CreatePregnancyUseCase::call(CreatePregnancyParams params)
{
    // The step captures this pointer rather than the use case, so it depends on the repository
    // alone.
    PregnancyRepository *repository = &m_repository;
    creation::Steps<PregnancyForm, int> steps;
    steps.findArrived = [](PregnancyForm sent) { return findArrived(std::move(sent)); };
    steps.create = [repository](PregnancyForm sent) {
        return guard::unansweredAsFailure(repository->createPregnancy(std::move(sent)));
    };
    steps.wording = wording();
    // The patient's id in the key keeps one patient's unanswered creation from touching another's.
    // It is read here because the next statement moves the form away.
    const auto memory = creation::memoryFor<PregnancyForm>(QStringLiteral("POST /api/v1/pregnancies/create"),
                                                           QString::number(params.form.patientId));
    QCoro::Task<ApiResult<int>> creating = creation::createOnce(memory, std::move(params.form), std::move(steps));
    co_return co_await std::move(creating);
}
