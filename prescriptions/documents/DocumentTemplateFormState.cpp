/*
 * Keeps the title and name typed for a new template and sends them to be created with the
 * prescription's text. Typing clears the last error; save() raises the loading flag, turns each
 * outcome of the use case into an ApiResult<int> and lowers the flag before returning.
 */
#include "prescriptions/documents/DocumentTemplateFormState.h"

#include "prescriptions/templates/TemplateUseCases.h"
#include "frame/services/ServiceLocator.h"
#include "frame/text/PlainText.h"

void DocumentTemplateFormState::typeTitle(const QString &text)
{
    setError(QString());
    title = text;
    notify();
}

void DocumentTemplateFormState::typeModel(const QString &text)
{
    setError(QString());
    model = text;
    notify();
}

void DocumentTemplateFormState::clear()
{
    // A cancelled form starts again from nothing, its last refusal included.
    title.clear();
    model.clear();
    m_errorMessage.clear();
    notify();
}

QCoro::Task<ApiResult<int>> DocumentTemplateFormState::save(QString text, DocumentType kind)
{
    setLoading(true);
    ApiResult<int> result;
    // Asks what the HTML shows, not whether the string is empty, as tags alone are no
    // prescription. Nothing is sent in that case, and the message is only returned, not set as the
    // error.
    if (!htmlShowsSomething(text)) {
        result = ApiResult<int>{{QStringLiteral("La prescription est vide")}, false, std::nullopt, 500};
    } else {
        CreatePrescriptionTemplateParams params;
        params.title = title;
        params.model = model;
        params.prescription = text;
        params.documentType = kind;
        ApiResult<> created;
        std::exception_ptr error;
        try {
            created = co_await serviceLocator().get<CreatePrescriptionTemplateUseCase>().call(params);
        } catch (...) {
            error = std::current_exception();
        }
        // Checked before the answer: after a throw, created is still the default one and says
        // nothing about the save.
        if (error) {
            const QString message = errorText(error);
            setError(message);
            result = ApiResult<int>{{message}, false, std::nullopt, 500};
        } else if (created.unanswered) {
            // Maybe saved: the next press reads back before it sends.
            setError(created.joinedMessages());
            result = ApiResult<int>{created.messages, false, std::nullopt, 500, true};
        } else if (created.succeeded) {
            result = ApiResult<int>{{QStringLiteral("Prescription enregistrée avec succès")}, true, 1, 200};
        } else {
            // The details go to the state's error, while the caller gets a general message.
            setError(created.joinedMessages(QStringLiteral(", ")));
            result = ApiResult<int>{{QStringLiteral("Erreur lors de l'enregistrement")}, false, std::nullopt, 500};
        }
    }
    setLoading(false);
    co_return result;
}

void DocumentTemplateFormState::clearForLogout()
{
    title.clear();
    model.clear();
    m_errorMessage.clear();
}
