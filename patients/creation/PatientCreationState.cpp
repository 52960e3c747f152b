/*
 * Holds the patient being entered and sends it without creating a duplicate after an unanswered
 * attempt. `create()` wraps `send()` with the loading flag and turns exceptions into a failed
 * result. `send()` builds the request and hands `creation::createOnce` two steps, a lookup and a
 * creation, along with a memory keyed by the person's identity. The lookup searches by name, then
 * compares names and birthday itself before accepting a match.
 */
#include "patients/creation/PatientCreationState.h"

#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"
#include "patients/PatientUseCases.h"

PatientCreationState::PatientCreationState(QObject *parent)
    : StateHolder(parent)
{
}

void PatientCreationState::startNew(const QString &initialText)
{
    // Assigned in place: the object keeps its address, which the identity form holds as a pointer.
    patient = Patient(Gender::male);
    // Split at every single space: two spaces in a row leave an empty part.
    const QStringList parts = initialText.split(QLatin1Char(' '));
    // "amina el fassi" gives first name "amina" passed through `capitalizeName` and last name "EL
    // FASSI". A text starting with a space has an empty first part, so the first name stays blank.
    if (!parts.value(0).isEmpty())
        patient.firstName = capitalizeName(parts.first());
    if (parts.size() >= 2)
        patient.lastName = parts.mid(1).join(QLatin1Char(' ')).toUpper();
    // The country and its id are separate fields of the patient and must be changed together, as
    // the form does on a pick.
    patient.bornCountry = Country::make(24, QStringLiteral("Maroc"), QStringLiteral("MA"));
    patient.bornCountryId = 24;
}

QCoro::Task<ApiResult<int>> PatientCreationState::create()
{
    setLoading(true);
    ApiResult<int> result;
    // The flag brings success and exception through the same `setLoading(false)`, so the page's
    // layer cannot stay up after an error.
    bool raised = false;
    try {
        result = co_await send();
    } catch (...) {
        raised = true;
    }
    setLoading(false);
    if (raised)
        co_return ApiResult<int>::failure(QStringLiteral("Erreur lors de la création du patient"));
    co_return result;
}

QCoro::Task<ApiResult<int>> PatientCreationState::send()
{
    // Set before the request is built from the patient, or the request would miss the creator.
    patient.createdBy = serviceLocator().get<LocalStorageService>().getInt(QStringLiteral("userId"));
    CreatePatientRequest request = CreatePatientRequest::fromPatient(patient);
    creation::Steps<CreatePatientRequest, int> steps;
    steps.findArrived = [](CreatePatientRequest sent) { return patientreadback::findPatient(std::move(sent)); };
    steps.create = [](CreatePatientRequest sent) {
        return serviceLocator().get<CreatePatientUseCase>().call(std::move(sent));
    };
    steps.wording = patientreadback::wording();
    // A patient has no owner yet: the one sent is known by its name and birthday,
    // so a form opened again for the same person reads back first.
    const QString who = request.lastName.trimmed().toLower() + QLatin1Char('|') + request.firstName.trimmed().toLower()
        + QLatin1Char('|') + request.birthday.trimmed();
    // For EL FASSI, Amina, 01/02/1990 the key is "el fassi|amina|01/02/1990".
    const auto memory = creation::memoryFor<CreatePatientRequest>(QStringLiteral("POST /api/v1/patients/create"), who);
    // The request is moved away here, so the key had to be computed from it earlier.
    QCoro::Task<ApiResult<int>> creating = creation::createOnce(memory, std::move(request), std::move(steps));
    co_return co_await std::move(creating);
}

void PatientCreationState::clearForLogout()
{
    patient = Patient(Gender::male);
    m_errorMessage.clear();
    m_isLoading = false;
}

namespace {

// Names as the search compares them: case and surrounding spaces aside.
bool sameName(const QString &found, const QString &sent)
{
    // "EL FASSI" matches "El Fassi", but accents still count: "Zoé" is not "Zoe".
    return found.trimmed().compare(sent.trimmed(), Qt::CaseInsensitive) == 0;
}

// The search writes the birthday "dd/MM/yyyy" (or ISO); the request holds "dd/MM/yyyy".
bool sameBirthday(const QString &found, const QString &sent)
{
    const QString iso = formatBirthdayForApi(sent);
    const QString shown = found.trimmed();
    // The emptiness check matters because every string starts with an empty one: without it, a
    // birthday that could not be converted would match anybody. The prefix test lets a found
    // "1990-02-01T00:00:00" match the converted "1990-02-01".
    return shown == sent.trimmed() || (!iso.isEmpty() && shown.startsWith(iso));
}

} // namespace

QCoro::Task<creation::ReadBack<int>> patientreadback::findPatient(CreatePatientRequest sent)
{
    using Found = creation::ReadBack<int>;
    ApiResult<QList<PatientLite>> read;
    try {
        SearchPatientsParams byName{sent.firstName.trimmed() + QLatin1Char(' ') + sent.lastName.trimmed()};
        QCoro::Task<ApiResult<QList<PatientLite>>> searching = serviceLocator().get<SearchPatients>().call(std::move(byName));
        read = co_await std::move(searching);
    } catch (...) {
        // A failed search is kept apart from an empty one, since it proves nothing about whether
        // the patient arrived.
        co_return Found::failed();
    }
    if (!read.succeeded || !read.data)
        co_return Found::failed();
    // Several records may match: with ids 12, 40 and 31, the result is 40.
    std::optional<int> newest;
    for (const PatientLite &p : *read.data)
        if (sameName(p.firstName, sent.firstName) && sameName(p.lastName, sent.lastName)
            && sameBirthday(p.birthday, sent.birthday) && (!newest || p.id > *newest))
            newest = p.id;
    if (newest)
        co_return Found::found(*newest);
    co_return Found::nothing();
}

const creation::Wording &patientreadback::wording()
{
    // Built once and returned by reference; the page recognises an adopted patient by finding this
    // exact `adopted` text among the result's messages.
    static const creation::Wording wording{
        QStringLiteral("Le patient a peut-être déjà été enregistré\u00a0: le serveur n'a pas répondu à temps. Avant tout "
                       "nouvel envoi, l'application vérifiera s'il est arrivé, sans en créer un second."),
        QStringLiteral("Le patient envoyé plus tôt était bien arrivé\u00a0: sa fiche a été reprise, sans en créer une seconde."),
        QStringLiteral("Le patient a peut-être déjà été enregistré"),
    };
    return wording;
}
