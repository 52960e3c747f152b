#pragma once

#include "consultations/Consultation.h"
#include "consultations/careplan/CarePlanDocumentTile.h"
#include "consultations/careplan/DocumentEditors.h"

#include <QColor>
#include <QList>

// What both forms of the care plan show and do, over ConsultationState: the
// consultation's documents in the order of the kinds, each with the editor
// context of "Modifier" and the removal of "Supprimer", and the new documents
// of the creation buttons. The forms only decide where an editor opens.
namespace careplan {

char16_t glyphOf(CarePlanKind kind);
QColor colourOf(CarePlanKind kind);

struct Entry
{
    CarePlanKind kind;
    QString title;
    // The document's copy, and an onValidate that puts the edited value in
    // place of this very document; the form adds its own closing.
    DocumentEditorContext edit;
    DocumentRemoval remove;
};

QList<Entry> entriesOf(const ConsultationPtr &consultation);

// A new document of that kind, titled with today's date, whose onValidate
// appends it to its list.
DocumentEditorContext newDocument(CarePlanKind kind, const ConsultationPtr &consultation);

} // namespace careplan
