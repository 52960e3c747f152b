/*
 * Shows the care plan as two tabs, one to start new documents and one to list the existing ones,
 * and opens editors through the two Pages callbacks supplied by the host. A click on an action or
 * a tile's edit button yields a DocumentEditorContext, which openPage wraps so that validating or
 * leaving also closes the right page. The validated document then goes to ConsultationState, whose
 * changed signal brings control back to refresh. That method rebuilds all the tiles from the
 * consultation, so no tile is ever updated in place.
 */
#include "consultations/careplan/CarePlanDocumentsTab.h"

#include "consultations/ConsultationState.h"
#include "consultations/careplan/CarePlanDocumentTile.h"
#include "consultations/careplan/CarePlanDocuments.h"
#include "frame/state/RootStates.h"
#include "patients/record/RecordIcons.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

ConsultationState &tabState()
{
    return RootStates::get<ConsultationState>();
}

struct ActionEntry
{
    QString label;
    CarePlanKind kind;
};

// Built once, on first use. The order here is the order of the rows; external documents and dental
// care have no row in this tab.
const QList<ActionEntry> &actionEntries()
{
    static const QList<ActionEntry> entries = {
        {QStringLiteral("Ordonnance médicale"), CarePlanKind::medication},
        {QStringLiteral("Ordonnance biologique"), CarePlanKind::biology},
        {QStringLiteral("Ordonnance d'imagerie"), CarePlanKind::imaging},
        {QStringLiteral("Ordonnance paramédicale"), CarePlanKind::paramedical},
        {QStringLiteral("Courrier médical"), CarePlanKind::letter},
    };
    return entries;
}

} // namespace

CarePlanDocumentsTab::CarePlanDocumentsTab(ConsultationPtr consultation, Pages pages, QWidget *parent)
    : QWidget(parent), m_consultation(std::move(consultation)), m_pages(std::move(pages))
{
    setObjectName(QStringLiteral("carePlanDocumentsTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setDocumentMode(true);
    m_tabs->setStyleSheet(QStringLiteral("QTabWidget::pane { border: none; }"
                                         "QTabBar::tab { padding: 8px 18px; font-size: 13px; color: #546E7A; "
                                         "border: none; background: transparent; }"
                                         "QTabBar::tab:selected { color: #107ACA; border-bottom: 2px solid #107ACA; }"));
    column->addWidget(m_tabs);

    m_actions = new QListWidget(m_tabs);
    m_actions->setObjectName(QStringLiteral("carePlanActions"));
    m_actions->setIconSize(QSize(24, 24));
    m_actions->setStyleSheet(QStringLiteral("QListWidget { border: none; background: white; font-size: 14px; }"
                                            "QListWidget::item { padding: 12px 8px; border-bottom: 1px solid #E0E0E0; "
                                            "color: #263238; }"
                                            "QListWidget::item:hover { background: #F1F7FC; }"));
    for (const ActionEntry &entry : actionEntries()) {
        auto *item = new QListWidgetItem(recordicons::icon(careplan::glyphOf(entry.kind),
                                                           careplan::colourOf(entry.kind), 24),
                                         entry.label + QStringLiteral("  ›"), m_actions);
        // The row carries its kind as an int, which the click handler below casts back. Both sides
        // must keep using the same role.
        item->setData(Qt::UserRole, int(entry.kind));
        // Gives assistive tools the label without the decorative arrow appended to the visible
        // text.
        item->setData(Qt::AccessibleTextRole, entry.label);
    }
    connect(m_actions, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const auto kind = CarePlanKind(item->data(Qt::UserRole).toInt());
        DocumentEditorContext context = careplan::newDocument(kind, m_consultation);
        // Here the text prescriptions are written without their consultation;
        // the letter keeps it for its drafting context.
        if (kind == CarePlanKind::biology || kind == CarePlanKind::imaging || kind == CarePlanKind::paramedical)
            context.consultationId = 0;
        openPage(std::move(context));
    });
    m_tabs->addTab(m_actions, recordicons::icon(0xE146, QColor(0x10, 0x7A, 0xCA), 18), QStringLiteral("Actions"));

    auto *scroll = new QScrollArea(m_tabs);
    // Lets the content follow the viewport's width, which the word-wrapped empty text and the
    // tiles need to fit without scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *documents = new QWidget(scroll);
    documents->setObjectName(QStringLiteral("carePlanDocuments"));
    auto *list = new QVBoxLayout(documents);
    list->setContentsMargins(12, 12, 12, 12);
    list->setSpacing(8);
    m_empty = new QLabel(QStringLiteral("Aucun document n'a été ajouté à ce plan de soins"), documents);
    m_empty->setObjectName(QStringLiteral("carePlanEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setStyleSheet(QStringLiteral("color: #78909C; font-size: 13px; padding: 24px 0;"));
    list->addWidget(m_empty);
    // Tiles get a layout of their own so that refresh can empty it completely without taking out
    // the empty text or the stretch, which belong to the outer layout.
    m_listLayout = new QVBoxLayout;
    m_listLayout->setSpacing(8);
    list->addLayout(m_listLayout);
    // Takes up the spare height, so a short list stays at the top.
    list->addStretch(1);
    scroll->setWidget(documents);
    m_tabs->addTab(scroll, recordicons::icon(0xE2C7, QColor(0x10, 0x7A, 0xCA), 18), QStringLiteral("Documents"));

    // The signal reports later changes only, so the first fill needs the direct call that follows.
    // Passing this as receiver ends the connection when the tab is destroyed.
    connect(&tabState(), &StateHolder::changed, this, &CarePlanDocumentsTab::refresh);
    refresh();
}

// Serves both new and existing documents. The state is retargeted first because the add and
// replace calls behind onValidate name no consultation.
void CarePlanDocumentsTab::openPage(DocumentEditorContext context)
{
    tabState().retarget(m_consultation);
    // The callbacks must be in the context before the editor exists, yet they need the editor's
    // page. They therefore share this slot, which is filled once make has returned. The QPointer
    // inside turns null when the page is destroyed, so a late call closes nothing.
    auto holder = std::make_shared<QPointer<QWidget>>();
    // Copied so that the callbacks reach the host's functions without going through this tab.
    auto pages = m_pages;
    auto validate = context.onValidate;
    // Exactly one page closes: the editor's.
    context.onValidate = [holder, pages, validate](CarePlanDocument document) {
        if (*holder && pages.close)
            pages.close(*holder);
        if (validate)
            validate(std::move(document));
    };
    // Leaving closes the page and passes no document on, so the state is not touched.
    context.onClose = [holder, pages] {
        if (*holder && pages.close)
            pages.close(*holder);
    };
    context.fullPage = true;
    // Read before the context is moved into make on the next line.
    const QString title = documentEditors::kindName(context.kind);
    QWidget *page = documentEditors::make(std::move(context));
    *holder = page;
    if (m_pages.open)
        m_pages.open(page, title);
}

// Follows the layout and not the child widgets: tiles that refresh has taken out but that still
// await deletion are not listed.
QList<CarePlanDocumentTile *> CarePlanDocumentsTab::tiles() const
{
    QList<CarePlanDocumentTile *> found;
    for (int i = 0; i < m_listLayout->count(); ++i)
        if (auto *tile = qobject_cast<CarePlanDocumentTile *>(m_listLayout->itemAt(i)->widget()))
            found.append(tile);
    return found;
}

void CarePlanDocumentsTab::refresh()
{
    // takeAt gives up the layout item but not its widget, so both have to be disposed of; it
    // returns null once the layout is empty, which ends the loop.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            // Deletion waits for the event loop because the change may come from a tile whose own
            // callback is still running. Until then the widget keeps its parent, and hiding it
            // stops it from showing among the new tiles.
            w->deleteLater();
        }
        delete item;
    }
    m_empty->setVisible(m_consultation->hasNoDocuments());
    for (careplan::Entry &entry : careplan::entriesOf(m_consultation)) {
        // Each tile keeps its own copy, and openPage takes another by value, so pressing the
        // button twice starts from the same unwrapped context.
        DocumentEditorContext edit = entry.edit;
        ConsultationPtr consultation = m_consultation;
        auto *tile = new CarePlanDocumentTile(
            careplan::glyphOf(entry.kind), careplan::colourOf(entry.kind), entry.title,
            [this, edit] { openPage(edit); },
            [consultation, remove = entry.remove] {
                // The removal names only the document, so the consultation is set just before it.
                // It is captured separately so that this callback does not depend on the tab.
                RootStates::get<ConsultationState>().retarget(consultation);
                return remove();
            },
            m_listLayout->parentWidget());
        m_listLayout->addWidget(tile);
    }
}
