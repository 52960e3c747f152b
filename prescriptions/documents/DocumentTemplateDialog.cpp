/*
 * Builds and runs the small modal form that saves a prescription's text as a template. The fields
 * write straight into the shared DocumentTemplateFormState, whose changed signal brings refresh()
 * to update the error line. "Valider" runs validate(), which awaits the state's save() and closes
 * the dialog on success; "Annuler", Escape and the close button all end in the cancel button's
 * callback, which empties the state.
 */
#include "prescriptions/documents/DocumentTemplateDialog.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/ContentFit.h"
#include "frame/ui/display/Toast.h"
#include "prescriptions/documents/DocumentTemplateFormState.h"
#include "prescriptions/documents/EditorChrome.h"
#include "prescriptions/templates/TemplateUseCases.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

DocumentTemplateFormState &templateForm()
{
    return RootStates::get<DocumentTemplateFormState>();
}

} // namespace

DocumentTemplateDialog::DocumentTemplateDialog(QString text, DocumentType documentType, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_text(std::move(text))
    , m_documentType(documentType)
{
    setObjectName(QStringLiteral("documentTemplateDialog"));
    setWindowTitle(QStringLiteral("Créer un modèle de document"));
    setModal(true);
    // Opaque with its corners cut: a see-through window is black without a compositor.
    setStyleSheet(QStringLiteral("#documentTemplateDialog { background: white; }"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame *card = editorchrome::card(QStringLiteral("documentTemplateCard"), this);
    outer->addWidget(card);
    contentfit::roundCorners(this, 12);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 24, 14);
    column->setSpacing(8);
    column->addWidget(editorchrome::heading(QStringLiteral("Créer un modèle de document"), card));
    column->addWidget(editorchrome::note(
        QStringLiteral("Le texte de la prescription en cours sera enregistré comme modèle du cabinet."), card));

    DocumentTemplateFormState &form = templateForm();
    LabeledTextFieldParams title;
    title.label = QStringLiteral("Titre du modèle");
    title.initialValue = form.title;
    title.required = false;
    title.autofocus = true;
    title.onChanged = [](const QString &typed) { templateForm().typeTitle(typed); };
    m_title = new LabeledTextField(title, card);
    m_title->setObjectName(QStringLiteral("templateTitleField"));
    column->addWidget(m_title);

    LabeledTextFieldParams model;
    model.label = QStringLiteral("Nom du modèle");
    model.initialValue = form.model;
    model.required = false;
    model.onChanged = [](const QString &typed) { templateForm().typeModel(typed); };
    m_model = new LabeledTextField(model, card);
    m_model->setObjectName(QStringLiteral("templateModelField"));
    column->addWidget(m_model);

    m_error = new QLabel(card);
    m_error->setObjectName(QStringLiteral("templateErrorLine"));
    // Plain text, so that markup in an error message shows as characters and is not rendered.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 13px; border: none;"));
    column->addWidget(m_error);
    column->addStretch(1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    // clear() runs even when the dialog is gone, since the state does not belong to it. reject()
    // is called with its class name because the override below clicks this very button and would
    // lead back here.
    auto *cancel = new CancelEntryButton(
        [self = QPointer<DocumentTemplateDialog>(this)] {
            templateForm().clear();
            if (self)
                self->QDialog::reject();
        },
        card);
    actions->addWidget(cancel);
    m_validate = new LoadingButton(QStringLiteral("Valider"), [this] { return validate(); }, card);
    m_validate->setObjectName(QStringLiteral("templateValidateButton"));
    actions->addWidget(m_validate);
    column->addLayout(actions);

    if (parent) {
        // 45 % of the window's width, but at least 440: a window of 1200 gives 540, while one of
        // 800 gives 360 and so 440.
        const int width = qMax(440, int(parent->window()->width() * 0.45));
        setFixedWidth(qMin(width, qMax(440, parent->window()->width() - 40)));
    }
    connect(&form, &StateHolder::changed, this, &DocumentTemplateDialog::refresh);
    // This first call hides the empty error line, or shows a message the state still holds; later
    // calls come through the changed signal.
    refresh();
    // The error line under the fields makes it taller when it shows.
    if (parent)
        contentfit::growWithContent(this, parent->window());
    unsavedtyping::declare(this, {QStringLiteral("le modèle")});
}

DocumentTemplateDialog *DocumentTemplateDialog::open(QWidget *context, const QString &text, DocumentType documentType)
{
    QWidget *window = context ? context->window() : nullptr;
    auto *dialog = new DocumentTemplateDialog(text, documentType, window);
    // The dialog deletes itself on closing, so the pointer returned is good only until then.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Named with its class because the static open() hides QDialog::open().
    dialog->QDialog::open();
    return dialog;
}

void DocumentTemplateDialog::reject()
{
    // Escape and the close button go as "Annuler" does, which drops nothing
    // typed without a question.
    if (auto *cancel = findChild<CancelEntryButton *>())
        cancel->click();
}

void DocumentTemplateDialog::refresh()
{
    const QString &message = templateForm().errorMessage();
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
}

QCoro::Task<> DocumentTemplateDialog::validate()
{
    // The dialog can be closed, and so deleted, while the save is under way; self is null then and
    // no member may be touched. save() takes the text by value, so it does not need the dialog to
    // stay either.
    QPointer<DocumentTemplateDialog> self(this);
    const ApiResult<int> result = co_await templateForm().save(m_text, m_documentType);
    if (!self)
        co_return;
    if (result.succeeded) {
        accept();
        co_return;
    }
    // The refusal of an empty prescription reaches the user only here, as save() does not set it
    // as the state's error. An unanswered save gets its own title, because the template may exist
    // already.
    showToast(parentWidget() ? parentWidget() : this, NotificationVelmorType::error,
              result.unanswered ? CreatePrescriptionTemplateUseCase::wording().uncertainTitle
                                : QStringLiteral("Erreur lors de la création du modèle"),
              result.joinedMessages());
}
