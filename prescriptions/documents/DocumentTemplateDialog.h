#pragma once

#include "frame/core/Enums.h"

#include <QCoro/QCoroTask>
#include <QDialog>

class LabeledTextField;
class LoadingButton;
class QLabel;

// "Créer un modèle de document": keeps the text of a biology, imaging or
// paramedical prescription as a new template of the practice, under the
// title and name typed here. It edits DocumentTemplateFormState.
class DocumentTemplateDialog : public QDialog
{
    Q_OBJECT

public:
    DocumentTemplateDialog(QString text, DocumentType documentType, QWidget *parent = nullptr);

    // Modal over the window of `context`; a click outside does not close it.
    static DocumentTemplateDialog *open(QWidget *context, const QString &text, DocumentType documentType);

    LabeledTextField *titleField() const { return m_title; }
    LabeledTextField *modelField() const { return m_model; }
    QLabel *errorLine() const { return m_error; }
    LoadingButton *validateButton() const { return m_validate; }

    void reject() override;

private:
    void refresh();
    QCoro::Task<> validate();

    QString m_text;
    DocumentType m_documentType;
    LabeledTextField *m_title;
    LabeledTextField *m_model;
    QLabel *m_error;
    LoadingButton *m_validate;
};
