/*
 * Shows a paged table of document templates and lets the user preview, create, edit or delete
 * them. A refresh raises m_generation, shows the skeleton and starts load(), which fetches
 * m_currentPage and ends in showPage() or showError(). The pager, the retry button, a successful
 * deletion and the closing of an editor page all lead back to that same refresh. The first fetch
 * waits until the section is first shown. Coroutines that go on using the list after a wait hold a
 * QPointer to it and test that pointer first, since the list may be destroyed meanwhile.
 */
#include "administration/templates/DocumentTemplateList.h"

#include "administration/AdminIcons.h"
#include "administration/templates/DocumentTemplateEditors.h"
#include "administration/templates/DocumentTemplatePage.h"
#include "prescriptions/templates/TemplateResource.h"
#include "prescriptions/templates/TemplateUseCases.h"
#include "frame/core/Enums.h"
#include "frame/services/ServiceLocator.h"
#include "frame/shell/PushedPage.h"
#include "frame/text/PlainText.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/HtmlFragmentWriter.h"
#include "frame/ui/display/Breadcrumb.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/ElidedLabel.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/PaginationBar.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/SidePanel.h"
#include "frame/ui/display/Toast.h"

#include <QEvent>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The skeleton and the real table both take their headings from here, by column index, so the two
// stay in step. A column added here also needs a width in the skeleton, a column in the table and
// a place in fitColumns().
const QStringList &templateListHeadings()
{
    static const QStringList headings = {QStringLiteral("Nom du modèle"), QStringLiteral("Type de document"),
                                         QStringLiteral("Aperçu du contenu"), QStringLiteral("Actions")};
    return headings;
}

// Shared by the skeleton's cells and the table's rows, so that rows keep their height when the
// data replaces the placeholders.
constexpr int templateRowHeight = 56;

// An AppError carries its own display text, so it is tried first; another exception falls back to
// what(), read as UTF-8.
QString templateErrorText(const std::exception &error)
{
    if (const auto *app = dynamic_cast<const AppError *>(&error))
        return app->text();
    return QString::fromUtf8(error.what());
}

// The parent owns the button and the caller connects its click. The 15px radius is half of the
// fixed 30px side, which makes the hover background a circle; a caller that sets another size, as
// the preview's close button does, keeps that radius.
QToolButton *templateRowButton(char16_t glyph, const QColor &colour, const QString &name, const QString &tip,
                               QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(theme::icon(glyph, colour, 20));
    button->setIconSize({20, 20});
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(30, 30);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 15px; }"
                                         "QToolButton:hover { background: #EEF3F8; }"));
    return button;
}

QString templateTableStyle()
{
    return QStringLiteral(
        "QTableWidget { border: none; background: white; gridline-color: transparent; font-size: 14px;"
        " selection-background-color: #E3F0FA; selection-color: rgba(0,0,0,222); }"
        "QTableWidget::item { border-bottom: 1px solid #EEEEEE; padding: 0 12px; }"
        "QHeaderView::section { background: #F5F7FA; border: none; border-bottom: 1px solid #E0E0E0;"
        " padding: 0 12px; font-size: 13px; font-weight: 600; color: #424242; height: 44px; }");
}

// A one-line plain text cut with an ellipsis at the width it is given.
class TemplateElidedLabel : public QLabel
{
public:
    // The parameter is moved into m_full, so the body must read m_full and no longer the
    // parameter. The plain format keeps a title that contains tags from being rendered as rich
    // text.
    TemplateElidedLabel(QString text, QWidget *parent)
        : QLabel(parent)
        , m_full(std::move(text))
    {
        setTextFormat(Qt::PlainText);
        setText(m_full);
    }
    QString fullText() const { return m_full; }

protected:
    // The cut is made from m_full and not from text(), which already holds the previous cut; that
    // is how the missing end comes back when the label widens.
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};

} // namespace

// ---- NewTemplateMenu ---------------------------------------------------------

const QList<DocumentType> &NewTemplateMenu::kinds()
{
    // The order of this list is the order of the menu's entries, and a kind left out of it cannot
    // be chosen there.
    static const QList<DocumentType> order = {DocumentType::biologicalPrescription, DocumentType::imagingPrescription,
                                              DocumentType::paramedicalPrescription};
    return order;
}

// The button has no action of its own: InstantPopup opens the menu on a press, and the choice
// reaches the caller through onChosen.
NewTemplateMenu::NewTemplateMenu(std::function<void(DocumentType)> onChosen, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("newTemplateButton"));
    setText(QStringLiteral("NOUVEAU MODÈLE"));
    setIcon(theme::icon(adminicons::add, Qt::white, 20));
    setIconSize({20, 20});
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QToolButton { background: %1; color: white; border: none; border-radius: 18px;"
                                 " padding: 8px 18px 8px 12px; font-size: 14px; font-weight: 500; letter-spacing: 0.5px; }"
                                 "QToolButton:hover { background: %2; }"
                                 "QToolButton::menu-indicator { image: none; width: 0; }")
                      .arg(theme::primary.name(), theme::primaryDark.name()));
    // The menu is a child of the button because setMenu() does not take ownership.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("newTemplateKinds"));
    menu->setStyleSheet(QStringLiteral("QMenu { background: white; border: 1px solid #E0E0E0; border-radius: 8px; padding: 6px 0; }"
                                       "QMenu::item { padding: 8px 20px 8px 12px; font-size: 14px; color: rgba(0,0,0,222); }"
                                       "QMenu::item:selected { background: #E3F0FA; }"
                                       "QMenu::icon { padding-left: 10px; }"));
    for (DocumentType kind : kinds()) {
        QAction *action = menu->addAction(theme::icon(documentTypeIcon(kind), documentTypeAccent(kind), 20),
                                          documentTypeListLabel(kind));
        action->setObjectName(enums::name(kind));
        // Each entry keeps its own copy of the callback and of its kind, since both the parameter
        // and the loop variable are gone when the entry is triggered.
        connect(action, &QAction::triggered, this, [onChosen, kind] {
            // Calling an empty std::function would throw, so a menu built without a callback
            // simply does nothing.
            if (onChosen)
                onChosen(kind);
        });
    }
    setMenu(menu);
}

// ---- TemplateListSkeleton ----------------------------------------------------

TemplateListSkeleton::TemplateListSkeleton(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("templateListSkeleton"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // The same widths as the table's columns at full size. The heading loop below indexes this
    // list by heading, so it needs at least as many entries as there are headings.
    const QList<int> widths = {200, 200, 400, 130};
    for (int column = 0; column < templateListHeadings().size(); ++column) {
        auto *heading = new QLabel(templateListHeadings()[column], this);
        heading->setFixedSize(widths[column], 44);
        heading->setStyleSheet(QStringLiteral("background: #F5F7FA; border-bottom: 1px solid #E0E0E0; padding: 0 12px;"
                                              " font-size: 13px; font-weight: 600; color: #424242;"));
        grid->addWidget(heading, 0, column);
    }
    // Grid row 0 holds the headings, so the five placeholder rows are numbered 1 to 5.
    for (int row = 1; row <= 5; ++row) {
        const QList<double> boxWidths = {180, 180, 350};
        for (int column = 0; column < 3; ++column) {
            auto *cell = new QWidget(this);
            cell->setFixedSize(widths[column], templateRowHeight);
            auto *layout = new QHBoxLayout(cell);
            layout->setContentsMargins(12, 0, 0, 0);
            // The box is capped at 16px less than its cell. With the present widths the cap does
            // not bite: 180 against 184, and 350 against 384.
            layout->addWidget(skeletonBox(qMin(boxWidths[column], double(widths[column] - 16)), 16, cell));
            layout->addStretch();
            grid->addWidget(cell, row, column);
        }
        auto *actions = new QWidget(this);
        actions->setFixedSize(widths[3], templateRowHeight);
        auto *layout = new QHBoxLayout(actions);
        layout->setContentsMargins(12, 0, 0, 0);
        layout->setSpacing(8);
        // Three boxes, like the view, edit and delete buttons of a row. They fit the 130px cell:
        // 12 of margin, 90 of boxes and 16 of spacing make 118.
        for (int i = 0; i < 3; ++i)
            layout->addWidget(skeletonBox(30, 24, actions));
        layout->addStretch();
        grid->addWidget(actions, row, 3);
    }
    // Column 4 and row 6 are empty and take all the spare room, which keeps the fixed-size cells
    // packed at the top left instead of spread over the area.
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(6, 1);
}

// ---- TemplateListEmptyState --------------------------------------------------

TemplateListEmptyState::TemplateListEmptyState(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("templateListEmptyState"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 48, 32, 48);
    column->setSpacing(8);
    column->addStretch();
    auto *glyph = new QLabel(this);
    glyph->setPixmap(theme::icon(adminicons::document, QColor(0xBD, 0xBD, 0xBD), 72).pixmap(72, 72));
    glyph->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(QStringLiteral("Aucun modèle de lettre"), this);
    title->setObjectName(QStringLiteral("emptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: 500; color: rgba(0,0,0,222);"));
    auto *text = new QLabel(QStringLiteral("Créez votre premier modèle de lettre"), this);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("font-size: 14px; color: #757575;"));
    column->addWidget(glyph);
    column->addWidget(title);
    column->addWidget(text);
    column->addStretch();
}

// ---- TemplatePreviewPanel ----------------------------------------------------

TemplateHtmlView::TemplateHtmlView(const QString &html, QWidget *parent)
    : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("templateContent"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    // Must follow setReadOnly(), which resets these flags on a text browser and would make links
    // active again. Without the link flags, text can be selected and copied but a link does not
    // react.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Has to be set before the content: Qt applies the default style sheet while it parses HTML,
    // and a later change leaves text already loaded as it was.
    document()->setDefaultStyleSheet(htmlfragment::defaultStyleSheet());
    document()->setDocumentMargin(0);
    setStyleSheet(QStringLiteral("QTextBrowser { background: white; border: none; font-size: 14px; }"));
    // What does not read as HTML is a plain text, shown as written.
    if (templateReadsAsHtml(html))
        setHtml(html);
    else
        setPlainText(html);
}

// Returns nothing for whatever the document asks for, so an image or style sheet named in a
// template is neither read from disk nor fetched. The override already holds during the
// constructor's setHtml(), because the object is a TemplateHtmlView by then.
QVariant TemplateHtmlView::loadResource(int, const QUrl &)
{
    return {};
}

TemplatePreviewPanel::TemplatePreviewPanel(const DocumentTemplate &item, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("templatePreviewPanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(8);

    auto *header = new QHBoxLayout;
    auto *title = new TemplateElidedLabel(item.title, this);
    title->setObjectName(QStringLiteral("previewTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 500; color: rgba(0,0,0,222);"));
    // A QLabel normally refuses to become narrower than its text. Ignoring the horizontal hint
    // lets the layout shrink the title, which triggers the resize that cuts it; the tooltip keeps
    // it whole.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title->setToolTip(plainToolTip(item.title));
    auto *close = templateRowButton(adminicons::close, theme::textSecondary, QStringLiteral("closePreviewButton"),
                                    QStringLiteral("Fermer"), this);
    close->setFixedSize(36, 36);
    connect(close, &QToolButton::clicked, this, [this] { closePanel(this); });
    header->addWidget(title, 1);
    header->addWidget(close);
    outer->addLayout(header);

    auto *model = new QLabel(item.model, this);
    model->setObjectName(QStringLiteral("previewModel"));
    // Shown literally, so that markup in the value is not interpreted.
    model->setTextFormat(Qt::PlainText);
    model->setTextInteractionFlags(Qt::TextSelectableByMouse);
    model->setWordWrap(true);
    model->setStyleSheet(QStringLiteral("font-size: 14px; color: #616161;"));
    outer->addWidget(model);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    outer->addWidget(line);
    outer->addSpacing(4);

    m_content = new TemplateHtmlView(item.prescription, this);
    // The stretch gives the content all the height left by the title, the model and the line; long
    // content scrolls inside the view.
    outer->addWidget(m_content, 1);
}

// ---- deletion ----------------------------------------------------------------

QCoro::Task<bool> confirmTemplateDeletion(QWidget *context, QString title)
{
    ConfirmationTexts texts;
    texts.title = QStringLiteral("Confirmer la suppression");
    // The no-break spaces keep the quotation marks and the question mark from being parted from
    // the title at a line wrap.
    texts.text = QStringLiteral("Êtes-vous sûr de vouloir supprimer le modèle «\u00a0") + title + QStringLiteral("\u00a0»\u00a0?");
    texts.cancelLabel = QStringLiteral("Annuler");
    texts.confirmLabel = QStringLiteral("Supprimer");
    // Started here but awaited only at the end: a QCoro task runs on call up to its first
    // suspension, which leaves a moment to restyle the dialog before waiting for the answer. With
    // a null context the restyling is skipped.
    QCoro::Task<bool> question = askConfirmation(context, texts);
    // The dialog is open by now: its "Supprimer" is red, as every deletion's.
    if (QWidget *window = context ? context->window() : nullptr)
        for (QDialog *dialog : window->findChildren<QDialog *>())
            if (dialog->isVisible())
                if (auto *confirm = dialog->findChild<QPushButton *>(QStringLiteral("confirmButton")))
                    confirm->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; }"
                                                          "QPushButton:hover { background: #B71C1C; }")
                                               .arg(theme::error.name()));
    co_return co_await std::move(question);
}

// ---- DocumentTemplateList ----------------------------------------------------

DocumentTemplateList::DocumentTemplateList(int firstPage, int pageSize, QWidget *parent)
    : QWidget(parent)
    , m_pageSize(pageSize)
    , m_currentPage(firstPage)
{
    setObjectName(QStringLiteral("documentTemplatesSection"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(32, 24, 32, 16);
    outer->setSpacing(16);

    auto *header = new QHBoxLayout;
    // Cut with "…", and whole in its tooltip, where the window is narrow.
    auto *heading = new ElidedLabel(QStringLiteral("Modèles de documents"), this);
    heading->setObjectName(QStringLiteral("templatesHeading"));
    heading->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 500; color: rgba(0,0,0,222);"));
    header->addWidget(heading, 1);
    m_menu = new NewTemplateMenu([this](DocumentType kind) {
        // Dropping the task does not cancel it: a QCoro coroutine runs on to its end without its
        // Task object. The cast only marks the variable as used.
        QCoro::Task<> running = createTemplate(kind);
        (void)running;
    }, this);
    header->addWidget(m_menu);
    outer->addLayout(header);

    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("templateCard"));
    card->setStyleSheet(QStringLiteral("#templateCard { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(1, 1, 1, 1);
    // Once loaded, the empty list or the table; until then their skeleton,
    // and a failure in their place.
    m_card = new QStackedWidget;
    // Two layers decide what is seen: the remote view chooses between skeleton, error and content,
    // and m_card, as that content, chooses between the empty state and the table.
    m_remote = new RemoteView(m_card, {QStringLiteral("Chargement des modèles…"), QStringLiteral("Une erreur s'est produite")},
                              card);
    cardLayout->addWidget(m_remote);
    auto *skeletonScroll = new QScrollArea(m_remote);
    skeletonScroll->setFrameShape(QFrame::NoFrame);
    skeletonScroll->setWidgetResizable(true);
    m_skeleton = new TemplateListSkeleton;
    skeletonScroll->setWidget(m_skeleton);
    m_remote->setPendingView(skeletonScroll);
    m_error = m_remote->errorView();
    m_error->setObjectName(QStringLiteral("templateListError"));
    m_errorMessages = m_remote->errorView()->messageLabel();
    m_errorMessages->setObjectName(QStringLiteral("errorMessages"));
    // A retry asks for the page in m_currentPage, which a failed load leaves unchanged.
    connect(m_remote, &RemoteView::retryRequested, this, [this] { refreshDocumentTemplates(); });

    m_empty = new TemplateListEmptyState(m_card);
    m_card->addWidget(m_empty);

    m_table = new QTableWidget(0, 4, m_card);
    m_table->setObjectName(QStringLiteral("templateTable"));
    m_table->setHorizontalHeaderLabels(templateListHeadings());
    // A heading the window cuts ends with "…" and reads whole here.
    for (int column = 0; column < m_table->columnCount(); ++column)
        m_table->horizontalHeaderItem(column)->setToolTip(templateListHeadings()[column]);
    m_table->verticalHeader()->hide();
    m_table->setShowGrid(false);
    m_table->setWordWrap(true);
    m_table->setTextElideMode(Qt::ElideRight);
    // The table is for display only: no editing, selection or focus on cells. What a row can do
    // goes through the buttons in its last column.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setFixedHeight(44);
    // The user cannot drag the columns; fitColumns() sets the first three, and the stretched last
    // section takes what remains. The widths below are the full-size ones, used until the first
    // resize.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(0, 200);
    m_table->setColumnWidth(1, 200);
    m_table->setColumnWidth(2, 400);
    m_table->setColumnWidth(3, 130);
    // The viewport is watched rather than the table because its width also changes when the
    // vertical scroll bar comes or goes, without the table being resized.
    m_table->viewport()->installEventFilter(this);
    m_table->verticalHeader()->setDefaultSectionSize(templateRowHeight);
    m_table->setStyleSheet(templateTableStyle());
    m_card->addWidget(m_table);

    outer->addWidget(card, 1);
    m_pagerSlot = new QVBoxLayout;
    m_pagerSlot->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_pagerSlot);
    showLoading();
}

DocumentTemplateList::~DocumentTemplateList() = default;

// Loads on the first show only. Later shows, such as coming back to the section, keep what is
// already displayed.
void DocumentTemplateList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        refreshDocumentTemplates();
    }
}

// Only observes the resize: the event is passed on, so that the viewport still handles it.
bool DocumentTemplateList::eventFilter(QObject *watched, QEvent *event)
{
    if (m_table && watched == m_table->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QWidget::eventFilter(watched, event);
}

void DocumentTemplateList::fitColumns()
{
    // 200, 200 and 400 wide where there is room; narrower, the three texts
    // give way together (they are cut with an ellipsis) so that the actions
    // stay in view without scrolling sideways. Too narrow for the name and
    // the kind to be read beside it, the preview of the content leaves the
    // table ("Voir" shows it) and the two share its room.
    constexpr int actions = 130;
    constexpr int narrowRoom = 560;
    // What the three text columns may share. A viewport of 930 leaves 800, which is exactly their
    // full size of 200, 200 and 400.
    const int room = m_table->viewport()->width() - actions;
    const bool narrow = room < narrowRoom;
    // Set on each pass, with false as well, so that the preview column comes back once the window
    // is wide enough again.
    m_table->setColumnHidden(2, narrow);
    if (narrow) {
        // Both headings whole, and what is left shared; the kinds' labels
        // are the longer ones.
        QHeaderView *header = m_table->horizontalHeader();
        // The name gets 45% of the room, or its heading's width if that is larger, and the kind
        // gets the rest. For a viewport of 600, room is 470, so the name gets 211 and the kind 259
        // where both headings are narrower than that. The name never goes under 50.
        const int kind = qMax(header->sectionSizeHint(1), room - qMax(header->sectionSizeHint(0), room * 45 / 100));
        m_table->setColumnWidth(0, qMax(50, room - kind));
        m_table->setColumnWidth(1, kind);
        return;
    }
    // The headings stay whole: the preview gives way first.
    const double share = qBound(0.0, room / 800.0, 1.0);
    QHeaderView *header = m_table->horizontalHeader();
    const int name = qMax(header->sectionSizeHint(0), int(200 * share));
    const int kind = qMax(header->sectionSizeHint(1), int(200 * share));
    m_table->setColumnWidth(0, name);
    m_table->setColumnWidth(1, kind);
    // The preview takes its scaled width or what the other two leave, whichever is smaller, but
    // not less than its own heading or 60px.
    m_table->setColumnWidth(2, qMax(qMax(60, header->sectionSizeHint(2)), qMin(int(400 * share), room - name - kind)));
}

void DocumentTemplateList::refreshDocumentTemplates()
{
    // Set here too, so that a refresh asked for before the first show is not followed by a second
    // load from showEvent().
    m_started = true;
    showLoading();
    // Each load gets its own number, and only the latest may draw. If loads 1 and 2 overlap,
    // m_generation is 2 and the answer to load 1 is dropped, even when it arrives last.
    QCoro::Task<> running = load(++m_generation);
    (void)running;
}

QCoro::Task<> DocumentTemplateList::load(int generation)
{
    // The list can be destroyed during the wait. After it, this pointer must be tested before
    // m_generation or another member is read.
    QPointer<DocumentTemplateList> self = this;
    // Stays empty when the fetch throws, which tells a call that broke from an answer that came
    // back but reports a failure.
    std::optional<PagedApiResult<DocumentTemplate>> page;
    QString error;
    try {
        page = co_await fetchDocumentTemplatePage(m_currentPage, m_pageSize);
    } catch (const std::exception &raised) {
        error = templateErrorText(raised);
    } catch (...) {
        error = QStringLiteral("Erreur inconnue");
    }
    // A newer load, or a section already left, owns the screen now.
    if (!self || generation != m_generation)
        co_return;
    if (!page) {
        showError({});
        co_return;
    }
    // Here the answer did arrive, so its own messages are what the user sees.
    if (!page->succeeded) {
        showError(page->messages);
        co_return;
    }
    showPage(*page);
}

void DocumentTemplateList::showLoading()
{
    m_view = View::Loading;
    m_remote->showLoading();
    // The bar goes away during a load, so no other page can be asked for from it until the answer
    // is in.
    setPager(nullptr);
}

void DocumentTemplateList::showError(const QStringList &messages)
{
    m_view = View::Error;
    // The rows of the previous page are forgotten, so that m_shown does not describe a table that
    // is no longer in view.
    m_shown.clear();
    m_remote->showFailed(messages.join(QLatin1Char('\n')));
    setPager(nullptr);
}

void DocumentTemplateList::showPage(const PagedApiResult<DocumentTemplate> &page)
{
    // The page number in the answer replaces the one asked for. If page 5 was requested and the
    // answer says 3, the next refresh asks for 3.
    m_currentPage = page.currentPage;
    m_shown = page.data;
    if (page.data.isEmpty()) {
        m_view = View::Empty;
        // The card is switched before showLoaded() reveals it, so that the previous content does
        // not appear for a moment. The table branch keeps the same order and fills the table
        // first.
        m_card->setCurrentWidget(m_empty);
        m_remote->showLoaded();
    } else {
        m_view = View::Table;
        fillTable(page.data);
        m_card->setCurrentWidget(m_table);
        m_remote->showLoaded();
    }
    QPointer<DocumentTemplateList> self = this;
    // An empty page gets a bar as well, which leaves a way back to an earlier page where the
    // answer says there is one.
    setPager(new PaginationBar(page.currentPage, page.totalPages, page.totalCount, page.hasPreviousPage,
                               page.hasNextPage, [self](int to) {
                                   if (!self)
                                       return;
                                   // Must precede the refresh, because load() reads the page to
                                   // fetch from m_currentPage.
                                   self->m_currentPage = to;
                                   self->refreshDocumentTemplates();
                               }));
}

// Replaces the current bar with the given one, or just removes it when given null. The list
// becomes the parent, and so the owner, of the new bar.
void DocumentTemplateList::setPager(QWidget *pager)
{
    if (m_pager) {
        m_pagerSlot->removeWidget(m_pager);
        m_pager->hide();
        // The bar may be the one whose button asked for this reload.
        m_pager->deleteLater();
    }
    m_pager = qobject_cast<PaginationBar *>(pager);
    if (pager) {
        // Changing the parent hides a widget in Qt, hence the explicit show() once it is in the
        // layout.
        pager->setParent(this);
        m_pagerSlot->addWidget(pager);
        pager->show();
    }
}

void DocumentTemplateList::fillTable(const QList<DocumentTemplate> &items)
{
    // Removes the cells but keeps the headings and their tooltips, which clear() would drop as
    // well. The table takes ownership of the items and cell widgets set below.
    m_table->clearContents();
    m_table->setRowCount(int(items.size()));
    QFont strong = m_table->font();
    strong.setWeight(QFont::DemiBold);
    QPointer<DocumentTemplateList> self = this;
    for (int row = 0; row < items.size(); ++row) {
        const DocumentTemplate &item = items[row];
        auto *title = new QTableWidgetItem(item.title);
        title->setFont(strong);
        title->setToolTip(plainToolTip(item.title));
        auto *kind = new QTableWidgetItem(documentTypeListLabel(item.documentType));
        kind->setFont(strong);
        kind->setToolTip(plainToolTip(kind->text()));
        auto *preview = new QTableWidgetItem(templatePreviewCell(item));
        preview->setForeground(QColor(0x75, 0x75, 0x75));
        for (QTableWidgetItem *cell : {title, kind, preview})
            cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_table->setItem(row, 0, title);
        m_table->setItem(row, 1, kind);
        m_table->setItem(row, 2, preview);

        auto *actions = new QWidget(m_table);
        actions->setObjectName(QStringLiteral("templateActions"));
        auto *layout = new QHBoxLayout(actions);
        layout->setContentsMargins(8, 0, 0, 0);
        layout->setSpacing(4);
        auto *view = templateRowButton(0xE8F4, theme::primary, QStringLiteral("viewButton"), QStringLiteral("Voir"), actions);
        // The handler holds its own copy of the template, not a reference into the list being
        // displayed, which a reload replaces. The edit and delete handlers do the same.
        connect(view, &QToolButton::clicked, this, [self, item] {
            if (self) {
                QCoro::Task<> running = self->showPreview(item);
                (void)running;
            }
        });
        layout->addWidget(view);
        // Only the kinds the back-end lets the practice write can be changed
        // or deleted here; the others (medication, letters…) are read only.
        if (templateResourceOf(item.documentType)) {
            auto *edit = templateRowButton(0xE3C9, theme::textSecondary, QStringLiteral("editButton"),
                                           QStringLiteral("Modifier"), actions);
            auto *remove = templateRowButton(adminicons::deleteIcon, theme::error, QStringLiteral("deleteButton"),
                                             QStringLiteral("Supprimer"), actions);
            connect(edit, &QToolButton::clicked, this, [self, item] {
                if (self) {
                    QCoro::Task<> running = self->editTemplate(item);
                    (void)running;
                }
            });
            connect(remove, &QToolButton::clicked, this, [self, item] {
                if (self) {
                    QCoro::Task<> running = self->askDeletion(item);
                    (void)running;
                }
            });
            layout->addWidget(edit);
            layout->addWidget(remove);
        }
        layout->addStretch();
        m_table->setCellWidget(row, 3, actions);
    }
}

// The template is passed by value so that it lives in the coroutine. No refresh follows, since a
// preview changes nothing, and no member is used after the wait.
QCoro::Task<> DocumentTemplateList::showPreview(DocumentTemplate item)
{
    co_await openSidePanel(new TemplatePreviewPanel(item), this);
}

// The list is reloaded once the page closes, whether or not something was saved, because the
// page's outcome is not passed back. The current page number is kept.
QCoro::Task<> DocumentTemplateList::editTemplate(DocumentTemplate item)
{
    QPointer<DocumentTemplateList> self = this;
    co_await pushFullPage(new DocumentTemplateEditPage(item), this);
    if (self)
        self->refreshDocumentTemplates();
}

// Behaves like editTemplate(): the reload follows a cancelled creation too, and it asks for the
// current page, so a new template shows up only if it belongs there.
QCoro::Task<> DocumentTemplateList::createTemplate(DocumentType kind)
{
    QPointer<DocumentTemplateList> self = this;
    co_await pushFullPage(new DocumentTemplateCreatePage(kind), this);
    if (self)
        self->refreshDocumentTemplates();
}

QCoro::Task<> DocumentTemplateList::askDeletion(DocumentTemplate item)
{
    QPointer<DocumentTemplateList> self = this;
    const bool confirmed = co_await confirmTemplateDeletion(this, item.title);
    // The pointer is tested first: if the section was left while the question was open, nothing is
    // deleted, even after a yes.
    if (!self || !confirmed)
        co_return;
    co_await self->deleteDocumentTemplate(item);
}

// Deletes without asking; the question belongs to askDeletion(). There are three outcomes: the
// call throws, the answer reports a failure, or it succeeds. Only success reloads the list, so
// after a failure the table stays as it was, with a toast on top.
QCoro::Task<> DocumentTemplateList::deleteDocumentTemplate(DocumentTemplate item)
{
    QPointer<DocumentTemplateList> self = this;
    std::optional<ApiResult<bool>> result;
    QString error;
    try {
        // The kind goes along with the id, as the use case takes both to designate the template.
        result = co_await serviceLocator().get<DeletePrescriptionTemplateUseCase>().call(
            DeletePrescriptionTemplateParams{item.id, item.documentType});
    } catch (const std::exception &raised) {
        error = templateErrorText(raised);
    } catch (...) {
        error = QStringLiteral("Erreur inconnue");
    }
    // If the list is gone, the deletion may still have succeeded, but there is nothing left to
    // refresh and no widget to attach a toast to.
    if (!self)
        co_return;
    if (!result) {
        showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur inattendue"),
                  QStringLiteral("Une erreur est survenue lors de la suppression du modèle\u00a0: ") + error);
        co_return;
    }
    if (!result->succeeded) {
        // Only the first message fits the toast; an empty list gets a general text, since first()
        // must not be called on it.
        showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur lors de la suppression"),
                  result->messages.isEmpty() ? QStringLiteral("Une erreur inconnue est survenue")
                                             : result->messages.first());
        co_return;
    }
    // The row disappears through a reload and is not removed by hand, so the total and the page
    // count in the bar are updated as well.
    refreshDocumentTemplates();
    showToast(this, NotificationVelmorType::success,
              QStringLiteral("Modèle «\u00a0") + item.title + QStringLiteral("\u00a0» supprimé"),
              QStringLiteral("Le modèle a été supprimé avec succès"));
}
