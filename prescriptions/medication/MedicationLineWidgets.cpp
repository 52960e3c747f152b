/*
 * Builds the widgets around a medication line: a summary card to tap, an editor, an advice field
 * and a panel showing the medication's notice. The editor writes each change to
 * MedicationPrescriptionState under the line's index, and update() brings the line's values back
 * into the controls. Its callbacks read m_index when they run, so update() has to be called when a
 * line changes position. Values set by update() must not be mistaken for the user's, hence the
 * signal blockers and comparisons. Removing a line and loading a notice are coroutines that hold
 * guarded pointers across their waits, since the widget may be gone when the answer comes.
 */
#include "prescriptions/medication/MedicationLineWidgets.h"

#include "frame/services/ServiceLocator.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/ElidedLabel.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/SidePanel.h"
#include "frame/ui/display/Toast.h"
#include "prescriptions/medication/MedicationPrescriptionState.h"
#include "prescriptions/medication/MedicationUseCases.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Eleven entries, 0 to 10, each with its number as value. The 10 given to shownValue() for the
// boxes must follow this list if it changes.
QList<DropdownItem> boxItems()
{
    QList<DropdownItem> items;
    for (int i = 0; i <= 10; ++i)
        items.append({i, QString::number(i) + QStringLiteral(" boîte(s)")});
    return items;
}

// Entries run from 0 to 359 days, so the last value is 359 and not 360; shownValue() is called
// with that same 359 for the duration.
QList<DropdownItem> durationItems()
{
    QList<DropdownItem> items;
    items.reserve(360);
    for (int i = 0; i < 360; ++i)
        items.append({i, QStringLiteral("Durée\u00a0: %1 jour(s)").arg(i)});
    return items;
}

// Material icons of the line editor and the advice.
constexpr char16_t menuGlyph = 0xE5D4;    // more_vert
constexpr char16_t detailsGlyph = 0xE88E; // info
constexpr char16_t removeGlyph = 0xE872;  // delete
constexpr char16_t saveGlyph = 0xE161;    // save
constexpr char16_t editGlyph = 0xE3C9;    // edit
constexpr char16_t closeGlyph = 0xE5CD;   // close

// A value outside the list stays on the line; the list then shows none.
QVariant shownValue(int value, int last)
{
    // With a last value of 10, both 0 and 10 are shown, while 11 and -1 give an invalid QVariant.
    return value >= 0 && value <= last ? QVariant(value) : QVariant();
}

// A medication's name on at most two lines, the rest cut with "…" and the
// whole name as its tooltip.
ElidedLabel *nameLabel(int pixelSize, const QString &colour, QWidget *parent)
{
    auto *label = new ElidedLabel(parent);
    label->setObjectName(QStringLiteral("medicationName"));
    label->setMaximumLines(2);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    // The label's own width is ignored: the layout decides it, so a long name is cut instead of
    // widening the card or the editor.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QLabel *plainLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Names and posologies are data. As plain text, a "<" in them is displayed and not read as the
    // start of a tag.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

// A browser that loads nothing: no remote picture, no file, no style sheet.
// A picture gets a transparent pixel, so no broken-image sign stands in its place.
class OfflineBrowser : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;
    // The address has no name here because it plays no part in the answer: every picture gets the
    // same pixel.
    QVariant loadResource(int type, const QUrl &) override
    {
        if (type != QTextDocument::ImageResource)
            return QVariant();
        QImage blank(1, 1, QImage::Format_ARGB32);
        // A new QImage has uninitialised pixels, so without this the single pixel could have any
        // colour.
        blank.fill(Qt::transparent);
        return blank;
    }
};

} // namespace

MedicationLineCard::MedicationLineCard(int index, const PrescriptionLine &line, std::function<void(int)> onTap,
                                       QWidget *parent)
    : QFrame(parent), m_index(index), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("medicationLineCard"));
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    // The rule names the card by its object name; without that selector the border and background
    // would pass to the labels inside as well.
    setStyleSheet(QStringLiteral("#medicationLineCard { background: white; border: 1px solid #DDE1E6;"
                                 " border-radius: 10px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(2);
    m_name = nameLabel(14, QStringLiteral("#263238"), this);
    m_posology = plainLabel(QString(), QStringLiteral("font-size: 12px; color: #607D8B;"), this);
    column->addWidget(m_name);
    column->addWidget(m_posology);
    // Comes last because it writes into the two labels created above.
    update(index, line);
}

// A tap reports the index held at that moment, so a card that stays while lines move needs this
// call to report the right one. A medication without a denomination shows an empty name.
void MedicationLineCard::update(int index, const PrescriptionLine &line)
{
    m_index = index;
    setProperty("lineIndex", index);
    m_name->setFullText(line.medication.denomination.value_or(QString()));
    m_posology->setText(line.posology);
}

void MedicationLineCard::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed, even when the pointer has left it. The
    // position check lets the user cancel a tap by dragging off the card. An empty callback is
    // allowed.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap(m_index);
}

// The state is held by reference and must outlive the editor. The medication is copied here and
// update() does not replace it, so the details and the posology search stay with the medication
// the editor was built for.
MedicationLineEditor::MedicationLineEditor(int index, const PrescriptionLine &line, MedicationPrescriptionState &state,
                                           QWidget *parent)
    : QFrame(parent), m_index(index), m_medication(line.medication), m_state(state)
{
    setObjectName(QStringLiteral("medicationLineEditor"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#medicationLineEditor { background: #EAF4FC; border-radius: 12px; }"));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(14);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 35));
    setGraphicsEffect(shadow);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 14);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    m_name = nameLabel(16, QStringLiteral("#1A237E"), this);
    header->addWidget(m_name, 1);
    m_ald = new QToolButton(this);
    m_ald->setObjectName(QStringLiteral("aldChip"));
    m_ald->setText(QStringLiteral("ALD"));
    m_ald->setCheckable(true);
    m_ald->setCursor(Qt::PointingHandCursor);
    m_ald->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid #90A4AE; border-radius: 12px; padding: 3px 12px; color: #455A64;"
        " background: white; font-weight: bold; }"
        "QToolButton:checked { background: #0077C2; border-color: #0077C2; color: white; }"));
    // The toggled signal also fires when code changes the button, which is why update() blocks it.
    connect(m_ald, &QToolButton::toggled, this, [this](bool on) { m_state.setLongTermIllness(m_index, on); });
    header->addWidget(m_ald);
    auto *menuButton = new QToolButton(this);
    menuButton->setObjectName(QStringLiteral("lineMenuButton"));
    menuButton->setIcon(theme::icon(menuGlyph, QColor(0x45, 0x5A, 0x64), 22));
    menuButton->setIconSize(QSize(22, 22));
    menuButton->setAccessibleName(QStringLiteral("Actions de la ligne"));
    menuButton->setAutoRaise(true);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setStyleSheet(QStringLiteral("QToolButton { padding: 2px; }"
                                             "QToolButton::menu-indicator { image: none; }"));
    auto *menu = new QMenu(menuButton);
    QAction *details = menu->addAction(theme::icon(detailsGlyph, QColor(0x00, 0x77, 0xC2), 18),
                                       QStringLiteral(" Voir les détails du médicament"));
    details->setObjectName(QStringLiteral("detailsAction"));
    QAction *remove = menu->addAction(theme::icon(removeGlyph, QColor(0xD3, 0x2F, 0x2F), 18),
                                      QStringLiteral(" Supprimer le médicament"));
    remove->setObjectName(QStringLiteral("removeAction"));
    connect(details, &QAction::triggered, this, &MedicationLineEditor::showDetails);
    // The task is not awaited: it goes on after the menu closes and checks for itself whether the
    // editor still exists.
    connect(remove, &QAction::triggered, this, [this] { removeThisLine(); });
    menuButton->setMenu(menu);
    header->addWidget(menuButton);
    column->addLayout(header);

    AutocompleteFieldParams params;
    params.label = QStringLiteral("Posologie");
    params.initialText = line.posology;
    // Typed text and chosen suggestions are stored the same way, so a posology that matches no
    // suggestion is kept as typed.
    params.onTextChanged = [this](const AutocompleteOption &typed) { m_state.setPosology(m_index, typed.label); };
    params.onSelected = [this](const AutocompleteOption &chosen) { m_state.setPosology(m_index, chosen.label); };
    const qint64 medicationId = line.medication.id;
    MedicationPrescriptionState *holder = &m_state;
    // The search captures the state and the identifier and not the editor, so a search that
    // outlasts the editor does not reach into it.
    params.search = [holder, medicationId](QString text) { return holder->posologySuggestions(text, medicationId); };
    m_posology = new AutocompleteField(std::move(params), this);
    m_posology->setObjectName(QStringLiteral("posologyField"));
    // The filter sits on the inner text editor because that widget receives the focus events, not
    // the field around it.
    m_posology->editor()->installEventFilter(this);
    column->addWidget(m_posology);

    auto *lists = new QHBoxLayout;
    lists->setSpacing(10);
    m_boxes = new AppDropdown(QString(), boxItems(), shownValue(line.packageQuantity, 10), [this](const QVariant &v) {
        // An invalid value means that no entry is chosen. Through toInt() it would become 0 and
        // replace a quantity outside the list, such as 12.
        if (v.isValid())
            m_state.setPackageQuantity(m_index, v.toInt());
    }, this);
    m_boxes->setObjectName(QStringLiteral("boxesDropdown"));
    m_duration = new AppDropdown(QString(), durationItems(), shownValue(line.treatmentDuration, 359),
                                 [this](const QVariant &v) {
                                     // The same rule for days: a duration of 400 shows no entry,
                                     // and this list writes nothing over it until a day count is
                                     // picked.
                                     if (v.isValid())
                                         m_state.setTreatmentDuration(m_index, v.toInt());
                                 }, this);
    m_duration->setObjectName(QStringLiteral("durationDropdown"));
    lists->addWidget(m_boxes, 1);
    lists->addWidget(m_duration, 1);
    column->addLayout(lists);

    auto *save = new QPushButton(QStringLiteral("Enregistrer"), this);
    save->setObjectName(QStringLiteral("saveLineButton"));
    save->setIcon(theme::icon(saveGlyph, Qt::white, 18));
    save->setIconSize(QSize(18, 18));
    save->setCursor(Qt::PointingHandCursor);
    save->setStyleSheet(QStringLiteral("QPushButton { background: #0077C2; color: white; border: none;"
                                       " border-radius: 8px; padding: 7px 18px; font-weight: bold; }"
                                       "QPushButton:hover { background: #005F9E; }"));
    // The index is read at the click, so the line is saved at its present position even if others
    // were removed before it.
    connect(save, &QPushButton::clicked, this, [this] { m_state.saveLine(m_index); });
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(save);
    column->addLayout(bottom);
    // Sets what the construction above left out: the index, the name and the ALD state. The other
    // controls already have the line's values.
    update(index, line);
}

void MedicationLineEditor::update(int index, const PrescriptionLine &line)
{
    // Set before the controls are touched, so a change they report while being updated is written
    // to the right line.
    m_index = index;
    setProperty("lineIndex", index);
    m_name->setFullText(line.medication.denomination.value_or(QString()));
    {
        // Without the blocker, setChecked() would fire toggled and write the value just read from
        // the state back into it.
        const QSignalBlocker quiet(m_ald);
        m_ald->setChecked(line.longTermIllness);
    }
    // The text the doctor is typing is the line's already: leave caret and focus alone.
    if (m_posology->text() != line.posology)
        m_posology->setText(line.posology);
    // Compared in the form the list shows: 12 boxes become an invalid value here, which already
    // matches a list without a choice, so nothing is set.
    const QVariant boxes = shownValue(line.packageQuantity, 10);
    if (m_boxes->value() != boxes)
        m_boxes->setValue(boxes);
    const QVariant days = shownValue(line.treatmentDuration, 359);
    if (m_duration->value() != days)
        m_duration->setValue(days);
}

// Entering and leaving the posology both ask the state to apply the duration found in the text.
// The event is observed and still goes on to the field.
bool MedicationLineEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_posology->editor() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Index and state are copied because the queued call may run when this editor no longer
        // exists. With the state as context object, Qt drops the call if the state is destroyed
        // first.
        const int index = m_index;
        MedicationPrescriptionState *state = &m_state;
        // After the focus change itself: the holder's notice may replace this editor.
        QMetaObject::invokeMethod(state, [state, index] { state->applyDurationFromPosology(index); },
                                  Qt::QueuedConnection);
    }
    return QFrame::eventFilter(watched, event);
}

void MedicationLineEditor::showDetails()
{
    QWidget *from = this;
    // A copy, because the function given to openFullPage() holds the medication by value and so
    // does not depend on this editor.
    const Medication medication = m_medication;
    // The limit itself belongs to the full page: a window 600 pixels wide opens the page, one of
    // 601 the side panel.
    if (window()->width() > 600) {
        openSidePanel(new MedicationDetailsPanel(medication), from);
        return;
    }
    openFullPage([medication] { return new MedicationDetailsPanel(medication); }, from);
}

// Asks first, then has the state remove the line. Nothing is shown here on success; a failure
// gives a toast.
QCoro::Task<> MedicationLineEditor::removeThisLine()
{
    QPointer<MedicationLineEditor> self(this);
    ConfirmationTexts texts;
    texts.title = QStringLiteral("Suppression");
    texts.text = QStringLiteral("Voulez-vous vraiment supprimer cette ligne\u00a0?");
    texts.cancelLabel = QStringLiteral("Annuler");
    texts.confirmLabel = QStringLiteral("Supprimer");
    const bool confirmed = co_await askConfirmation(this, texts);
    // Refusing and losing the editor while the question was open both end here, with the line
    // kept. The pointer is tested before any member is used.
    if (!self || !confirmed)
        co_return;
    // Taken before the second wait, since removing the line may take this editor away while the
    // toast still needs a widget to appear on.
    QPointer<QWidget> window = self->window();
    MedicationPrescriptionState *state = &m_state;
    // The index is read after the answer, so it is the line's position now and not the one it had
    // when the menu was opened.
    const ApiResult<bool> result = co_await state->removeLine(m_index);
    if (!result.succeeded && window)
        showToast(window, NotificationVelmorType::error, QStringLiteral("Erreur lors de la suppression de la ligne"),
                  QStringLiteral("Veuillez réessayer plus tard."));
}

// Both views sit in the same column, and the editor starts hidden. The two hold the same text from
// the start, so switching to the editor needs no copying.
AdviceField::AdviceField(std::optional<QString> advice, std::function<void(const QString &)> onChanged,
                         QWidget *parent)
    : QFrame(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("adviceField"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#adviceField { background: white; border: 1px solid #DDE1E6; border-radius: 10px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 12);
    auto *header = new QHBoxLayout;
    header->addWidget(plainLabel(QStringLiteral("Conseils"),
                                 QStringLiteral("font-weight: bold; font-size: 14px; color: #263238;"), this),
                      1);
    auto *edit = new QToolButton(this);
    edit->setObjectName(QStringLiteral("editAdviceButton"));
    edit->setToolTip(QStringLiteral("Modifier"));
    edit->setIcon(theme::icon(editGlyph, QColor(0x00, 0x77, 0xC2), 20));
    edit->setIconSize(QSize(20, 20));
    edit->setAutoRaise(true);
    connect(edit, &QToolButton::clicked, this, &AdviceField::startEditing);
    header->addWidget(edit);
    column->addLayout(header);
    m_readView = new QWidget(this);
    auto *read = new QVBoxLayout(m_readView);
    read->setContentsMargins(0, 0, 0, 0);
    m_text = plainLabel(advice.value_or(QString()), QStringLiteral("font-size: 13px; color: #455A64;"), m_readView);
    m_text->setObjectName(QStringLiteral("adviceText"));
    read->addWidget(m_text);
    column->addWidget(m_readView);
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("adviceEditor"));
    // Filled before textChanged is connected, so the initial advice is not reported as a change.
    m_edit->setPlainText(advice.value_or(QString()));
    m_edit->setMinimumHeight(80);
    m_edit->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid #B0BEC5; border-radius: 6px;"
                                         " padding: 4px; font-size: 13px; background: white; }"));
    m_edit->hide();
    // Reports the whole text at each change, not once at the end of editing.
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        if (m_onChanged)
            m_onChanged(m_edit->toPlainText());
    });
    column->addWidget(m_edit);
}

void AdviceField::update(std::optional<QString> advice)
{
    const QString text = advice.value_or(QString());
    m_text->setText(text);
    // setPlainText() moves the caret to the start and clears the undo history. When the text just
    // typed comes back through update(), it is equal and the editor is left alone.
    if (m_edit->toPlainText() != text) {
        // A text coming from outside must not be reported through m_onChanged as if the user had
        // typed it.
        const QSignalBlocker quiet(m_edit);
        m_edit->setPlainText(text);
    }
}

void AdviceField::startEditing()
{
    // A further click on the frame while the editor is open changes nothing, not even the focus.
    if (m_editing)
        return;
    m_editing = true;
    m_readView->hide();
    m_edit->show();
    m_edit->setFocus(Qt::OtherFocusReason);
}

// Makes the whole field a way into editing, beside the pencil button: a label without text
// interaction passes its mouse events on to the frame.
void AdviceField::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        startEditing();
}

MedicationDetailsPanel::MedicationDetailsPanel(Medication medication, QWidget *parent)
    : QFrame(parent), m_medication(std::move(medication))
{
    setObjectName(QStringLiteral("medicationDetailsPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#medicationDetailsPanel { background: white; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->addWidget(plainLabel(QStringLiteral("Détails du médicament"),
                                 QStringLiteral("font-size: 18px; font-weight: bold; color: #263238;"), this));
    titles->addWidget(plainLabel(m_medication.denomination.value_or(QString()),
                                 QStringLiteral("font-size: 13px; color: #607D8B;"), this));
    header->addLayout(titles, 1);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeDetailsButton"));
    close->setIcon(theme::icon(closeGlyph, QColor(0x45, 0x5A, 0x64), 22));
    close->setIconSize(QSize(22, 22));
    close->setToolTip(QStringLiteral("Fermer"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] { closePanel(this); });
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);
    m_browser = new OfflineBrowser;
    m_browser->setObjectName(QStringLiteral("detailsBrowser"));
    // A click on a link in the notice would otherwise make the browser leave the notice for the
    // link's target. The interaction flags below allow selecting and copying, but not following
    // links.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setFrameShape(QFrame::NoFrame);
    m_browser->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_remote = new RemoteView(m_browser,
                              {QStringLiteral("Chargement de la notice…"),
                               QStringLiteral("Impossible de charger la notice")},
                              this);
    connect(m_remote, &RemoteView::retryRequested, this, [this] {
        // Here m_loaded means that no load is running, and it is true after a failure as well. A
        // retry asked for during a load is ignored, so two answers do not compete for the browser.
        if (m_loaded)
            (void)load();
    });
    // The grey block stands where the notice's first lines will come.
    auto *pending = new QWidget;
    auto *pendingColumn = new QVBoxLayout(pending);
    pendingColumn->setContentsMargins(0, 0, 0, 0);
    QLabel *placeholder = plainLabel(QString(), QStringLiteral("background: #ECEFF1; border-radius: 8px;"), pending);
    placeholder->setObjectName(QStringLiteral("detailsPlaceholder"));
    placeholder->setFixedHeight(200);
    pendingColumn->addWidget(placeholder);
    pendingColumn->addStretch(1);
    m_remote->setPendingView(pending);
    column->addWidget(m_remote, 1);
    // Comes last because load() uses the browser and the remote view straight away, before its
    // first wait.
    load();
}

// Shows the loading state, fetches the notice by the medication's identifier and ends in either
// the failed or the loaded view. Each run lowers m_loaded at the start and raises it once the
// answer is in, whatever the outcome.
QCoro::Task<> MedicationDetailsPanel::load()
{
    QPointer<MedicationDetailsPanel> self(this);
    m_loaded = false;
    m_remote->showLoading();
    // Stays empty when the call raises; the text of the error is then in raised, and the failure
    // branch picks whichever of the two exists.
    std::optional<ApiResult<QString>> result;
    QString raised;
    try {
        result = co_await serviceLocator().get<GetMedicationDetailsUseCase>().call(m_medication.id);
    } catch (...) {
        raised = QStringLiteral("Erreur\u00a0: ") + errorText(std::current_exception());
    }
    // The panel can be closed during the wait, and everything below uses its members.
    if (!self)
        co_return;
    m_loaded = true;
    // A refusal is not a medication without a notice: it says why, and the
    // notice can be asked for again.
    if (!result || !result->succeeded) {
        m_remote->showFailed(result ? result->joinedMessages().trimmed() : raised);
        co_return;
    }
    // A successful answer that is missing or blank is not an error: the panel shows a fixed
    // sentence and offers no failure message.
    const QString text = result->data && !result->data->trimmed().isEmpty()
        ? *result->data
        : QStringLiteral("Aucune information disponible");
    // The GitHub dialect also reads tables, and raw HTML in the notice is not interpreted. The
    // text is set before showLoaded(), so the browser does not appear with old or empty content.
    m_browser->document()->setMarkdown(
        text, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
    m_remote->showLoaded();
}
