/*
 * Shows one external document next to a form that classifies it and a tab where an assistant can
 * be asked about it. The constructor builds the frame and starts load(), which fetches the
 * document when its bytes are not here yet; showLoaded() then creates the preview, the form and
 * the tabs. The form's callbacks write into m_document, which save() hands to the owner after
 * closing. m_state tells save() whether there is a form to validate.
 */
#include "consultations/imports/ExternalDocumentViewer.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "consultations/ConsultationUseCases.h"
#include "consultations/assistant/AssistantBindings.h"
#include "consultations/imports/ExternalDocumentForm.h"
#include "consultations/imports/FilePreview.h"
#include "frame/services/ServiceLocator.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/FormButton.h"
#include "frame/ui/display/RemoteView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

ExternalDocumentViewer::ExternalDocumentViewer(int patientId, ExternalDocument document,
                                               std::function<void(ExternalDocument)> onSave,
                                               std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_patientId(patientId)
    , m_document(std::move(document))
    , m_onSave(std::move(onSave))
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("externalDocumentViewer"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *title = new QHBoxLayout;
    auto *heading = new QLabel(QStringLiteral("Aperçu rapide"), this);
    heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #263238;"));
    title->addWidget(heading, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeViewerButton"));
    close->setToolTip(QStringLiteral("Fermer"));
    close->setIcon(theme::icon(0xE5CD, QColor(0x37, 0x47, 0x4F), 22));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    // A QPointer turns null once the viewer is destroyed, so the callbacks that capture it do
    // nothing if they are called late.
    QPointer<ExternalDocumentViewer> self(this);
    connect(close, &QToolButton::clicked, this, [self] {
        if (self && self->m_onClose)
            self->m_onClose();
    });
    title->addWidget(close);
    column->addLayout(title);

    // The document's bytes on their way say so; a failed read says it with
    // "Réessayer", and "Enregistrer" then sends the document back as given.
    auto *body = new QWidget;
    // The body starts empty; showLoaded() fills it through m_body once there is content to show.
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_remote = new RemoteView(body, {QStringLiteral("Chargement du document…"), loadError}, this);
    connect(m_remote, &RemoteView::retryRequested, this, [this] { (void)load(); });
    column->addWidget(m_remote, 1);

    m_actions = new QWidget(this);
    auto *actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->addStretch(1);
    m_cancel = new CancelEntryButton([self] {
        if (self && self->m_onClose)
            self->m_onClose();
    }, m_actions);
    actions->addWidget(m_cancel);
    m_save = new FormButton(QStringLiteral("Enregistrer"), FormButton::Look::Filled, m_actions);
    m_save->setObjectName(QStringLiteral("saveDocumentButton"));
    m_save->setButtonWidth(150);
    connect(m_save, &QAbstractButton::clicked, this, [this] { save(); });
    actions->addWidget(m_save);
    column->addWidget(m_actions);

    (void)load();
    // A QCoro task runs at once up to its first real suspension, so when no request is needed the
    // form already exists here. Otherwise load() calls rebase() itself when the document arrives.
    unsavedtyping::declare(this, {QStringLiteral("le document")});
}

// Runs at construction and again on each retry. The answer is gathered in a local optional, so a
// refused request, an answer without data and an exception all end in the same failed state, with
// m_document untouched.
QCoro::Task<> ExternalDocumentViewer::load()
{
    // A new document, or one whose bytes are here, needs no request.
    if (m_document.id == 0 || (!m_document.content.isEmpty())) {
        showLoaded();
        co_return;
    }
    // Taken before the wait because the viewer can be closed while the request is under way.
    QPointer<ExternalDocumentViewer> self(this);
    m_state = State::loading;
    m_remote->showLoading();
    std::optional<ExternalDocument> loaded;
    try {
        QCoro::Task<ApiResult<ExternalDocument>> fetching =
            serviceLocator().get<FetchExternalDocumentUseCase>().call(ExternalDocumentIdParams{m_document.id});
        const ApiResult<ExternalDocument> result = co_await std::move(fetching);
        if (result.succeeded && result.data)
            loaded = *result.data;
    } catch (...) {
    }
    // The coroutine can resume after the viewer is gone. No member may be touched between the wait
    // and this test.
    if (!self)
        co_return;
    if (!loaded) {
        m_state = State::failed;
        m_remote->showFailed(QString());
        co_return;
    }
    // The whole document is replaced, not just its bytes: category, date and note also become
    // those of the fetched one, and the form is then filled from them.
    m_document = *loaded;
    showLoaded();
    // What came in is what the viewer was opened with.
    unsavedtyping::rebase(this);
}

// Adds a new row to m_body without removing an earlier one, so it must run once per viewer. load()
// calls it only where loading ends well.
void ExternalDocumentViewer::showLoaded()
{
    m_state = State::loaded;
    auto *row = new QWidget(m_body->parentWidget());
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    m_preview = new FilePreview(m_document, row);
    // The preview and the tabs share the width 8 to 3: in a row of 1112 px, less the 12 px gap,
    // the preview gets about 800 and the tabs 300, as far as their minimum sizes allow.
    layout->addWidget(m_preview, 8);
    m_tabs = new QTabWidget(row);
    m_tabs->setObjectName(QStringLiteral("viewerTabs"));
    QPointer<ExternalDocumentViewer> self(this);
    // Edits go straight into m_document. `onDateTyped` stays at its empty default, so a half-typed
    // date leaves the previous one in m_document, and validate() is what stops it at saving.
    m_form = new ExternalDocumentForm(
        m_document,
        {[self](const QString &category) { if (self) self->m_document.contentType = category; },
         [self](const QDate &date) { if (self) self->m_document.date = date; },
         [self](const QString &note) { if (self) self->m_document.note = note; }},
        m_tabs);
    m_tabs->addTab(m_form, QStringLiteral("Aperçu"));
    // The assistant is given a function rather than the bytes, so each call reads m_document as it
    // is at that moment. Once the viewer is gone it returns an empty document.
    auto *chat = new AiAssistantChat({documentAnalysis(m_patientId,
                                                       [self] {
                                                           if (!self)
                                                               return AnalysedDocument{};
                                                           return AnalysedDocument{self->m_document.content,
                                                                                   mimeTypeOfDocument(self->m_document)};
                                                       }),
                                      {}, false},
                                     m_tabs);
    m_tabs->addTab(chat, QStringLiteral("Assistant IA"));
    // Index 0 is the form's tab because it was added first; putting another tab before it would
    // hide the buttons on the wrong one.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // The assistant's tab has no buttons: an empty space in their place.
        m_cancel->setVisible(index == 0);
        m_save->setVisible(index == 0);
    });
    layout->addWidget(m_tabs, 3);
    m_body->addWidget(row);
    m_remote->showLoaded();
}

void ExternalDocumentViewer::save()
{
    // A document that could not be loaded goes back as it was given.
    if (m_state == State::loaded && m_form) {
        if (!m_form->validate())
            return;
    }
    // The document and the handler are copied to locals because m_onClose() may destroy the
    // viewer. After that call only these locals are used.
    const ExternalDocument document = m_document;
    auto onSave = m_onSave;
    if (m_onClose)
        m_onClose();
    if (onSave)
        onSave(document);
}
