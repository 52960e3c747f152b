#pragma once

#include "consultations/ExternalDocument.h"
#include "consultations/documents/DentalActDefinition.h"
#include "frame/net/ApiReply.h"
#include "frame/net/ApiResult.h"

// How the consultation documents' replies are read, one function per call:
// the data sources read their replies through these, and so does the
// fuzzing target.
namespace documentreplies {

// A deletion counted only on HTTP 200 (another 2xx raises with what the
// reply says): dental care and the text prescriptions.
ApiResult<bool> deletionWhen200(const ApiReply &reply);
// An imported file's deletion, whose "succeeded" must be a boolean.
ApiResult<bool> externalDeletion(const ApiReply &reply);
ApiResult<ExternalDocument> externalDocument(const ApiReply &reply);
// The dental acts a search finds; raises on a reply it cannot read.
QList<DentalActDefinition> dentalActs(const ApiReply &reply);
// A new biology prescription's identifier, given as decimal digits in a text.
ApiResult<int> biologyCreation(const ApiReply &reply);

} // namespace documentreplies
