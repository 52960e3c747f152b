#pragma once

#include "consultations/ExternalDocument.h"
#include "consultations/documents/DentalCare.h"
#include "consultations/documents/MedicalLetter.h"
#include "consultations/documents/TextPrescription.h"
#include "consultations/documents/MedicationPrescription.h"

#include <QString>

#include <functional>
#include <optional>
#include <variant>

class QWidget;

// The kinds of a consultation's documents, in the order the care plan lists them.
enum class CarePlanKind { medication, biology, imaging, paramedical, letter, externalDocument, dentalCare };

using CarePlanDocument = std::variant<MedicationPrescription, TextPrescription, MedicalLetter, ExternalDocument, DentalCare>;

// What the care plan hands to the editor of one document.
struct DocumentEditorContext
{
    CarePlanKind kind = CarePlanKind::medication;
    // A copy of the document to edit, or a new one made by the care plan.
    // None only for a new medication prescription: its editor makes its own.
    std::optional<CarePlanDocument> document;
    int consultationId = 0;
    int patientId = 0;
    // Shown in the consultation page's side panel, or as a page of its own in
    // the tabbed page of narrow windows.
    bool fullPage = false;
    // The finished document: the care plan adds it to, or puts it in place of
    // the edited one in, the consultation, then closes the editor.
    std::function<void(CarePlanDocument)> onValidate;
    // Closes the editor and drops what it holds.
    std::function<void()> onClose;
};

// The editor registry: the one way the care plan opens a document's editor.
// The prescriptions subsystem registers its dialogs here, one factory per
// kind, from its register function; the care plan never names them. A kind
// with no editor registered opens a plain panel that says so, with "Fermer".
// The editor owns what it is given: it edits its copy of the document and
// hands the result back through onValidate; it calls onClose when dismissed.
namespace documentEditors {

using Factory = std::function<QWidget *(DocumentEditorContext context)>;

void registerEditor(CarePlanKind kind, Factory factory);
bool hasEditor(CarePlanKind kind);
// Forgets every registration (tests).
void clear();

// The registered editor of the context's kind, or the plain one.
QWidget *make(DocumentEditorContext context);

// What the care plan calls each kind: "Ordonnance biologique", …
QString kindName(CarePlanKind kind);

} // namespace documentEditors
