/*
 * Turns one recording on disk into dictated text: the file is read, wrapped in a one-field form
 * and posted with the bearer token. Every exception on that path, the unreadable file's included,
 * is caught and answered as a failure result.
 */
#include "consultations/dictation/DictationRemoteDataSource.h"

#include "consultations/dictation/TranscriptionReply.h"
#include "consultations/Requests.h"

#include <QFile>

namespace {

QList<MultipartField> formOf(QByteArray recording)
{
    MultipartField audio;
    audio.name = "audio";
    audio.fileName = QStringLiteral("dictation.wav");
    audio.contentType = "audio/wav";
    audio.content = std::move(recording);
    return QList<MultipartField>{audio};
}

} // namespace

DictationRemoteDataSource::DictationRemoteDataSource()
{
    initApiClient();
}

QCoro::Task<ApiResult<QString>> DictationRemoteDataSource::transcribeAudio(QString path)
{
    std::exception_ptr error;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw AppError(QStringLiteral("Impossible de lire l'enregistrement\u00a0: %1").arg(file.errorString()));
        // Takes the whole recording into memory, so the file is closed before the request is
        // awaited.
        QList<MultipartField> form = formOf(file.readAll());
        file.close();
        initApiClientLongTimeout();
        attachBearerToken();
        const ApiReply reply = co_await client().postMultipart(consultationrequests::transcribe, std::move(form));
        co_return transcriptionreply::transcription(reply);
    } catch (...) {
        // Held past the handler, so the failure is built from it in one place below.
        error = std::current_exception();
    }
    co_return ApiResult<QString>::failure(errorText(error));
}
