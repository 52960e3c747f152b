#pragma once

#include "consultations/printing/GeneratedPdf.h"
#include "frame/net/ApiReply.h"
#include "frame/net/ApiResult.h"

// How the PDFs the back-end renders are read: the data source reads them
// through these, and so does the fuzzing target.
namespace pdfreplies {

// A consultation document's PDF: the envelope form.
ApiResult<GeneratedPdf> consultationDocument(const ApiReply &reply);
// A prescription's PDF: HTTP 200, else a failure with the reply's "message".
ApiResult<GeneratedPdf> prescription(const ApiReply &reply);

} // namespace pdfreplies
