/*
 * Builds the care plan panel and decides where each editor opens: dental care and external
 * documents in a dialog, the other kinds in the side panel held by ConsultationState. Buttons and
 * tiles both end in openEditor, which retargets the state and then wraps the context's callbacks
 * with the closing that suits the place. A validated document goes to the state, and the state's
 * changed signal makes refresh rebuild the tiles. The assistant and the import are reached through
 * two handlers shared by all panels and read at the moment of the click.
 */
#include "consultations/careplan/CarePlanPanel.h"

#include "consultations/ConsultationState.h"
#include "consultations/careplan/CarePlanDocumentTile.h"
#include "consultations/careplan/CarePlanDocuments.h"
#include "frame/state/RootStates.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/display/UnsavedTyping.h"
#include "patients/record/RecordIcons.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A function-local static is created on first use, so a handler can be registered at any time
// without depending on the order of static initialisation. It starts empty, which the click
// handler tests for.
CarePlanPanel::Handler &assistantHandler()
{
    static CarePlanPanel::Handler handler;
    return handler;
}

CarePlanPanel::Handler &importHandler()
{
    static CarePlanPanel::Handler handler;
    return handler;
}

ConsultationState &panelState()
{
    return RootStates::get<ConsultationState>();
}

struct NewButton
{
    QString label;
    CarePlanKind kind;
};

// The order here is the order of the buttons in the row. The labels also serve as search keys for
// newDocumentButton.
const QList<NewButton> &newButtons()
{
    static const QList<NewButton> buttons = {
        // Kept as written: the screen's own name for the document, abbreviated.
        {QStringLiteral("Ordo médicale"), CarePlanKind::medication},
        {QStringLiteral("Ordo biologique"), CarePlanKind::biology},
        {QStringLiteral("Ordo d'imagerie"), CarePlanKind::imaging},
        {QStringLiteral("Courrier"), CarePlanKind::letter},
        // Kept as written: the screen's own name for the document, abbreviated.
        {QStringLiteral("Ordo paramédicale"), CarePlanKind::paramedical},
    };
    return buttons;
}

// Shared by the new-document buttons and the "Plus" menu button, which is why the style also hides
// the menu indicator.
QToolButton *actionButton(char16_t glyph, const QColor &colour, const QString &label, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(label);
    button->setAccessibleName(label);
    button->setIcon(recordicons::icon(glyph, colour, 26));
    button->setIconSize(QSize(26, 26));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 8px; padding: 4px 3px; "
                                         "font-size: 10px; color: #37474F; }"
                                         "QToolButton:hover { background: #E3F0FA; }"
                                         "QToolButton::menu-indicator { image: none; }"));
    // The whole label stays readable: the row gives each button its text's width.
    QFont small = button->font();
    // Repeats the 10px of the style sheet above, since the width is measured with this font. The
    // two sizes must change together, or labels get cut or spaced too widely. A label 70 pixels
    // wide gives a minimum of 82.
    small.setPixelSize(10);
    button->setMinimumWidth(QFontMetrics(small).horizontalAdvance(label) + 12);
    return button;
}

void notAvailable(QWidget *context, const QString &what)
{
    showToast(context, NotificationVelmorType::info, what,
              QStringLiteral("Cette fonction n'est pas encore disponible dans cette version de Velmor."));
}

} // namespace

// Returns as soon as the dialog is shown; what happens next runs through the two callbacks placed
// in the context. The dialog deletes itself on closing, so they hold it through a QPointer and do
// nothing to it once it is gone.
void openEditorDialog(const QString &title, DocumentEditorContext context, double share, QWidget *from)
{
    // Without a starting widget the dialog has no parent and keeps its default size.
    QWidget *window = from ? from->window() : nullptr;
    auto *dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("documentEditorDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    dialog->setStyleSheet(QStringLiteral("QDialog { background: #FAFAFA; }"));
    // The product is cut to whole pixels: a share of 0.8 on a window of 1280 by 801 gives 1024 by
    // 640.
    if (window)
        dialog->resize(int(window->width() * share), int(window->height() * share));
    QPointer<QDialog> guard(dialog);
    auto validate = context.onValidate;
    // The editor closes its dialog before the document is taken in: what it
    // held is saved, so its closing asks nothing.
    context.onValidate = [guard, validate](CarePlanDocument document) {
        if (guard) {
            unsavedtyping::releaseWithin(guard);
            guard->close();
        }
        if (validate)
            validate(std::move(document));
    };
    // Leaving does not release unsaved typing first, unlike validating, because here nothing has
    // been saved.
    context.onClose = [guard] {
        if (guard)
            guard->close();
    };
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(16, 16, 16, 16);
    auto *heading = new QLabel(title, dialog);
    heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #263238;"));
    column->addWidget(heading);
    // The context is moved only now, after both callbacks have been replaced, so the editor
    // receives the wrapped ones. The stretch of 1 gives it the height left under the heading.
    column->addWidget(documentEditors::make(std::move(context)), 1);
    dialog->open();
}

// Replaces the handler for existing panels too, since they look it up on each click. An empty
// handler brings back the notice that the feature is not available.
void CarePlanPanel::setAssistantHandler(Handler handler)
{
    assistantHandler() = std::move(handler);
}

void CarePlanPanel::setImportHandler(Handler handler)
{
    importHandler() = std::move(handler);
}

// Static, so it can be used without a panel; from only serves to find the window for a dialog.
// Retargeting comes before any editor is made, for the dialogs as well as the side panel.
void CarePlanPanel::openEditor(DocumentEditorContext context, const ConsultationPtr &consultation, QWidget *from)
{
    panelState().retarget(consultation);
    // These two kinds return early because openEditorDialog adds its own closing; the side panel
    // callbacks below would otherwise act on a panel that was never replaced.
    if (context.kind == CarePlanKind::dentalCare) {
        openEditorDialog(QStringLiteral("Soin dentaire"), std::move(context), 0.8, from);
        return;
    }
    if (context.kind == CarePlanKind::externalDocument) {
        openEditorDialog(documentEditors::kindName(context.kind), std::move(context), 0.9, from);
        return;
    }
    auto validate = context.onValidate;
    // The document is stored before the side panel goes back to the care plan, the reverse of the
    // dialog's order.
    context.onValidate = [validate](CarePlanDocument document) {
        if (validate)
            validate(std::move(document));
        panelState().showCarePlan();
    };
    // Leaving without validating goes through reset and passes no document to the original
    // callback.
    context.onClose = [] { panelState().reset(); };
    // The state receives a function that makes the editor, not the editor itself. The context is
    // copied into it and copied again on each call, so it can make the editor more than once, each
    // time from the same starting document.
    panelState().setSidePanel([context] { return documentEditors::make(context); });
}

CarePlanPanel::CarePlanPanel(ConsultationPtr consultation, QWidget *parent)
    : QFrame(parent), m_consultation(std::move(consultation))
{
    setObjectName(QStringLiteral("carePlanPanel"));
    setAttribute(Qt::WA_StyledBackground);
    // The selector uses the object name set above, so the white rounded background stays on the
    // panel and is not inherited by its children. Renaming the object would lose the style.
    setStyleSheet(QStringLiteral("#carePlanPanel { background: white; border-radius: 12px; }"));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 40));
    setGraphicsEffect(shadow);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 18, 16);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Plan de soins"), this);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #263238;"));
    header->addWidget(title);
    header->addStretch(1);
    m_assistant = new QToolButton(this);
    m_assistant->setObjectName(QStringLiteral("assistantButton"));
    m_assistant->setToolTip(QStringLiteral("Assistant"));
    m_assistant->setAccessibleName(QStringLiteral("Assistant"));
    m_assistant->setIcon(recordicons::icon(0xE0B7, QColor(0x10, 0x7A, 0xCA), 22));
    m_assistant->setIconSize(QSize(22, 22));
    m_assistant->setCursor(Qt::PointingHandCursor);
    m_assistant->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 16px; padding: 5px; }"
                                              "QToolButton:hover { background: #E3F0FA; }"));
    // The handler gets the consultation, but the state is retargeted first so that whatever the
    // handler does through the state concerns the same one.
    connect(m_assistant, &QToolButton::clicked, this, [this] {
        panelState().retarget(m_consultation);
        if (assistantHandler())
            assistantHandler()(this, m_consultation);
        else
            notAvailable(this, QStringLiteral("Assistant"));
    });
    header->addWidget(m_assistant);
    column->addLayout(header);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (const NewButton &b : newButtons()) {
        QToolButton *button = actionButton(careplan::glyphOf(b.kind), careplan::colourOf(b.kind), b.label, this);
        button->setObjectName(QStringLiteral("newDocumentButton"));
        const CarePlanKind kind = b.kind;
        // The new document is prepared on each click and not with the button, so its title carries
        // the date of the click.
        connect(button, &QToolButton::clicked, this, [this, kind] {
            openEditor(careplan::newDocument(kind, m_consultation), m_consultation, this);
        });
        buttons->addWidget(button);
        // Only these buttons can be found by newDocumentButton; "Plus" is kept apart in m_menu.
        m_newButtons.append(button);
    }
    m_menu = actionButton(0xE5D4, QColor(0x54, 0x6E, 0x7A), QStringLiteral("Plus"), this);
    m_menu->setObjectName(QStringLiteral("carePlanMenuButton"));
    // The menu opens on press, so the button needs no clicked connection of its own.
    m_menu->setPopupMode(QToolButton::InstantPopup);
    // setMenu does not take ownership, so the button is made the menu's parent to have it deleted
    // with it.
    auto *menu = new QMenu(m_menu);
    QAction *import = menu->addAction(QStringLiteral("Importer un document"));
    QAction *dental = menu->addAction(QStringLiteral("Soin dentaire"));
    // No editor context is prepared here: choosing the file and creating the document are left to
    // the handler.
    connect(import, &QAction::triggered, this, [this] {
        panelState().retarget(m_consultation);
        if (importHandler())
            importHandler()(this, m_consultation);
        else
            notAvailable(this, QStringLiteral("Importer un document"));
    });
    connect(dental, &QAction::triggered, this, [this] {
        openEditor(careplan::newDocument(CarePlanKind::dentalCare, m_consultation), m_consultation, this);
    });
    m_menu->setMenu(menu);
    buttons->addWidget(m_menu);
    buttons->addStretch(1);
    column->addLayout(buttons);

    auto *line = new QFrame(this);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
    column->addWidget(line);

    m_empty = new QLabel(QStringLiteral("Aucun document n'a été ajouté à ce plan de soins"), this);
    m_empty->setObjectName(QStringLiteral("carePlanEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setStyleSheet(QStringLiteral("color: #78909C; font-size: 13px; padding: 18px 0;"));
    column->addWidget(m_empty);
    // The tiles sit in a widget of their own so that refresh can hide the whole list at once and
    // leave no gap under the empty text.
    m_list = new QWidget(this);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(8);
    column->addWidget(m_list);

    // Connected before the first fill, which is called directly because the signal only reports
    // later changes.
    connect(&panelState(), &StateHolder::changed, this, &CarePlanPanel::refresh);
    refresh();
}

// The label must match the button's text exactly: "Courrier" is found, while "Ordonnance médicale"
// gives null because the button reads "Ordo médicale".
QToolButton *CarePlanPanel::newDocumentButton(const QString &label) const
{
    for (QToolButton *button : m_newButtons)
        if (button->text() == label)
            return button;
    return nullptr;
}

// Reads the layout, so tiles already taken out by refresh but not yet deleted are left out.
QList<CarePlanDocumentTile *> CarePlanPanel::tiles() const
{
    QList<CarePlanDocumentTile *> found;
    for (int i = 0; i < m_listLayout->count(); ++i)
        if (auto *tile = qobject_cast<CarePlanDocumentTile *>(m_listLayout->itemAt(i)->widget()))
            found.append(tile);
    return found;
}

// Rebuilds everything on each change of the state, whichever part changed. Tiles therefore hold
// fresh copies of the documents, and pointers obtained earlier from tiles() must not be kept.
void CarePlanPanel::refresh()
{
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // The old tile lives until the event loop deletes it, since its own button may have
            // caused this change; hidden, it does not show beside its replacement.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // One flag drives both widgets, so either the text or the list is visible, never both.
    const bool empty = m_consultation->hasNoDocuments();
    m_empty->setVisible(empty);
    m_list->setVisible(!empty);
    for (careplan::Entry &entry : careplan::entriesOf(m_consultation)) {
        // Copied out of the entry because the temporary list ends with this loop, while the tile's
        // callbacks live as long as the tile.
        DocumentEditorContext edit = entry.edit;
        ConsultationPtr consultation = m_consultation;
        auto *tile = new CarePlanDocumentTile(
            careplan::glyphOf(entry.kind), careplan::colourOf(entry.kind), entry.title,
            [this, edit, consultation] { openEditor(edit, consultation, this); },
            [consultation, remove = entry.remove] {
                // Runs when the removal starts, not when the tile is built, since the state may
                // have been pointed at another consultation in between.
                RootStates::get<ConsultationState>().retarget(consultation);
                return remove();
            },
            m_list);
        m_listLayout->addWidget(tile);
    }
}
