#pragma once

#include "frame/core/Enums.h"
#include "frame/net/RemoteDataSource.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A document the assistant reads: its bytes and its MIME type.
struct AnalysedDocument
{
    QByteArray content;
    QString contentType;
};

// The assistant's requests. Not a registered service: each screen that asks
// the assistant builds its own, with its own client. None of them raises:
// every failure comes back as one message beginning with "Error: ".
class AssistantRemoteDataSource : public RemoteDataSource
{
public:
    AssistantRemoteDataSource();

    // POST "/api/v1/AssistantAi/chat": the prompt with the consultation's texts.
    QCoro::Task<ApiResult<QString>> chatWithAssistant(QString prompt, QString subject, QString exam,
                                                      QString examination, int patientId);

    // POST "/api/v1/AssistantAi/generate-document": a template for a document
    // type (its position in DocumentType, -1 without one).
    QCoro::Task<ApiResult<QString>> generateDocument(QString prompt, std::optional<DocumentType> documentType);

    // POST "/api/v1/AssistantAi/analyse-external-document", on a new client
    // with the long connect time-out: reading a document takes longer.
    QCoro::Task<ApiResult<QString>> analyseExternalDocument(QString prompt, int patientId, AnalysedDocument document);

private:
    QCoro::Task<ApiResult<QString>> send(const ApiRequest &request, OrderedJson body);
};
