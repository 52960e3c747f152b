#pragma once

#include "consultations/Consultation.h"
#include "frame/net/RemoteDataSource.h"

#include <QStringList>

// The requests of one consultation. Each row of the back-end's contract has
// its own error rule: the creation lets errors through (its use case catches),
// the update and the read catch here, the subject completion never fails.
class ConsultationRemoteDataSource : public RemoteDataSource
{
public:
    // POST "/api/v1/consultations/create"; the data is the new identifier.
    QCoro::Task<ApiResult<int>> createConsultation(Consultation consultation);
    // PUT "/api/v1/consultations/update".
    QCoro::Task<ApiResult<int>> updateConsultation(Consultation consultation);
    // GET "/api/v1/consultations/<id>".
    QCoro::Task<ApiResult<Consultation>> getConsultation(int id);
    // GET "/api/v1/consultations/autocomplete-subject/<text>"; an empty or null
    // `data` is no subject, an error or an unreadable reply a failure.
    QCoro::Task<ApiResult<QStringList>> autocompleteConsultationSubject(QString text);
};
