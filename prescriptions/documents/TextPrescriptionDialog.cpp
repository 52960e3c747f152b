/*
 * Shows the editor of a text prescription and, through three small subclasses, fits it to biology,
 * imaging and paramedical prescriptions. The constructor loads the prescription into the kind's
 * shared state, builds the widgets from it and then follows its changed signal with refresh().
 * Typing and chosen templates go into that state. validate() saves it and hands the document to
 * onValidate, while both cancel buttons end in closeWithoutSaving(), which restores the state and
 * calls onClose.
 */
#include "prescriptions/documents/TextPrescriptionDialog.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "consultations/ConsultationState.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/controls/RichTextSection.h"
#include "frame/ui/controls/TemplateSearchField.h"
#include "frame/ui/display/Toast.h"
#include "patients/record/PatientRecordState.h"
#include "prescriptions/documents/DocumentTemplateDialog.h"
#include "prescriptions/documents/EditorChrome.h"
#include "prescriptions/documents/TextPrescriptionState.h"
#include "prescriptions/documents/TextPrescriptionUseCases.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The use case is looked up at each search, not when the dialog is built. The lambda captures
// nothing, so it holds no pointer to the dialog.
template<typename UseCase>
TextPrescriptionDialog::Search templateSearch()
{
    return [](QString text) { return serviceLocator().get<UseCase>().call(TemplateSearchParams{std::move(text)}); };
}

} // namespace

TextPrescriptionDialog::TextPrescriptionDialog(TextPrescriptionState &state, Search search,
                                               TextPrescriptionDialogParams params, QWidget *parent)
    : QFrame(parent)
    , m_state(state)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("textPrescriptionDialog"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#textPrescriptionDialog { background: white; border: 1px solid #E0E0E0; "
                                 "border-radius: 12px; }"));
    // Comes before the widgets, because the editor takes its first text from the state, and before
    // changed is connected, because refresh() needs widgets that do not exist yet.
    m_state.load(m_params.prescription, m_params.consultationId);
    const TextPrescriptionKind &kind = m_state.kind();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 12);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->setSpacing(4);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(editorchrome::heading(kind.heading, this));
    auto *subtitle = new QHBoxLayout;
    subtitle->setSpacing(8);
    m_titleLine = editorchrome::note(QString(), this);
    m_titleLine->setObjectName(QStringLiteral("prescriptionTitleLine"));
    subtitle->addWidget(m_titleLine);
    m_longTermIllness = new QLabel(QStringLiteral("ALD"), this);
    m_longTermIllness->setObjectName(QStringLiteral("longTermIllnessBadge"));
    m_longTermIllness->setToolTip(QStringLiteral("Affection de longue durée"));
    m_longTermIllness->setStyleSheet(QStringLiteral("background: #FDECEA; color: #C62828; border-radius: 9px; "
                                                    "padding: 1px 8px; font-size: 11px; font-weight: bold;"));
    subtitle->addWidget(m_longTermIllness);
    subtitle->addStretch(1);
    titles->addLayout(subtitle);
    header->addLayout(titles, 1);
    m_addTemplate = editorchrome::textButton(0xE145, QStringLiteral("Ajouter un modèle"), QColor(0x10, 0x7A, 0xCA), this);
    m_addTemplate->setObjectName(QStringLiteral("addTemplateButton"));
    // The template gets the text as it stands at the click; the new dialog keeps its own copy, so
    // further typing here does not reach it.
    connect(m_addTemplate, &QToolButton::clicked, this,
            [this] { DocumentTemplateDialog::open(this, m_state.text, m_state.kind().templateType); });
    header->addWidget(m_addTemplate, 0, Qt::AlignTop);
    m_discard = editorchrome::discardButton([this] { closeWithoutSaving(); }, this);
    header->addWidget(m_discard, 0, Qt::AlignTop);
    column->addLayout(header);

    TemplateSearchFieldParams searchParams;
    searchParams.hint = kind.searchHint;
    searchParams.autofocus = kind.focusSearch;
    searchParams.search = std::move(search);
    searchParams.onSelected = [this](const PrescriptionTemplate &chosen) { chooseTemplate(chosen); };
    m_search = new TemplateSearchField(searchParams, this);
    column->addWidget(m_search);

    RichTextSectionParams section;
    section.title = QStringLiteral("Prescription");
    section.html = m_state.text;
    section.currentHtml = [this] { return m_state.text; };
    // Typing is written to the state with no notify() here; that call is left to onClose, and it
    // brings refresh() through the changed signal.
    section.onChanged = [this](const QString &html) { m_state.setTextQuietly(html); };
    section.onClose = [this] { m_state.notify(); };
    m_section = new RichTextSection(section, this);
    column->addWidget(m_section, 1);

    m_validate = editorchrome::addValidateRow(column, [this] { closeWithoutSaving(); }, [this] { return validate(); },
                                              QStringLiteral("validatePrescriptionButton"), this);

    connect(&m_state, &StateHolder::changed, this, &TextPrescriptionDialog::refresh);
    refresh();
    unsavedtyping::declare(this, {QStringLiteral("l'ordonnance")});
}

void TextPrescriptionDialog::refresh()
{
    m_titleLine->setText(m_state.title);
    m_longTermIllness->setVisible(m_state.longTermIllness);
    // Leaves the caret alone when the editor already holds this text.
    m_section->setHtml(m_state.text);
}

// Needs an open consultation, as it is dereferenced here. The consultation and the patient are
// read when the template is chosen, not when the dialog was built.
void TextPrescriptionDialog::chooseTemplate(const PrescriptionTemplate &chosen)
{
    const ConsultationState &consultation = RootStates::get<ConsultationState>();
    const PatientRecordState &record = RootStates::get<PatientRecordState>();
    m_state.applyTemplate(chosen, *consultation.consultation, record.patient);
}

// The state is shared and does not end with the dialog, so the edits have to be undone there. That
// comes before onClose, which is the caller's code and may remove the dialog.
void TextPrescriptionDialog::closeWithoutSaving()
{
    m_state.reset(m_params.prescription);
    if (m_params.onClose)
        m_params.onClose();
}

QCoro::Task<> TextPrescriptionDialog::validate()
{
    QPointer<TextPrescriptionDialog> self(this);
    // Refers to the state itself, so it stays usable when the dialog, and m_state with it, is
    // gone.
    TextPrescriptionState &state = m_state;
    // What the editor holds now, also when it kept the focus.
    state.setTextQuietly(m_section->editor()->html());
    const ApiResult<int> saved = co_await state.save();
    // With the dialog gone during the save, onValidate is not run and the title and document are
    // not reset.
    if (!self)
        co_return;
    if (!saved.succeeded) {
        // No answer is no refusal: the title says the outcome is unknown.
        showToast(this, NotificationVelmorType::error,
                  saved.unanswered ? QStringLiteral("L'ordonnance a peut-être déjà été enregistrée")
                                   : state.kind().failureTitle,
                  saved.joinedMessages());
        co_return;
    }
    // The document and the callback are copied out because onValidate may delete the dialog, and
    // m_params with it, while it is still running. From here on only locals are used.
    const TextPrescription document = state.document;
    auto onValidate = m_params.onValidate;
    if (onValidate)
        onValidate(document);
    // The saved document has been handed over, so the state returns to its default title and to a
    // new document bearing that title.
    state.title = state.defaultTitle();
    state.document = TextPrescription(state.title);
}

// The state and the search must be of the same kind, since a template found by the one is applied
// to the other.
BiologyPrescriptionDialog::BiologyPrescriptionDialog(TextPrescriptionDialogParams params, QWidget *parent)
    : TextPrescriptionDialog(RootStates::get<BiologyPrescriptionState>(), templateSearch<SearchBiologicalTemplatesUseCase>(),
                             std::move(params), parent)
{
    setObjectName(QStringLiteral("textPrescriptionDialog"));
}

ImagingPrescriptionDialog::ImagingPrescriptionDialog(TextPrescriptionDialogParams params, QWidget *parent)
    : TextPrescriptionDialog(RootStates::get<ImagingPrescriptionState>(), templateSearch<SearchImagingTemplatesUseCase>(),
                             std::move(params), parent)
{
}

// A further kind would follow the same pattern, with its own state and search use case; heading,
// search hint, failure title and template type come from the state's kind().
ParamedicalPrescriptionDialog::ParamedicalPrescriptionDialog(TextPrescriptionDialogParams params, QWidget *parent)
    : TextPrescriptionDialog(RootStates::get<ParamedicalPrescriptionState>(),
                             templateSearch<SearchParamedicalTemplatesUseCase>(), std::move(params), parent)
{
}
