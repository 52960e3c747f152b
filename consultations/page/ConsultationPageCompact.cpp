/*
 * Builds a consultation page as a stack: index 0 holds the header, the tabs and the action row,
 * and a document editor is laid over it as a second page, one at a time. The care plan tab asks
 * for that second page through two callbacks, so the handling of the stack stays here. The
 * consultation is also handed to a shared ConsultationState, which the page sets when built and
 * aims back at its own consultation when shown. Changes of that state decide whether the action
 * row is visible.
 */
#include "consultations/page/ConsultationPageCompact.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "consultations/ConsultationState.h"
#include "consultations/careplan/CarePlanDocumentsTab.h"
#include "consultations/page/ConsultationForm.h"
#include "consultations/page/ConsultationPage.h"
#include "frame/state/RootStates.h"
#include "frame/text/PlainText.h"
#include "patients/record/RecordIcons.h"
#include "patients/tracking/TrackingDataCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

ConsultationState &compactState()
{
    return RootStates::get<ConsultationState>();
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
    return line;
}

QToolButton *closeIcon(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(recordicons::icon(recordicons::close, QColor(0x54, 0x6E, 0x7A), 24));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(QStringLiteral("Fermer"));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // The 24 px icon and 6 px of padding on both sides make a 36 px square, so a radius of 18 px
    // turns the hover background into a circle.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 18px; padding: 6px; }"
                                         "QToolButton:hover { background: #ECEFF1; }"));
    return button;
}

} // namespace

ConsultationPageCompact::ConsultationPageCompact(ConsultationPtr consultation, std::function<void()> onClose,
                                                 QWidget *parent)
    : QWidget(parent), m_consultation(std::move(consultation)), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("consultationPageCompact"));
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#consultationPageCompact { background: #FAFAFA; }"));
    // Set before the child views below are built, so that one reading the shared state while it is
    // being built finds this consultation.
    compactState().setConsultation(m_consultation);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    auto *main = new QWidget(m_stack);
    auto *column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 8, 8, 8);
    m_title = new QLabel(main);
    m_title->setObjectName(QStringLiteral("consultationTitle"));
    // A title that happens to contain markup is shown as typed instead of being rendered as rich
    // text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold; color: #263238;"));
    // An explicit minimum lets the label get narrower than its text; without it a long title would
    // set the least width of the whole page. The same 40 is the floor used for shortening in
    // resizeEvent().
    m_title->setMinimumWidth(40);
    header->addWidget(m_title, 1);
    m_close = closeIcon(main);
    m_close->setObjectName(QStringLiteral("closeConsultationButton"));
    connect(m_close, &QToolButton::clicked, this, [this] { (void)askToCloseConsultation(this, m_onClose); });
    header->addWidget(m_close);
    column->addLayout(header);
    column->addWidget(divider(main));

    m_tabs = new QTabWidget(main);
    m_tabs->setObjectName(QStringLiteral("consultationTabs"));
    m_tabs->setDocumentMode(true);
    m_tabs->setStyleSheet(QStringLiteral("QTabWidget::pane { border: none; }"
                                         "QTabBar::tab { padding: 10px 16px; font-size: 13px; color: #546E7A; "
                                         "border: none; background: transparent; }"
                                         "QTabBar::tab:selected { color: #107ACA; border-bottom: 2px solid #107ACA; }"));
    auto *observationsScroll = new QScrollArea(m_tabs);
    observationsScroll->setWidgetResizable(true);
    observationsScroll->setFrameShape(QFrame::NoFrame);
    m_observations = new ConsultationObservationsView(m_consultation, observationsScroll);
    observationsScroll->setWidget(m_observations);
    m_tabs->addTab(observationsScroll, recordicons::icon(0xE85D, QColor(0x10, 0x7A, 0xCA), 18),
                   QStringLiteral("Observations"));
    CarePlanDocumentsTab::Pages pages;
    pages.open = [this](QWidget *page, const QString &title) { openEditorPage(page, title); };
    pages.close = [this](QWidget *page) { closeEditorPage(page); };
    m_carePlan = new CarePlanDocumentsTab(m_consultation, pages, m_tabs);
    m_tabs->addTab(m_carePlan, recordicons::icon(0xE862, QColor(0x10, 0x7A, 0xCA), 18), QStringLiteral("Plans de soins"));
    m_trackingPlace = new QWidget(m_tabs);
    m_trackingPlace->setObjectName(QStringLiteral("trackingDataCardPlace"));
    auto *tracking = new QVBoxLayout(m_trackingPlace);
    tracking->setContentsMargins(16, 16, 16, 16);
    auto *trackingScroll = new QScrollArea(m_trackingPlace);
    trackingScroll->setFrameShape(QFrame::NoFrame);
    trackingScroll->setWidgetResizable(true);
    trackingScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *trackingColumn = new QWidget(trackingScroll);
    auto *trackingLayout = new QVBoxLayout(trackingColumn);
    trackingLayout->setContentsMargins(0, 0, 0, 0);
    trackingLayout->addWidget(new TrackingDataCard(m_consultation->patientId, m_consultation->trackingDataValues,
                                                   trackingColumn));
    // Takes up the spare height, so the card stays at the top when the tab is taller than it.
    trackingLayout->addStretch(1);
    trackingScroll->setWidget(trackingColumn);
    tracking->addWidget(trackingScroll);
    m_tabs->addTab(m_trackingPlace, recordicons::icon(recordicons::chart, QColor(0x10, 0x7A, 0xCA), 18),
                   QStringLiteral("Suivi"));
    column->addWidget(m_tabs, 1);

    m_actionsRow = new QWidget(main);
    auto *actionsColumn = new QVBoxLayout(m_actionsRow);
    actionsColumn->setContentsMargins(0, 0, 0, 0);
    actionsColumn->setSpacing(0);
    actionsColumn->addWidget(divider(m_actionsRow));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 4, 8, 4);
    row->addStretch(1);
    m_actions = new ConsultationActions(m_consultation, m_onClose, this);
    // The widgets come from ConsultationActions but are moved into this row, so hiding
    // m_actionsRow hides them and the divider above them together.
    for (QWidget *w : m_actions->widgets()) {
        w->setParent(m_actionsRow);
        row->addWidget(w);
    }
    actionsColumn->addLayout(row);
    column->addWidget(m_actionsRow);
    m_actions->attach(this);
    // The first page added gets index 0, which closeEditorPage() relies on to come back here.
    m_stack->addWidget(main);
    // The page as built is what the consultation was opened with.
    if (auto *typing = unsavedtyping::of(this))
        typing->rebase();

    // The signal reports only later changes, so the row is also brought up to date once by hand
    // below. Having the page as the connection's context ends the connection when the page is
    // destroyed.
    auto refreshRow = [this] { m_actionsRow->setVisible(m_actions->shown()); };
    connect(&compactState(), &StateHolder::changed, this, refreshRow);
    refreshRow();
}

// The shared state may have been pointed at another consultation while this page was hidden. It is
// therefore aimed back at this one and the actions are attached again at each show, the first one
// after construction included.
void ConsultationPageCompact::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    compactState().retarget(m_consultation);
    m_actions->attach(this);
}

// The label gets its text here and not in the constructor, because the shortening depends on the
// width; Qt sends a resize event before a widget is first shown. A page 400 px wide leaves 320 px
// for the title, while one of 100 px would leave 20 and gets the floor of 40. The tooltip keeps
// the title in full.
void ConsultationPageCompact::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QString title = m_consultation->title;
    // The header's width less the close button and the margins.
    m_title->setText(m_title->fontMetrics().elidedText(title, Qt::ElideRight, qMax(40, width() - 80)));
    m_title->setToolTip(plainToolTip(title));
}

// Qt passes a mouse press up to the parent when the child under it ignores it, so a press that a
// field handles itself does not arrive here.
void ConsultationPageCompact::mousePressEvent(QMouseEvent *event)
{
    // A tap beside the fields ends the editing.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

// Shows `editor` under a heading and a close button of its own. An editor page still open is
// closed first, since there is one slot for it. The editor becomes a child of the new page and is
// destroyed with it, so the caller must not use it after the close.
void ConsultationPageCompact::openEditorPage(QWidget *editor, const QString &title)
{
    if (m_editorPage)
        closeEditorPage(m_editor);
    auto *page = new QWidget(m_stack);
    page->setObjectName(QStringLiteral("documentEditorPage"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(16, 8, 8, 8);
    auto *heading = new QLabel(title, page);
    heading->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold; color: #263238;"));
    bar->addWidget(heading, 1);
    QToolButton *close = closeIcon(page);
    close->setObjectName(QStringLiteral("closeEditorPageButton"));
    // The editor can be destroyed before the click. The guard is then null, which
    // closeEditorPage() takes as "whichever page is open", where a raw pointer would dangle.
    QPointer<QWidget> guard(editor);
    connect(close, &QToolButton::clicked, this, [this, guard] { closeEditorPage(guard); });
    bar->addWidget(close);
    column->addLayout(bar);
    column->addWidget(divider(page));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    editor->setParent(page);
    body->addWidget(editor, 1);
    column->addLayout(body, 1);
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    m_editorPage = page;
    m_editor = editor;
}

// A null `editor` closes the page that is open. An editor other than the current one is ignored,
// so if A was replaced by B, a late request to close A leaves B on screen. With no page open the
// call does nothing.
void ConsultationPageCompact::closeEditorPage(QWidget *editor)
{
    if (!m_editorPage || (editor && editor != m_editor))
        return;
    QWidget *page = m_editorPage;
    m_stack->setCurrentIndex(0);
    // removeWidget() only takes the page out of the stack's layout; the page stays a child of the
    // stack, so it still has to be hidden and deleted.
    m_stack->removeWidget(page);
    page->hide();
    // The call can come from the click of the close button inside this very page, so deletion
    // waits for the event loop. The editor goes with the page as its child.
    page->deleteLater();
    // The guarded pointers would clear themselves only at the actual deletion; until then
    // editorPage() would still report the closed page.
    m_editorPage = nullptr;
    m_editor = nullptr;
}
