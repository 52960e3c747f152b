#pragma once

#include "frame/net/ApiResult.h"
#include "frame/state/StateHolder.h"
#include "frame/ui/display/RemoteView.h"
#include "consultations/documents/MedicalLetter.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

struct Consultation;
struct Patient;

// One ready-made request to the assistant: picking it titles the letter and
// has the whole letter written from the consultation.
struct LetterSuggestion
{
    QString title;
    QString subtitle;
    QString prompt;
    char16_t icon = 0;
};

const QList<LetterSuggestion> &defaultLetterSuggestions();

// The letter being written, and the consultation's texts sent to the
// assistant with each request. The holder lives for the run; an opening
// replaces the letter and the context, and a reply of an earlier opening
// (or of another consultation than the one on screen) changes nothing.
class MedicalLetterState : public StateHolder
{
    Q_OBJECT

public:
    MedicalLetterState();

    QString title;
    QString text;
    MedicalLetter letter;
    int patientId = 0;
    QString subject;
    QString exam;
    QString examination;

    // Where the context the assistant writes from stands: the consultation
    // on screen is there at once; without one, the saved consultation is
    // read, and until it is (or when it failed, or when there is none) no
    // draft is asked for: `contextFailure` says why.
    RemoteState context = RemoteState::loaded;
    QString contextFailure;

    QString defaultTitle() const;

    // Notifies nobody. With an identifier above 0 the saved consultation is
    // fetched, for use when no consultation is open on screen.
    void load(std::optional<MedicalLetter> given, int consultationId);
    // Reads the context again after it failed; nothing otherwise.
    void retryContext();
    // Whether a draft may be asked for: the consultation on screen, or the
    // saved one read back.
    bool contextReady() const;
    void setContext(int patient, QString newSubject, QString newExam, QString newExamination);
    ApiResult<bool> validate();
    // Sends nothing: the letter travels with the consultation.
    ApiResult<int> save();
    void reset(std::optional<MedicalLetter> given);
    // The assistant's Markdown becomes the letter's HTML, its variables
    // filled in. Never raises.
    QCoro::Task<ApiResult<QString>> generateContent(QString prompt, Consultation consultation, Patient patient);
    // The dialog is gone: what is still on its way is dropped.
    void detach() { ++m_serial; }
    void setTextQuietly(const QString &html) { text = html; }

    void clearForLogout() override;

Q_SIGNALS:
    // The context's state changed (the letter's text did not).
    void contextChanged();

private:
    QCoro::Task<> loadConsultationContext(int consultationId, quint64 serial);
    void findContext(quint64 serial);
    void setContextState(RemoteState state, QString failure = QString());

    quint64 m_serial = 0;
    int m_consultationId = 0;
};

// The assistant's Markdown as the HTML of our editors: raw HTML is not read,
// and our fragment writer leaves no tag, script or image of the reply.
QString letterHtmlFromMarkdown(const QString &markdown);
