#pragma once

#include <QString>

class QWidget;

// Where a document of the history opens: the side panel on a window wider
// than 600, else a sheet rising from the bottom.
namespace historyPreviews {

void openTextPrescription(QWidget *context, const QString &title, const QString &html);
void openMedicationPrescription(QWidget *context, int id);
// The dialog "Document externe": the document loaded by its identifier.
void openExternalDocument(QWidget *context, int id);

} // namespace historyPreviews
