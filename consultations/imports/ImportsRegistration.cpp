/*
 * Connects external documents to the care plan through two handlers: one opens the import dialog
 * and adds its documents to ConsultationState, the other creates an ExternalDocumentViewer as the
 * editor of such a document. It has to run before the care plan needs either.
 */
#include "consultations/imports/ImportsRegistration.h"

#include "consultations/ConsultationState.h"
#include "consultations/careplan/CarePlanPanel.h"
#include "consultations/careplan/DocumentEditors.h"
#include "consultations/imports/DocumentImportDialog.h"
#include "consultations/imports/ExternalDocumentViewer.h"
#include "frame/state/RootStates.h"

void registerDocumentImports()
{
    CarePlanPanel::setImportHandler([](QWidget *context, ConsultationPtr consultation) {
        if (!consultation)
            return;
        // The state is looked up when the dialog delivers its documents, not when it opens. An
        // empty list is not passed on.
        openDocumentImport(context, consultation->patientId, consultation->id, [](QList<ExternalDocument> documents) {
            if (!documents.isEmpty())
                RootStates::get<ConsultationState>().addExternalDocuments(std::move(documents));
        });
    });
    documentEditors::registerEditor(CarePlanKind::externalDocument, [](DocumentEditorContext context) -> QWidget * {
        // The blank document stays when the context brings none, or one of another kind, for which
        // get_if returns null.
        ExternalDocument document = ExternalDocument::blank();
        if (context.document)
            if (const auto *given = std::get_if<ExternalDocument>(&*context.document))
                document = *given;
        auto onValidate = context.onValidate;
        return new ExternalDocumentViewer(context.patientId, document,
                                          [onValidate](ExternalDocument edited) {
                                              if (onValidate)
                                                  onValidate(CarePlanDocument(std::move(edited)));
                                          },
                                          context.onClose);
    });
}
