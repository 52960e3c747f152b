/*
 * Declares a widget that edits its own copy of a document and reports back through two callbacks,
 * one to save and one to close. The form, the preview and the tabs are created only once the
 * content is there, so their accessors return null until state() is `loaded`.
 */
#pragma once

#include "consultations/ExternalDocument.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class CancelEntryButton;
class ExternalDocumentForm;
class FilePreview;
class FormButton;
class QLabel;
class QVBoxLayout;
class RemoteView;
class QTabWidget;

// A saved document of the consultation: its content, its classification to
// edit and the assistant to ask about it. Edits are made on a copy and reach
// the consultation only through "Enregistrer".
class ExternalDocumentViewer : public QWidget
{
    Q_OBJECT

public:
    ExternalDocumentViewer(int patientId, ExternalDocument document, std::function<void(ExternalDocument)> onSave,
                           std::function<void()> onClose, QWidget *parent = nullptr);

    // Starts at `loading` and ends in `loaded` or `failed`; a retry leads from `failed` back to
    // `loading`.
    enum class State { loading, failed, loaded };
    State state() const { return m_state; }
    RemoteView *remoteView() const { return m_remote; }
    const ExternalDocument &shownDocument() const { return m_document; }
    ExternalDocumentForm *form() const { return m_form; }
    FilePreview *preview() const { return m_preview; }
    QTabWidget *tabs() const { return m_tabs; }
    FormButton *saveButton() const { return m_save; }
    CancelEntryButton *cancelButton() const { return m_cancel; }

    // Closes the viewer before passing the document on. Does nothing if the form is there and its
    // date is refused.
    void save();

    static inline const QString loadError = QStringLiteral("Erreur lors du chargement du document externe");

private:
    QCoro::Task<> load();
    void showLoaded();

    int m_patientId;
    // The working copy: replaced whole by a fetched document, then changed in place by the form.
    ExternalDocument m_document;
    std::function<void(ExternalDocument)> m_onSave;
    std::function<void()> m_onClose;
    State m_state = State::loading;
    RemoteView *m_remote = nullptr;
    QVBoxLayout *m_body = nullptr;
    QWidget *m_actions = nullptr;
    QTabWidget *m_tabs = nullptr;
    ExternalDocumentForm *m_form = nullptr;
    FilePreview *m_preview = nullptr;
    FormButton *m_save = nullptr;
    CancelEntryButton *m_cancel = nullptr;
};
