/*
 * Holds the consultation calls that do more than forward: a creation whose exceptions become
 * failures, a subject search that falls back on built-in subjects, and a fetch by identifier
 * through the service locator. In each, a back-end error reaches the caller as a value to test.
 */
#include "consultations/ConsultationUseCases.h"

#include "frame/net/ApiClient.h"
#include "frame/services/ServiceLocator.h"

QCoro::Task<ApiResult<int>> CreateConsultationUseCase::call(CreateConsultationParams params)
{
    QStringList reasons;
    std::exception_ptr error;
    try {
        // Awaited inside the try on purpose: an exception from the task is rethrown at the
        // co_await, where these handlers can catch it.
        co_return co_await m_repository.createConsultation(std::move(params.consultation));
    } catch (const ApiError &e) {
        // The messages are copied out because they are used after the handler has ended. If there
        // are none, the general failure below applies.
        reasons = e.serverMessages();
        error = std::current_exception();
    } catch (...) {
        error = std::current_exception();
    }
    if (!reasons.isEmpty())
        co_return ApiResult<int>::failureWithMessages(reasons);
    co_return guard::failureOf<int>(error);
}

const QStringList &SuggestConsultationSubjectsUseCase::defaultConsultationSubjects()
{
    static const QStringList subjects = {
        QStringLiteral("Consultation de suivi"),       QStringLiteral("Consultation de contrôle"),
        QStringLiteral("Consultation de grossesse"),   QStringLiteral("Consultation de vaccination"),
        QStringLiteral("Analyse de laboratoire"),      QStringLiteral("Maladie"),
    };
    return subjects;
}

QCoro::Task<AutocompleteAnswer> SuggestConsultationSubjectsUseCase::call(SubjectQueryParams params)
{
    // The text is needed again after the request, to filter the built-in subjects, so the
    // repository receives a copy.
    const QString text = params.text;
    const ApiResult<QStringList> result = co_await m_repository.autocompleteConsultationSubject(text);
    QList<AutocompleteOption> options;
    if (result.succeeded && result.data && !result.data->isEmpty()) {
        for (const QString &subject : *result.data)
            options.append({subject, subject});
        co_return AutocompleteAnswer::found(options);
    }
    // The match is case-sensitive: "Consultation" finds four of the six, "consultation" none, and
    // an empty text all six.
    for (const QString &subject : defaultConsultationSubjects())
        if (subject.contains(text, Qt::CaseSensitive))
            options.append({subject, subject});
    // The built-in subjects stand for what the back-end would have said only
    // when it said nothing; a failure is said beneath them.
    AutocompleteAnswer answer = AutocompleteAnswer::found(options);
    // The options stay in the answer beside the failure; the second answer is built only to take
    // its reason.
    if (!result.succeeded) {
        answer.failed = true;
        answer.reason = AutocompleteAnswer::failure(result.messages).reason;
    }
    co_return answer;
}

// Only exceptions get this fixed message. A failure that the use case returns passes through with
// its own messages.
QCoro::Task<ApiResult<Consultation>> fetchConsultationById(int id)
{
    try {
        co_return co_await serviceLocator().get<GetConsultationUseCase>().call(ConsultationIdParams{id});
    } catch (...) {
    }
    co_return ApiResult<Consultation>::failure(QStringLiteral("Impossible de récupérer la consultation"));
}
