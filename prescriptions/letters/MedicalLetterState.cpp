/*
 * Holds the letter being written with the consultation texts sent to the assistant, and turns the
 * assistant's Markdown into the editor's HTML. An opening goes through load(), which raises
 * m_serial, fills the letter, and lets findContext() take the texts from the consultation on
 * screen or read the saved one. generateContent() sends the stored texts, so the context has to be
 * in place before it is called. Both coroutines remember the serial they started under and compare
 * it after their wait, which keeps a late answer out of a newer opening. Edits stay in title and
 * text until save() copies them into the letter.
 */
#include "prescriptions/letters/MedicalLetterState.h"

#include "consultations/ConsultationState.h"
#include "consultations/ConsultationUseCases.h"
#include "consultations/assistant/AssistantRemoteDataSource.h"
#include "frame/core/Clock.h"
#include "frame/state/RootStates.h"
#include "frame/text/Formats.h"
#include "frame/text/PlainText.h"
#include "frame/ui/controls/HtmlFragmentWriter.h"
#include "patients/Patient.h"
#include "prescriptions/documents/TemplateVariables.h"

#include <QPointer>
#include <QTextDocument>

#include <memory>

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QList<LetterSuggestion> &defaultLetterSuggestions()
{
    static const QList<LetterSuggestion> suggestions = {
        {QStringLiteral("Compte rendu de consultation"),
         QStringLiteral("Générer un compte rendu détaillé de la consultation"),
         // Kept as written: the assistant's instructions, sent and never shown.
         QStringLiteral("Génère un compte rendu de consultation médical professionnel et détaillé.Structure le "
                        "document avec les sections appropriées : motif de consultation, examen clinique, diagnostic "
                        "et plan de traitement.Espace bien entre chaque section. Rajoute des sauts de lignes."),
         0xE873},
        {QStringLiteral("Courrier d'adressage"),
         QStringLiteral("Rédiger un courrier pour adresser le patient à un spécialiste"),
         QStringLiteral("Rédige un courrier d'adressage médical professionnel pour envoyer un patient vers un "
                        "spécialiste.Inclus le contexte médical, les examens réalisés, et la raison de "
                        "l'orientation.Espace bien entre chaque section. Rajoute des sauts de lignes."),
         0xE163},
        {QStringLiteral("Rapport médical"), QStringLiteral("Créer un rapport médical complet"),
         QStringLiteral("Génère un rapport médical complet et structuré. Inclus l'historique, l'examen physique, les "
                        "investigations, le diagnostic et les recommandations.Espace bien entre chaque section. "
                        "Rajoute des sauts de lignes."),
         0xE85D},
        {QStringLiteral("Certificat médical"), QStringLiteral("Rédiger un certificat médical"),
         QStringLiteral("Rédige un certificat médical professionnel en respectant la structure et le langage médical "
                        "approprié.Espace bien entre chaque section. Rajoute des sauts de lignes."),
         0xE8E8},
        {QStringLiteral("Lettre de sortie"), QStringLiteral("Générer une lettre de sortie d'hospitalisation"),
         QStringLiteral("Génère une lettre de sortie d'hospitalisation complète avec le résumé du séjour, les "
                        "traitements effectués, et les consignes de suivi.Espace bien entre chaque section. Rajoute "
                        "des sauts de lignes."),
         0xE879},
    };
    return suggestions;
}

QString letterHtmlFromMarkdown(const QString &markdown)
{
    QTextDocument document;
    // The reply becomes a document first and is written out again from that document, so the
    // result has the form htmlfragment::write() gives and not that of Qt's own toHtml().
    document.setMarkdown(markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectCommonMark
                                                                     | QTextDocument::MarkdownNoHTML));
    return htmlfragment::write(document);
}

MedicalLetterState::MedicalLetterState()
{
    // The title comes first because the letter is built from it.
    title = defaultTitle();
    letter = MedicalLetter(title);
}

QString MedicalLetterState::defaultTitle() const
{
    // Worked out again at each call: a letter opened after midnight gets the new day.
    return QStringLiteral("Courrier du ") + formatDate(appClock().today());
}

// A given letter keeps its own consultationId; the parameter then serves to find the context and
// nothing else. An empty title is replaced in title, while letter.title stays empty until save().
void MedicalLetterState::load(std::optional<MedicalLetter> given, int consultationId)
{
    // Raised before anything is replaced, so a read or a draft started by an earlier opening no
    // longer matches when it comes back.
    const quint64 serial = ++m_serial;
    if (given) {
        letter = std::move(*given);
        text = letter.letter;
        title = letter.title.isEmpty() ? defaultTitle() : letter.title;
    } else {
        title = defaultTitle();
        letter = MedicalLetter(title);
        letter.consultationId = consultationId;
        text.clear();
    }
    // A new opening starts from no context: the one of the consultation
    // before is not this one's.
    setContext(0, QString(), QString(), QString());
    // Kept for retryContext(), and set before findContext(), which reads it.
    m_consultationId = consultationId;
    findContext(serial);
}

namespace {

// A consultation is open on screen when it belongs to a patient.
const Consultation *consultationOnScreen()
{
    const ConsultationPtr &open = RootStates::get<ConsultationState>().consultation;
    // The pointer is borrowed from ConsultationState. Callers use it at once and do not hold it
    // across a wait, since the open consultation may be replaced meanwhile.
    return open && open->patientId != 0 ? open.get() : nullptr;
}

} // namespace

// The screen wins over the identifier. With nothing on screen, identifier 12 starts a read and 0
// fails at once with a message.
void MedicalLetterState::findContext(quint64 serial)
{
    if (const Consultation *open = consultationOnScreen()) {
        setContext(open->patientId, open->subject, open->exam, open->examination);
        setContextState(RemoteState::loaded);
    } else if (m_consultationId > 0) {
        // Set before the read starts, so that an answer which comes at once is not overwritten by
        // the loading state. The task is not awaited; the serial decides later whether its answer
        // still counts.
        setContextState(RemoteState::loading);
        loadConsultationContext(m_consultationId, serial);
    } else {
        setContextState(RemoteState::failed, QStringLiteral("Aucune consultation n'est ouverte."));
    }
}

void MedicalLetterState::retryContext()
{
    // Only a failed context is read again, so a second request does not start beside one that is
    // still loading. The serial stays the same because the opening has not changed.
    if (context != RemoteState::failed)
        return;
    findContext(m_serial);
}

bool MedicalLetterState::contextReady() const
{
    // The patient is checked too because loaded is also the state at the start and after a logout,
    // when there is no patient. The function fills nothing in: the stored texts remain those of
    // the last setContext().
    return consultationOnScreen() || (context == RemoteState::loaded && patientId != 0);
}

// Signals only a change of state or reason. Two openings in a row with a consultation on screen
// both end in loaded, so the second emits nothing although the texts may differ.
void MedicalLetterState::setContextState(RemoteState state, QString failure)
{
    if (context == state && contextFailure == failure)
        return;
    context = state;
    contextFailure = std::move(failure);
    Q_EMIT contextChanged();
}

// Emits nothing. Where the state changes as well, this runs before setContextState(), so whoever
// listens to contextChanged finds the new texts in place.
void MedicalLetterState::setContext(int patient, QString newSubject, QString newExam, QString newExamination)
{
    patientId = patient;
    subject = std::move(newSubject);
    exam = std::move(newExam);
    examination = std::move(newExamination);
}

QCoro::Task<> MedicalLetterState::loadConsultationContext(int consultationId, quint64 serial)
{
    QPointer<MedicalLetterState> self(this);
    ApiResult<Consultation> read;
    // An exception becomes a failed result, so that one branch below handles refusals and errors
    // alike.
    try {
        read = co_await fetchConsultationById(consultationId);
    } catch (const std::exception &error) {
        read = ApiResult<Consultation>::failure(errorText(error));
    } catch (...) {
        read = ApiResult<Consultation>::emptyFailure();
    }
    // The pointer is tested before m_serial, which is a member and gone with the object.
    if (!self || serial != m_serial)
        co_return;
    // The screen's consultation is newer than the saved one: the copy read
    // back serves only while no consultation is open, and never another one.
    if (const Consultation *open = consultationOnScreen()) {
        setContext(open->patientId, open->subject, open->exam, open->examination);
        setContextState(RemoteState::loaded);
        co_return;
    }
    // A read for consultation 12 that returns 15 is refused, as is one without data or without a
    // patient.
    if (!read.succeeded || !read.data || read.data->id != consultationId || read.data->patientId == 0) {
        // What the assistant would be told is unknown: no draft from it.
        setContext(0, QString(), QString(), QString());
        const QString reason = read.succeeded ? QStringLiteral("elle n'est pas celle du courrier")
                                              : read.joinedMessages(QStringLiteral(" ")).trimmed();
        // With a reason the sentence goes on after a colon; with an empty one it ends in a full
        // stop.
        setContextState(RemoteState::failed,
                        QStringLiteral("La consultation n'a pas pu être lue")
                            + (reason.isEmpty() ? QStringLiteral(".") : QStringLiteral("\u00a0: ") + reason));
        co_return;
    }
    setContext(read.data->patientId, read.data->subject, read.data->exam, read.data->examination);
    setContextState(RemoteState::loaded);
}

// Also changes the state: an empty title gets the default one, even when the text is then refused.
ApiResult<bool> MedicalLetterState::validate()
{
    if (title.isEmpty())
        title = defaultTitle();
    // An emptied editor still holds its empty paragraph: that is no text.
    if (!htmlShowsSomething(text))
        return ApiResult<bool>::failure(QStringLiteral("Veuillez saisir un courrier"));
    return ApiResult<bool>::success(true);
}

ApiResult<int> MedicalLetterState::save()
{
    // The letter is written to after the check, so a refused save leaves it as it was.
    const ApiResult<bool> valid = validate();
    if (!valid.succeeded)
        return ApiResult<int>::failure(valid.joinedMessages());
    letter.title = title;
    letter.letter = text;
    return ApiResult<int>::success(letter.id);
}

void MedicalLetterState::reset(std::optional<MedicalLetter> given)
{
    // Answers still on their way were meant for the letter being replaced.
    ++m_serial;
    title = defaultTitle();
    letter = given ? std::move(*given) : MedicalLetter(title);
    notify();
}

// Consultation and patient are taken by value because they are needed after the wait. They fill in
// the variables; the texts sent to the assistant are the members.
QCoro::Task<ApiResult<QString>> MedicalLetterState::generateContent(QString prompt, Consultation consultation,
                                                                    Patient patient)
{
    const quint64 serial = m_serial;
    ApiResult<QString> reply;
    std::exception_ptr error;
    try {
        auto assistant = std::make_unique<AssistantRemoteDataSource>();
        reply = co_await assistant->chatWithAssistant(prompt, subject, exam, examination, patientId);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        co_return ApiResult<QString>::failure(QStringLiteral("Erreur lors de la génération\u00a0: ") + errorText(error));
    // A reply of blanks counts as a failure and leaves the current text alone. The messages
    // received are passed on, and the fixed sentence stands in when there are none.
    if (!reply.succeeded || !reply.data || reply.data->trimmed().isEmpty()) {
        QStringList messages = reply.messages;
        if (messages.isEmpty())
            messages = {QStringLiteral("Réponse vide de l'IA.")};
        co_return ApiResult<QString>::failureWithMessages(messages);
    }
    // Variables are filled in after the conversion, so an asterisk in a patient's data is not read
    // as Markdown emphasis.
    const QString html = substituteTemplateVariables(letterHtmlFromMarkdown(*reply.data), consultation, patient);
    // A reply for an opening that has ended has nowhere to go.
    if (serial != m_serial)
        co_return ApiResult<QString>::failure(QStringLiteral("Le courrier a été fermé entre-temps."));
    // The whole text is replaced; the letter itself follows at save().
    text = html;
    notify();
    co_return ApiResult<QString>::success(QStringLiteral("Contenu généré avec succès"));
}

void MedicalLetterState::clearForLogout()
{
    ++m_serial;
    title = defaultTitle();
    text.clear();
    letter = MedicalLetter(title);
    setContext(0, QString(), QString(), QString());
    m_consultationId = 0;
    // Loaded with patient 0 is the resting state: contextReady() stays false until a consultation
    // is on screen or another opening reads one.
    setContextState(RemoteState::loaded);
}
