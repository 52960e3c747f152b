// Scenes of the consultation history: the history with its groups, a search
// by kind, the print dialog of a document, the import of outside documents
// and the viewer of a saved one.
#include "host/screenshots/Scenes.h"

#include "consultations/careplan/CarePlanPanel.h"
#include "consultations/history/ConsultationHistory.h"
#include "consultations/history/ConsultationHistoryList.h"
#include "consultations/history/ConsultationHistoryRow.h"
#include "consultations/history/ConsultationHistorySearch.h"
#include "consultations/history/HistoryWidgets.h"
#include "consultations/imports/DocumentImportDialog.h"
#include "consultations/imports/ExternalDocumentForm.h"
#include "consultations/printing/PrintDocumentButton.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "patients/record/PatientRecordState.h"
#include "consultations/history/MedicationPrescriptionPreview.h"
#include "standin/ConsultationStore.h"
#include "standin/PatientStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Signs in, opens the record of a patient chosen by position among the active ones, and returns
// its history list once that shows its entries. The other scenes build on it. The index is not
// checked, so the seeded practice must have more active patients than its value.
ConsultationHistoryList *openHistoryOf(SceneContext &c, int patientIndex, QSize size = {1440, 900})
{
    c.signInAs(QStringLiteral("dr.elamrani"));
    const int id = c.server().practice().part<standin::PatientStore>().active()[patientIndex]->id;
    c.openApp(size, QStringLiteral("/patient/%1/details").arg(id));
    // The list widget can exist before it has anything to show, so the wait looks at its view as
    // well as its presence.
    c.waitUntil([&c] {
        auto *list = c.window()->findChild<ConsultationHistoryList *>();
        return list && list->view() == ConsultationHistoryList::View::list;
    });
    c.settle(600);
    return c.window()->findChild<ConsultationHistoryList *>();
}

} // namespace

// This scene takes the third active patient, index 2, while the others in the file use the first.
static SceneRegistrar historyScene("consultation_history", [](SceneContext &c) -> QWidget * {
    openHistoryOf(c, 2);
    return nullptr;
});

// Narrows the first patient's history in two ways, by the word "bilan" and by the biology
// prescription kind, then waits for the list to reflect both.
static SceneRegistrar historySearchScene("consultation_history_search", [](SceneContext &c) -> QWidget * {
    openHistoryOf(c, 0);
    auto *bar = c.window()->findChild<ConsultationHistorySearchBar *>();
    if (!bar)
        return nullptr;
    // QTest::keyClicks suffices because the word is plain ASCII.
    QTest::keyClicks(bar->field(), QStringLiteral("bilan"));
    bar->filterBar()->toggle(DocumentType::biologicalPrescription);
    // The narrowed list is recognised by its content: a single group whose first consultation no
    // longer carries letters. The size test comes before first(), so an empty result is not read.
    c.waitUntil([&c] {
        auto *list = c.window()->findChild<ConsultationHistoryList *>();
        return list && list->view() == ConsultationHistoryList::View::list && list->groups().size() == 1
            && list->groups().first().consultations.first().medicalLetters.isEmpty();
    });
    c.settle(600);
    return nullptr;
});

static SceneRegistrar historyPrintScene("history_print_dialog", [](SceneContext &c) -> QWidget * {
    ConsultationHistoryList *list = openHistoryOf(c, 0);
    if (!list)
        return nullptr;
    const QList<PrintDocumentButton *> buttons = list->findChildren<PrintDocumentButton *>();
    // The second button is the one pressed, so at least two must exist.
    if (buttons.size() < 2)
        return nullptr;
    (void)buttons[1]->press();
    // The print dialog is sought among the application's top-level widgets, by object name, since
    // a window of its own need not be found under the main one. It must also be visible.
    c.waitUntil([] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("printDialog") && w->isVisible())
                return true;
        return false;
    });
    c.settle(900);
    return nullptr;
});

// Opens the import dialog for the current patient, hands it three made-up files, writes a note and
// ticks one entry. The callback for the imported documents does nothing, as the scene stops before
// any import.
static SceneRegistrar importScene("document_import", [](SceneContext &c) -> QWidget * {
    openHistoryOf(c, 0);
    const int patientId = RootStates::get<PatientRecordState>().patientId.value_or(0);
    openDocumentImport(c.window(), patientId, 0, [](QList<ExternalDocument>) {});
    c.waitUntil([&c] { return c.window()->findChild<DocumentImportDialog *>() != nullptr; });
    auto *dialog = c.window()->findChild<DocumentImportDialog *>();
    // The dialog may sit under another top-level window, so each is searched in turn. The
    // assignment inside the condition keeps the first match; after a full pass without one, dialog
    // is null and the scene ends.
    if (!dialog) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if ((dialog = w->findChild<DocumentImportDialog *>()))
                break;
    }
    if (!dialog)
        return nullptr;
    dialog->addFiles({{QStringLiteral("Compte rendu échographie.pdf"),
                       standin::ConsultationStore::samplePdf(QStringLiteral("Echographie abdominale : normale"))},
                      {QStringLiteral("Bilan lipidique.pdf"), standin::ConsultationStore::samplePdf(QStringLiteral("LDL 1,32 g/L"))},
                      {QStringLiteral("Photo lésion.png"), standin::ConsultationStore::samplePng()}});
    // The note is set directly on the inner text editor, not typed, so its accented letters need
    // no special handling.
    if (auto *note = dialog->form()->noteField()->findChild<QPlainTextEdit *>())
        note->setPlainText(QStringLiteral("Échographie de contrôle, foie de taille normale."));
    // Rows count from zero, so this ticks the third one and needs the list to hold at least three.
    dialog->list()->item(2)->setCheckState(Qt::Checked);
    c.settle(900);
    return nullptr;
});

// Opens the editor dialog on a document taken from the store, without going through a click in the
// history.
static SceneRegistrar viewerScene("external_document_viewer", [](SceneContext &c) -> QWidget * {
    openHistoryOf(c, 0);
    const standin::StoredExternalDocument &stored =
        c.server().practice().part<standin::ConsultationStore>().externalDocuments.first();
    // Starting from a blank document gives the fields not copied below a defined value.
    ExternalDocument document = ExternalDocument::blank();
    document.id = stored.id;
    document.title = stored.title;
    document.contentType = stored.contentType;
    document.note = stored.note;
    // The stored date has to read like 2026-12-16; text in another form would give an invalid
    // QDate.
    document.date = QDate::fromString(stored.date, QStringLiteral("yyyy-MM-dd"));
    // The content itself is not copied from the store, and the flag says so.
    document.contentLoaded = false;
    DocumentEditorContext context;
    context.kind = CarePlanKind::externalDocument;
    context.document = CarePlanDocument(document);
    context.patientId = stored.patientId;
    openEditorDialog(QStringLiteral("Document importé"), context, 0.9, c.window());
    c.settle(1200);
    return nullptr;
});

static SceneRegistrar historyMedicationPreviewScene("history_medication_preview", [](SceneContext &c) -> QWidget * {
    ConsultationHistoryList *list = openHistoryOf(c, 0);
    // The second built row is used, so there must be two. The cast below also ends the scene if
    // that row is not a consultation row.
    if (!list || list->builtRows().size() < 2)
        return nullptr;
    auto *row = qobject_cast<ConsultationHistoryRow *>(list->builtRows().at(1));
    if (!row || row->documentTiles().isEmpty())
        return nullptr;
    // The click is put near the tile's top left corner; without a position QTest would click its
    // centre.
    QTest::mouseClick(row->documentTiles().first(), Qt::LeftButton, {}, QPoint(20, 20));
    // The preview exists before its content does, so the wait lasts until it has finished loading.
    c.waitUntil([&c] {
        auto *preview = c.window()->findChild<MedicationPrescriptionPreview *>();
        return preview && !preview->isLoading();
    });
    c.settle(900);
    return nullptr;
});
