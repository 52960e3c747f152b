#pragma once

#include "consultations/assistant/AiAssistantChat.h"
#include "consultations/assistant/AssistantRemoteDataSource.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// The consultation's texts as they stand when a prompt is sent.
struct ConsultationTexts
{
    QString subject;
    QString exam;
    QString examination;
    int patientId = 0;
};

// Prompts about the consultation in progress: each one goes out on a data
// source of its own, with the texts read at the moment it is sent.
AssistantSend consultationChat(std::function<ConsultationTexts()> texts);

// Questions about an imported document: the document read at the moment the
// prompt is sent (the current one of the screen), on one data source per screen.
AssistantSend documentAnalysis(int patientId, std::function<AnalysedDocument()> document);

// Drafts of a document template of the given type (none: -1).
AssistantSend templateGeneration(std::optional<DocumentType> documentType);

// The care plan's assistant: the chat in the side panel, with its close
// button, about the consultation whose texts `texts` reads. Completes when
// the panel closes.
QCoro::Task<> openConsultationAssistant(QWidget *context, std::function<ConsultationTexts()> texts);
