/*
 * Builds a column of three inputs for a document's category, date and note, filled from the
 * document it is given, and passes each edit on through the caller's callbacks. The form keeps no
 * copy of the document: the edited values live with whoever supplied the callbacks, and only the
 * field widgets stay here. Validation is left to the date field alone.
 */
#include "consultations/imports/ExternalDocumentForm.h"

#include "frame/text/Formats.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/LabeledTextField.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *formCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600; color: #37474F;"));
    return label;
}

} // namespace

ExternalDocumentForm::ExternalDocumentForm(const ExternalDocument &document, Callbacks callbacks, QWidget *parent,
                                           std::optional<QString> dateText)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("externalDocumentForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    column->addWidget(formCaption(QStringLiteral("Catégorie du document"), this));
    QList<DropdownItem> items;
    for (const QString &category : externalDocumentCategories())
        items.append({category, category});
    // Copied out of `callbacks`, as are the date and note handlers below, because the parameter is
    // gone by the time the user edits. An empty function is allowed and tested before each call.
    auto onCategory = callbacks.onCategoryChanged;
    m_category = new AppDropdown(QStringLiteral("Sélectionner une catégorie *"), items, document.contentType,
                                 [onCategory](const QVariant &value) {
                                     if (onCategory)
                                         onCategory(value.toString());
                                 },
                                 this);
    m_category->setObjectName(QStringLiteral("documentCategory"));
    column->addWidget(m_category);
    column->addSpacing(6);

    column->addWidget(formCaption(QStringLiteral("Date du document"), this));
    LabeledTextFieldParams date;
    // A given `dateText` wins even when it is empty, so a field the user had cleared comes back
    // cleared although the document still has a date. Without it, a valid date is formatted and an
    // invalid one leaves the field blank.
    date.initialValue = dateText ? *dateText : document.date.isValid() ? formatDate(document.date) : QString();
    date.placeholder = QStringLiteral("Date du document");
    date.requiredMessage = dateMessage;
    date.keyboardType = FieldKind::Date;
    auto onDate = callbacks.onDateChanged;
    auto onDateTyped = callbacks.onDateTyped;
    // The raw text is reported first, then the day, and the day only if the text reads as one.
    // Clearing the field therefore never reaches `onDateChanged`, and the caller keeps the last
    // full date it received.
    date.onChanged = [onDate, onDateTyped](const QString &text) {
        if (onDateTyped)
            onDateTyped(text);
        if (const std::optional<QDate> day = LabeledTextField::readDate(text); day && onDate)
            onDate(*day);
    };
    date.onPicked = date.onChanged;
    m_date = new LabeledTextField(date, this);
    m_date->setObjectName(QStringLiteral("documentDate"));
    column->addWidget(m_date);
    column->addSpacing(6);

    column->addWidget(formCaption(QStringLiteral("Note"), this));
    LabeledTextFieldParams note;
    note.initialValue = document.note;
    note.placeholder = QStringLiteral("Note");
    // A document is filed with or without a note.
    note.required = false;
    note.requiredMessage = noteMessage;
    note.minLines = 4;
    note.maxLines = 10;
    note.maxLength = 500;
    note.showCounter = true;
    auto onNote = callbacks.onNoteChanged;
    note.onChanged = [onNote](const QString &text) {
        if (onNote)
            onNote(text);
    };
    m_note = new LabeledTextField(note, this);
    m_note->setObjectName(QStringLiteral("documentNote"));
    column->addWidget(m_note);
    column->addStretch(1);
}

bool ExternalDocumentForm::validate()
{
    // The category and the note never hold the form back.
    return m_date->validate();
}

bool ExternalDocumentForm::dateTextFiles(const QString &text)
{
    // The date field is required and refuses a day that does not exist.
    return LabeledTextField::readDate(text).has_value();
}
