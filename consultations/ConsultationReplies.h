#pragma once

#include "consultations/Consultation.h"
#include "frame/net/Replies.h"

#include <QStringList>

// How the consultation replies are read, one function per call. The data
// source reads its replies through these and nothing else, and so do the
// fuzzing targets. "succeeded" must be a boolean in them: a reply without it
// is not an answer.
namespace consultationreplies {

// A creation or an update: the consultation's identifier, one that names
// none being a failure with `notSaved`.
ApiResult<int> saved(const ApiReply &reply, const QString &notSaved);
ApiResult<Consultation> consultation(const ApiReply &reply);
// Anything but a list of texts suggests nothing.
QStringList subjects(const ApiReply &reply);

} // namespace consultationreplies
