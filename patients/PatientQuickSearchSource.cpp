/*
 * Runs the patient search use case and maps its outcome onto quick search lines, each with a
 * closure that navigates when run. A refusal, a success without data and an exception all leave by
 * the same early return, before any line is added.
 */
#include "patients/PatientQuickSearchSource.h"

#include "frame/routing/Router.h"
#include "frame/services/ServiceLocator.h"
#include "patients/PatientSearchResults.h"
#include "patients/PatientUseCases.h"

// The text is taken by value because the coroutine may resume after the caller's argument is gone.
QCoro::Task<QuickSearchAnswer> searchPatientsForQuickSearch(QString text)
{
    // One holder per query, discarded with its suggestions.
    PatientSearchResults query;
    query.setLoading(true);
    QuickSearchAnswer answer;
    try {
        SearchPatientsParams params;
        params.query = text;
        ApiResult<QList<PatientLite>> result = co_await serviceLocator().get<SearchPatients>().call(params);
        if (result.succeeded && result.data) {
            query.results = *result.data;
        } else {
            answer.failed = true;
            answer.reason = result.messages.isEmpty() ? QString() : result.messages.first();
        }
    } catch (...) {
        // Only the flag is set: the exception's own text is not passed on as a reason.
        answer.failed = true;
    }
    query.setLoading(false);
    // A search that failed says so: offering the creation then would invite
    // a second record of a patient who may well exist.
    if (answer.failed)
        co_return answer;

    if (query.results.isEmpty()) {
        // The closure keeps its own copy of the text, as it can run after this coroutine has
        // ended. The -1 fills the place where a patient's line has its id.
        answer.hits.append({QStringLiteral("Créer un nouveau patient"), QString(), true,
                            [text](QWidget *context) { goToPath(context, QStringLiteral("/patients/creer"), text); },
                            -1});
    }
    for (const PatientLite &patient : std::as_const(query.results)) {
        // Copying the id out lets the closure hold a number instead of a reference into the
        // results, which end with this coroutine.
        const int id = patient.id;
        answer.hits.append({patient.firstName + QLatin1Char(' ') + patient.lastName, patient.birthday, false,
                            [id](QWidget *context) { goToPath(context, QStringLiteral("/patient/%1/details").arg(id)); },
                            id});
    }
    co_return answer;
}
