#include "patients/PatientQuickSearchSource.h"

#include "frame/routing/Router.h"
#include "frame/services/ServiceLocator.h"
#include "patients/PatientSearchResults.h"
#include "patients/PatientUseCases.h"

QCoro::Task<QList<QuickSearchHit>> searchPatientsForQuickSearch(QString text)
{
    // One holder per query, discarded with its suggestions.
    PatientSearchResults query;
    query.setLoading(true);
    try {
        SearchPatientsParams params;
        params.query = text;
        ApiResult<QList<PatientLite>> result = co_await serviceLocator().get<SearchPatients>().call(params);
        if (result.succeeded && result.data)
            query.results = *result.data;
    } catch (...) {
        // A failed search offers the creation, like an empty one.
        query.results.clear();
    }
    query.setLoading(false);

    QList<QuickSearchHit> hits;
    if (query.results.isEmpty()) {
        hits.append({QStringLiteral("Créer un nouveau patient"), QString(), true,
                     [text](QWidget *context) { goToPath(context, QStringLiteral("/patients/creer"), text); }, -1});
    }
    for (const PatientLite &patient : std::as_const(query.results)) {
        const int id = patient.id;
        hits.append({patient.firstName + QLatin1Char(' ') + patient.lastName, patient.birthday, false,
                     [id](QWidget *context) { goToPath(context, QStringLiteral("/patient/%1/details").arg(id)); },
                     id});
    }
    co_return hits;
}
