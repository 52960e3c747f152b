/*
 * Gathers dropped or picked files into a list in memory, lets the user preview and describe each
 * one, then hands them all over through a callback. Each file becomes an entry with its own key,
 * and the ticks, the current document and the form's callbacks refer to that key rather than to a
 * position. A change to the list or to the current document ends in refreshList, which redraws the
 * rows, and where needed in rebuildCurrent, which replaces the form and the preview. The form
 * writes back into the entry, so the list is the one source that classify reads. A modal frame
 * surrounds the editor and sends Escape to its cancel button until finish lets it close.
 */
#include "consultations/imports/DocumentImportDialog.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "consultations/assistant/AssistantBindings.h"
#include "consultations/imports/ExternalDocumentForm.h"
#include "consultations/imports/FilePreview.h"
#include "frame/text/Formats.h"
#include "frame/text/PlainText.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/FileDropTarget.h"
#include "frame/ui/controls/FileDropZone.h"
#include "frame/ui/controls/FormButton.h"
#include "frame/ui/display/Confirmation.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QStackedLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFrame *importSeparator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedWidth(1);
    line->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
    return line;
}

// One of the two faces of the drop target, built in advance: idle, or while files are dragged over
// it. The border is selected by object name because QLabel is a QFrame too, and the icon and text
// must not get one.
QWidget *importDropView(bool dragging, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(dragging ? QStringLiteral("importDragging") : QStringLiteral("importIdle"));
    auto *column = new QVBoxLayout(box);
    column->addStretch(1);
    auto *icon = new QLabel(box);
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto *text = new QLabel(box);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("font-size: 15px; color: #546E7A;"));
    column->addWidget(text);
    if (dragging) {
        box->setStyleSheet(QStringLiteral("#importDragging { background: #E3F2FD; border: 2px dashed #90A4AE; "
                                          "border-radius: 12px; }"));
        icon->setPixmap(theme::icon(0xE2C6, QColor(0x10, 0x7A, 0xCA), 56).pixmap(56, 56)); // upload
        text->setText(FileDropZone::dropText);
    } else {
        icon->setPixmap(theme::icon(0xE2C7, QColor(0x90, 0xA4, 0xAE), 64).pixmap(64, 64)); // folder_open
        text->setText(QStringLiteral("Aucun document sélectionné"));
    }
    column->addStretch(1);
    return box;
}

} // namespace

DocumentImportDialog::DocumentImportDialog(int patientId, int consultationId,
                                           std::function<void(QList<ExternalDocument>)> onSaved,
                                           std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_patientId(patientId)
    , m_consultationId(consultationId)
    , m_onSaved(std::move(onSaved))
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("documentImportDialog"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    // Left: the documents and the assistant.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("importTabs"));
    auto *documentsTab = new QWidget(m_tabs);
    auto *left = new QVBoxLayout(documentsTab);
    left->setContentsMargins(4, 8, 4, 4);
    left->setSpacing(8);
    auto *intro = new QLabel(QStringLiteral("Ajouter des documents au dossier "), documentsTab);
    intro->setWordWrap(true);
    intro->setStyleSheet(QStringLiteral("font-size: 13px; color: #37474F;"));
    left->addWidget(intro);
    left->addWidget(new FileDropZone(true, [this](const QList<SelectedFile> &files) { addFiles(files); }, documentsTab));
    auto *header = new QHBoxLayout;
    m_selectAll = new QCheckBox(documentsTab);
    m_selectAll->setObjectName(QStringLiteral("selectAllDocuments"));
    m_selectAll->setToolTip(QStringLiteral("Tout sélectionner"));
    // Connected to clicked, not toggled: refreshList calls setChecked, which emits toggled but
    // never clicked, so a redraw cannot change the selection.
    connect(m_selectAll, &QCheckBox::clicked, this, [this](bool checked) { setSelectAll(checked); });
    header->addWidget(m_selectAll);
    auto *caption = new QLabel(QStringLiteral("Documents"), documentsTab);
    caption->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px;"));
    header->addWidget(caption, 1);
    m_delete = new QToolButton(documentsTab);
    m_delete->setObjectName(QStringLiteral("deleteSelectedDocuments"));
    m_delete->setToolTip(QStringLiteral("Supprimer les documents sélectionnés"));
    m_delete->setAccessibleName(m_delete->toolTip());
    m_delete->setIcon(theme::icon(0xE872, QColor(0xC6, 0x28, 0x28), 20));
    m_delete->setAutoRaise(true);
    m_delete->setCursor(Qt::PointingHandCursor);
    // The task is not awaited: a QCoro task starts at once and goes on after its handle is
    // dropped.
    connect(m_delete, &QToolButton::clicked, this, [this] { (void)deleteSelection(); });
    header->addWidget(m_delete);
    left->addLayout(header);
    auto *divider = new QFrame(documentsTab);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
    left->addWidget(divider);
    m_list = new QListWidget(documentsTab);
    m_list->setObjectName(QStringLiteral("importedDocuments"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setStyleSheet(QStringLiteral("QListWidget::item { padding: 6px; border-radius: 6px; }"
                                         "QListWidget::item:selected { background: #E3F0FA; color: #0D47A1; }"));
    // Emptying and refilling the list also moves the current row. Without the m_refreshing test,
    // those signals would call makeCurrent in the middle of a redraw; row is -1 when no row is
    // current.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing && row >= 0)
            makeCurrent(row);
    });
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_refreshing)
            setSelected(m_list->row(item), item->checkState() == Qt::Checked);
    });
    left->addWidget(m_list, 1);
    m_tabs->addTab(documentsTab, QStringLiteral("Documents"));
    const int patient = m_patientId;
    // Becomes null when the dialog is destroyed, so the callbacks given to other widgets can check
    // it before they use the dialog.
    QPointer<DocumentImportDialog> self(this);
    // The assistant gets a function, not a document: each call reads whichever document is current
    // at that moment, or gives an empty result once the dialog is gone.
    auto *chat = new AiAssistantChat({documentAnalysis(patient,
                                                       [self] {
                                                           if (!self)
                                                               return AnalysedDocument{};
                                                           const ExternalDocument &d = self->currentDocument();
                                                           return AnalysedDocument{d.content, mimeTypeOfDocument(d)};
                                                       }),
                                      {}, false},
                                     m_tabs);
    m_tabs->addTab(chat, QStringLiteral("Assistant IA"));
    row->addWidget(m_tabs, 2);
    row->addWidget(importSeparator(this));

    // Middle: the current document, or where to drop the first ones.
    auto *middle = new QWidget(this);
    // Shows one page at a time, the drop target or the preview; rebuildCurrent picks the page.
    m_middle = new QStackedLayout(middle);
    m_emptyTarget = new QWidget(middle);
    auto *emptyColumn = new QVBoxLayout(m_emptyTarget);
    auto onFiles = [this](const QList<SelectedFile> &files) { addFiles(files); };
    auto *target = new FileDropTarget(importDropView(false, m_emptyTarget), importDropView(true, m_emptyTarget), onFiles,
                                      m_emptyTarget);
    target->setObjectName(QStringLiteral("importDropTarget"));
    emptyColumn->addWidget(target, 1);
    emptyColumn->addWidget(new FileDropZone(true, onFiles, m_emptyTarget));
    m_middle->addWidget(m_emptyTarget);
    m_previewBox = new QWidget(middle);
    m_previewLayout = new QVBoxLayout(m_previewBox);
    m_previewLayout->setContentsMargins(0, 0, 0, 0);
    m_middle->addWidget(m_previewBox);
    row->addWidget(middle, 6);
    row->addWidget(importSeparator(this));

    // Right: the classification of the current document.
    auto *right = new QWidget(this);
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(4, 4, 4, 4);
    // A lasting holder for the form, which rebuildCurrent destroys and creates again; the buttons
    // below it stay.
    m_formBox = new QWidget(right);
    m_formLayout = new QVBoxLayout(m_formBox);
    m_formLayout->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(m_formBox, 1);
    m_classify = new FormButton(QStringLiteral("Classer le document"), FormButton::Look::Filled, right);
    m_classify->setObjectName(QStringLiteral("classifyButton"));
    connect(m_classify, &QAbstractButton::clicked, this, [this] { classify(); });
    rightColumn->addWidget(m_classify);
    rightColumn->addSpacing(8);
    // The editor does not close its window itself: it calls m_onClose, and the owner decides what
    // closing means.
    m_cancel = new CancelEntryButton([self] {
        if (self && self->m_onClose)
            self->m_onClose();
    }, right);
    m_cancel->setButtonWidth(0);
    rightColumn->addWidget(m_cancel);
    row->addWidget(right, 2);

    // These calls need every widget above to exist. With the list still empty they give a disabled
    // form on the blank document, the drop target in the middle and a disabled delete button; from
    // here on m_form is set.
    refreshList();
    rebuildCurrent();
    // The dialog opens with no document: every document in its list, with
    // its category, date and note, is what would be lost, whichever one the
    // form shows.
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("les documents importés");
    typing.hasTyping = [this] { return !m_documents.isEmpty(); };
    unsavedtyping::declare(this, std::move(typing));
}

DocumentImportDialog::Imported *DocumentImportDialog::current()
{
    for (Imported &entry : m_documents)
        if (entry.key == m_currentKey)
            return &entry;
    return nullptr;
}

// Falls back on m_blank, so the reference is valid even with an empty list. It may point into
// m_documents: don't keep it across an addition or a deletion.
const ExternalDocument &DocumentImportDialog::currentDocument() const
{
    for (const Imported &entry : m_documents)
        if (entry.key == m_currentKey)
            return entry.document;
    return m_blank;
}

int DocumentImportDialog::currentIndex() const
{
    for (int i = 0; i < m_documents.size(); ++i)
        if (m_documents[i].key == m_currentKey)
            return i;
    return -1;
}

QList<ExternalDocument> DocumentImportDialog::documents() const
{
    QList<ExternalDocument> out;
    for (const Imported &entry : m_documents)
        out.append(entry.document);
    return out;
}

// The indexes come out in ascending order whatever the order of the ticks, since the walk follows
// the list and not the set.
QList<int> DocumentImportDialog::selectedIndexes() const
{
    QList<int> out;
    for (int i = 0; i < m_documents.size(); ++i)
        if (m_selected.contains(m_documents[i].key))
            out.append(i);
    return out;
}

// Appends one entry per file, with default values the form can then change. Two files dropped in
// an empty dialog get keys 1 and 2, and 1 becomes current; a third dropped later gets key 3, and 1
// becomes current again even if 2 was shown. What was typed for 2 stays in its entry.
void DocumentImportDialog::addFiles(const QList<SelectedFile> &files)
{
    if (files.isEmpty())
        return;
    for (const SelectedFile &file : files) {
        ExternalDocument d;
        d.id = 0;
        d.title = file.name;
        d.contentType = QStringLiteral("Autre");
        d.patientId = m_patientId;
        d.consultationId = m_consultationId;
        d.date = QDate::currentDate();
        d.content = file.bytes;
        d.note.clear();
        // The key is never reused, even after a deletion. The date text starts as the formatted
        // date, so classify has a text to check for a document whose form was never shown.
        m_documents.append({m_nextKey++, d, formatDate(d.date)});
    }
    // The first of the list becomes current, not the first new one.
    m_currentKey = m_documents.first().key;
    refreshList();
    rebuildCurrent();
}

// Choosing the document already shown does nothing, which keeps its form and any message in it.
// classify relies on this when the faulty document is the current one.
void DocumentImportDialog::makeCurrent(int index)
{
    if (index < 0 || index >= m_documents.size() || m_documents[index].key == m_currentKey)
        return;
    m_currentKey = m_documents[index].key;
    refreshList();
    rebuildCurrent();
}

// Changes the tick only, not the current document. The redraw then brings the "select all" box and
// the delete button in line with the new selection.
void DocumentImportDialog::setSelected(int index, bool selected)
{
    if (index < 0 || index >= m_documents.size())
        return;
    if (selected)
        m_selected.insert(m_documents[index].key);
    else
        m_selected.remove(m_documents[index].key);
    refreshList();
}

void DocumentImportDialog::setSelectAll(bool all)
{
    m_selected.clear();
    if (all)
        for (const Imported &entry : m_documents)
            m_selected.insert(entry.key);
    refreshList();
}

void DocumentImportDialog::refreshList()
{
    // Set for the whole redraw: rows are added to the list before they get their check state, so
    // each of them emits itemChanged, which would otherwise come back as a tick by the user.
    m_refreshing = true;
    m_list->clear();
    for (const Imported &entry : m_documents) {
        auto *item = new QListWidgetItem(entry.document.title, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(m_selected.contains(entry.key) ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(plainToolTip(entry.document.title));
    }
    // Found again by key, since positions shift after a deletion; -1 leaves no row current.
    m_list->setCurrentRow(currentIndex());
    // Comparing sizes is enough because m_selected holds only keys of listed documents. With three
    // documents and two ticked, 2 is not 3 and the box is clear; the empty list is tested apart,
    // as 0 equals 0 would tick it.
    m_selectAll->setChecked(!m_documents.isEmpty() && m_selected.size() == m_documents.size());
    m_delete->setEnabled(!m_selected.isEmpty());
    m_refreshing = false;
}

// Destroys the old form and preview at once, so it must not be called from one of the form's own
// callbacks; those below only write into m_documents.
void DocumentImportDialog::rebuildCurrent()
{
    // A new form and preview for each current document: the fields never
    // carry one document's typing into another.
    delete m_form;
    m_form = nullptr;
    delete m_preview;
    m_preview = nullptr;
    const int index = currentIndex();
    const quint64 key = m_currentKey;
    QPointer<DocumentImportDialog> self(this);
    // Holds the key by value and looks the entry up at each change. The edit thus reaches the
    // document the form was built for, even if the list has grown or shrunk since, and does
    // nothing if that document is gone.
    auto edit = [self, key](const std::function<void(ExternalDocument &)> &change) {
        if (!self)
            return;
        for (Imported &entry : self->m_documents)
            if (entry.key == key)
                change(entry.document);
    };
    // The text is stored apart from the date, so that classify can check what was typed after this
    // form has been replaced.
    auto typed = [self, key](const QString &text) {
        if (!self)
            return;
        for (Imported &entry : self->m_documents)
            if (entry.key == key)
                entry.dateText = text;
    };
    // Passing the text as typed brings an unfinished date back when the user returns to its
    // document. It stays unset for the blank document, which has no entry.
    std::optional<QString> dateText;
    if (index >= 0)
        dateText = m_documents[index].dateText;
    m_form = new ExternalDocumentForm(
        currentDocument(),
        {[edit](const QString &category) { edit([&](ExternalDocument &d) { d.contentType = category; }); },
         [edit](const QDate &date) { edit([&](ExternalDocument &d) { d.date = date; }); },
         [edit](const QString &note) { edit([&](ExternalDocument &d) { d.note = note; }); }, typed},
        m_formBox, dateText);
    // With no document in the list there is nothing to classify.
    m_form->setEnabled(index >= 0);
    m_formLayout->addWidget(m_form);
    if (index >= 0) {
        m_preview = new FilePreview(m_documents[index].document, m_previewBox);
        m_previewLayout->addWidget(m_preview);
        m_middle->setCurrentWidget(m_previewBox);
    } else {
        m_middle->setCurrentWidget(m_emptyTarget);
    }
}

// Asks first, then removes the ticked documents. m_deleting keeps a second click from opening
// another question while the first waits for its answer.
QCoro::Task<> DocumentImportDialog::deleteSelection()
{
    if (m_selected.isEmpty() || m_deleting)
        co_return;
    m_deleting = true;
    QPointer<DocumentImportDialog> self(this);
    ConfirmationTexts texts{QStringLiteral("Supprimer les documents"),
                            QStringLiteral("Voulez-vous vraiment supprimer les documents sélectionnés\u00a0?"),
                            QStringLiteral("Annuler"), QStringLiteral("Supprimer")};
    const bool confirmed = co_await askConfirmation(this, texts);
    // The dialog may have been destroyed while the question was open; no member may be touched
    // before this check.
    if (!self)
        co_return;
    m_deleting = false;
    if (!confirmed)
        co_return;
    // By identity: a file dropped twice is two documents, and only the ticked one goes.
    const bool currentGoes = m_selected.contains(m_currentKey);
    m_documents.removeIf([this](const Imported &entry) { return m_selected.contains(entry.key); });
    m_selected.clear();
    // The current document changes only if it was deleted. With keys 1, 2 and 3, 1 current, and 1
    // and 3 ticked, 2 remains and becomes current. If all go, the key is 0, which matches no entry
    // since keys start at 1, and the blank document is shown.
    if (currentGoes) {
        m_blank = ExternalDocument::blank();
        m_currentKey = m_documents.isEmpty() ? 0 : m_documents.first().key;
    }
    refreshList();
    rebuildCurrent();
}

bool DocumentImportDialog::classify()
{
    // Every document goes, in "Autre" or without a note as well; the only
    // thing held back is a date emptied or typed that does not exist, in
    // whichever document it was typed: the document would otherwise go with
    // the date it had before.
    for (int i = 0; i < m_documents.size(); ++i) {
        if (ExternalDocumentForm::dateTextFiles(m_documents[i].dateText))
            continue;
        // The order matters: makeCurrent rebuilds the form from the stored text, and validate then
        // checks that document's form. The loop stops at the first such document, so several bad
        // dates are met one by one, at each new click.
        makeCurrent(i);
        m_form->validate();
        return false;
    }
    if (!m_form->validate())
        return false;
    const QList<ExternalDocument> imported = documents();
    // Saving comes before closing: in openDocumentImport the close callback finishes the frame,
    // and this editor goes with it.
    if (m_onSaved)
        m_onSaved(imported);
    if (m_onClose)
        m_onClose();
    return true;
}

// The dialog belongs to the window that contains context and takes a share of its size: at 0.9, a
// window of 1000 by 800 gives 900 by 720. With a null context it has no parent and no size is set
// here.
ImportDialogFrame::ImportDialogFrame(QWidget *context, const QString &title, double share)
    : QDialog(context ? context->window() : nullptr)
{
    // openDocumentImport creates the frame with new and keeps no owning pointer, so closing is
    // what frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(title);
    setStyleSheet(QStringLiteral("ImportDialogFrame { background: white; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("importDialogTitle"));
    heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #263238;"));
    column->addWidget(heading);
    if (QWidget *window = context ? context->window() : nullptr)
        resize(int(window->width() * share), int(window->height() * share));
}

// The frame becomes the editor's parent and destroys it with itself. The button is only borrowed,
// for reject. The cast holds because the constructor installs a QVBoxLayout.
void ImportDialogFrame::setEditor(QWidget *editor, CancelEntryButton *cancel)
{
    m_cancel = cancel;
    editor->setParent(this);
    static_cast<QVBoxLayout *>(layout())->addWidget(editor, 1);
}

// Closes directly when finish has begun or no cancel button was given. Otherwise it only clicks
// the button and the dialog stays open; the close comes later, when the button's callback runs
// m_onClose, which calls finish.
void ImportDialogFrame::reject()
{
    if (m_finishing || !m_cancel) {
        QDialog::reject();
        return;
    }
    // Escape and the window's close ask as "Annuler" does.
    m_cancel->click();
}

void ImportDialogFrame::finish()
{
    // Set first, so that a reject arriving during the close passes straight through instead of
    // clicking the cancel button again.
    m_finishing = true;
    unsavedtyping::releaseWithin(this);
    // Names the base class to bypass the override above. The dialog's result is Rejected after a
    // save as well, so it cannot tell whether documents were handed over; onSaved does.
    QDialog::reject();
}

// Returns at once, as open does not wait for the dialog. onSaved runs later, if at all, so
// whatever it captures must still be alive then.
void openDocumentImport(QWidget *context, int patientId, int consultationId,
                        std::function<void(QList<ExternalDocument>)> onSaved)
{
    auto *frame = new ImportDialogFrame(context, QStringLiteral("Importer un document"), 0.9);
    frame->setObjectName(QStringLiteral("importDialog"));
    // The editor keeps the close callback, which does nothing once the frame is gone.
    QPointer<ImportDialogFrame> guard(frame);
    auto *editor = new DocumentImportDialog(patientId, consultationId, std::move(onSaved), [guard] {
        if (guard)
            guard->finish();
    });
    frame->setEditor(editor, editor->cancelButton());
    frame->open();
}
