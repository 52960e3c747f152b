#pragma once

#include "consultations/Consultation.h"
#include "consultations/careplan/DocumentEditors.h"

#include <QFrame>
#include <QList>

#include <functional>

class CarePlanDocumentTile;
class QLabel;
class QToolButton;
class QVBoxLayout;

// The care plan beside the consultation form: "Plan de soins", the buttons
// that write a new document, and one tile per document of the consultation.
// Editors open in the page's side panel (ConsultationState::setSidePanel);
// the dental care entry and imported documents open in a dialog.
class CarePlanPanel : public QFrame
{
    Q_OBJECT

public:
    explicit CarePlanPanel(ConsultationPtr consultation, QWidget *parent = nullptr);

    // The features that come with their own modules plug in here: the
    // assistant's chat and the import of documents. Without a handler the
    // buttons say that the feature is not available yet.
    using Handler = std::function<void(QWidget *context, ConsultationPtr consultation)>;
    static void setAssistantHandler(Handler handler);
    static void setImportHandler(Handler handler);

    QToolButton *assistantButton() const { return m_assistant; }
    QToolButton *menuButton() const { return m_menu; }
    QToolButton *newDocumentButton(const QString &label) const;
    QList<CarePlanDocumentTile *> tiles() const;
    QLabel *emptyText() const { return m_empty; }

    // Where an editor of this form opens.
    static void openEditor(DocumentEditorContext context, const ConsultationPtr &consultation, QWidget *from);

private:
    void refresh();

    ConsultationPtr m_consultation;
    QToolButton *m_assistant = nullptr;
    QToolButton *m_menu = nullptr;
    QList<QToolButton *> m_newButtons;
    QLabel *m_empty = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
};

// A dialog over the window holding one editor (dental care, imported document),
// `share` of the window's width and height; an outside click does not close it.
void openEditorDialog(const QString &title, DocumentEditorContext context, double share, QWidget *from);
