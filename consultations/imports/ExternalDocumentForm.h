#pragma once

#include "consultations/ExternalDocument.h"

#include <QWidget>

#include <functional>
#include <optional>

class AppDropdown;
class LabeledTextField;

// The classification of one document: its category, its date and its note.
// Each change is handed over at once; a date still being typed changes nothing.
class ExternalDocumentForm : public QWidget
{
    Q_OBJECT

public:
    struct Callbacks
    {
        std::function<void(const QString &)> onCategoryChanged;
        std::function<void(const QDate &)> onDateChanged;
        std::function<void(const QString &)> onNoteChanged;
        // Every change of the date's text, whether it reads as a date or not.
        std::function<void(const QString &)> onDateTyped = {};
    };
    // `dateText` is what the date field shows, when it is not the document's date.
    ExternalDocumentForm(const ExternalDocument &document, Callbacks callbacks, QWidget *parent = nullptr,
                         std::optional<QString> dateText = std::nullopt);

    AppDropdown *categoryField() const { return m_category; }
    LabeledTextField *dateField() const { return m_date; }
    LabeledTextField *noteField() const { return m_note; }

    // Shows the date's message; true when the date shown exists. The note is free.
    bool validate();
    // Whether a date field showing `text` would let the document be filed.
    static bool dateTextFiles(const QString &text);

    static inline const QString dateMessage = QStringLiteral("Veuillez saisir la date du document");
    static inline const QString noteMessage = QStringLiteral("Veuillez saisir une note");

private:
    AppDropdown *m_category = nullptr;
    LabeledTextField *m_date = nullptr;
    LabeledTextField *m_note = nullptr;
};
