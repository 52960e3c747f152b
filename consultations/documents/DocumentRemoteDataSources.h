#pragma once

#include "consultations/ExternalDocument.h"
#include "consultations/Requests.h"
#include "frame/net/RemoteDataSource.h"
#include "consultations/documents/DentalActDefinition.h"
#include "consultations/documents/TextPrescription.h"

// The deletions of a consultation's saved documents, one data source per
// kind as the back-end splits them, and the fetch of an imported file.

// DELETE "/api/v1/dentalCares/<id>": HTTP 200 is a success; anything else raises.
class DentalCareRemoteDataSource : public RemoteDataSource
{
public:
    QCoro::Task<ApiResult<bool>> deleteDentalCare(int id);
    // GET "/api/v1/DentalActDefinitions/search/<text>": "data" read as the
    // list of acts, "succeeded" not looked at. Never raises: any error is a
    // failure with its text, status 500.
    QCoro::Task<ApiResult<QList<DentalActDefinition>>> searchDentalActs(QString text);
};

class ExternalDocumentRemoteDataSource : public RemoteDataSource
{
public:
    // DELETE "/api/v1/externalDocuments/<id>": "succeeded" true, else the messages.
    QCoro::Task<ApiResult<bool>> deleteExternalDocument(int id);
    // GET "/api/v1/externalDocuments/<id>", content included. Errors pass.
    QCoro::Task<ApiResult<ExternalDocument>> fetchExternalDocument(int id);
};

// The deletion of one of the three text prescriptions, its own request
// each: HTTP 200 is a success; anything else raises with the reply's messages.
class TextPrescriptionRemoteDataSource : public RemoteDataSource
{
public:
    explicit TextPrescriptionRemoteDataSource(const ApiRequest &deletion) : m_deletion(&deletion) {}
    QCoro::Task<ApiResult<bool>> deletePrescription(int id);

private:
    const ApiRequest *m_deletion;
};

class BiologicalPrescriptionRemoteDataSource : public TextPrescriptionRemoteDataSource
{
public:
    BiologicalPrescriptionRemoteDataSource()
        : TextPrescriptionRemoteDataSource(consultationrequests::deleteBiologicalPrescription)
    {
    }

    // POST "/api/v1/biologicalPrescriptions/create": HTTP 200 or 201 with a
    // decimal identifier above 0 in "data" (a text) is the new identifier;
    // "succeeded" false gives its messages; any other reply is a failure.
    // Transport errors and refused statuses raise.
    QCoro::Task<ApiResult<int>> createBiologicalPrescription(TextPrescription prescription);
};

class ImagingPrescriptionRemoteDataSource : public TextPrescriptionRemoteDataSource
{
public:
    ImagingPrescriptionRemoteDataSource()
        : TextPrescriptionRemoteDataSource(consultationrequests::deleteImagingPrescription)
    {
    }
};

class ParamedicalPrescriptionRemoteDataSource : public TextPrescriptionRemoteDataSource
{
public:
    ParamedicalPrescriptionRemoteDataSource()
        : TextPrescriptionRemoteDataSource(consultationrequests::deleteParamedicalPrescription)
    {
    }
};
