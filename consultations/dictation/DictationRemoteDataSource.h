#pragma once

#include "frame/net/RemoteDataSource.h"

#include <QString>

// The transcription service of the dictation button; each button builds its own.
class DictationRemoteDataSource : public RemoteDataSource
{
public:
    DictationRemoteDataSource();

    // Sends the recording at `path` as the multipart field "audio"
    // ("dictation.wav", audio/wav) on a client with the long connect
    // time-out, and answers the dictated text. Never raises: an unreadable
    // file or a failed exchange comes back as a failure with its text.
    QCoro::Task<ApiResult<QString>> transcribeAudio(QString path);
};
