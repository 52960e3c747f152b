/*
 * Builds the two modal dialogs that work beside the prescription being edited: one saves it as a
 * named template, the other copies lines of earlier prescriptions into it. What the user enters
 * lives in state holders reached through RootStates, not in the widgets: each keystroke and each
 * tick is written there at once, and saving or renewing reads it back from there. In the renewal
 * dialog, load() fetches the earlier prescriptions, showList() or showMessage() fills the scroll
 * area, and the renew button hands the merged prescription to MedicationPrescriptionState. Both
 * network answers may come after the dialog is gone, so each coroutine checks for that before it
 * touches a member.
 */
#include "prescriptions/medication/MedicationSideDialogs.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "frame/ui/display/ContentFit.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/Toast.h"
#include "prescriptions/medication/MedicationPrescriptionState.h"
#include "prescriptions/medication/MedicationTemplateFormState.h"
#include "prescriptions/medication/MedicationUseCases.h"
#include "prescriptions/medication/PrescriptionRenewalState.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Plain text is forced because QLabel otherwise guesses the format: a drug name or posology that
// looks like markup would be rendered instead of shown as written.
QLabel *sideDialogLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

// Fractions apply to the top-level window, not to the parent itself: 0.8 by 0.8 of a 1000 by 700
// window gives 800 by 560. Without a parent the fractions are ignored and the fixed size is
// returned.
QSize shareOfWindow(QWidget *parent, double width, double height)
{
    QWidget *w = parent ? parent->window() : nullptr;
    if (!w)
        return {700, 560};
    return {int(w->width() * width), int(w->height() * height)};
}

// One line of an earlier prescription: a tap anywhere on it clicks its box.
class RenewalRow : public QFrame
{
public:
    RenewalRow(const PrescriptionSummaryLine &line, QWidget *parent) : QFrame(parent)
    {
        setObjectName(QStringLiteral("renewalRow"));
        setAttribute(Qt::WA_StyledBackground);
        setCursor(Qt::PointingHandCursor);
        // The object-name selector keeps the rounded corners and the hover colour on the row; a
        // bare declaration would spread to the labels and the box inside it.
        setStyleSheet(QStringLiteral("#renewalRow { border-radius: 6px; } #renewalRow:hover { background: #F1F6FB; }"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 4, 4, 4);
        row->setSpacing(10);
        box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("renewalLine"));
        // The box has no text of its own, so without this a screen reader could not tell which
        // drug it ticks.
        box->setAccessibleName(line.medicationName);
        box->setFocusPolicy(Qt::StrongFocus);
        row->addWidget(box, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(sideDialogLabel(line.medicationName, QStringLiteral("font-size: 13px; color: #263238;"), this));
        auto *subtitle = sideDialogLabel(QStringLiteral(" ") + line.posology,
                                         QStringLiteral("font-size: 12px; font-style: italic; color: #607D8B;"), this);
        subtitle->setObjectName(QStringLiteral("renewalPosology"));
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);
    }

    QCheckBox *box = nullptr;

protected:
    // The labels leave mouse events unhandled, so a tap on the text reaches the row. A tap on the
    // box is consumed by the box and never arrives here, which is why one tap does not toggle
    // twice.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QFrame::mouseReleaseEvent(event);
        // A press that is dragged off the row and released outside changes nothing. click() is
        // used because it emits clicked, the signal the list listens to; setChecked() would change
        // the box without telling it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            box->click();
    }
};

} // namespace

// Lines of all the prescriptions are flattened into one numbering shared by m_lines and m_boxes,
// so both lists must grow together, one entry per row.
PreviousPrescriptionList::PreviousPrescriptionList(const PrescriptionSummaries &prescriptions, LineAction onTick,
                                                   LineAction onUntick, QWidget *parent)
    : QWidget(parent), m_onTick(std::move(onTick)), m_onUntick(std::move(onUntick))
{
    setObjectName(QStringLiteral("previousPrescriptionList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const PrescriptionSummary &p : prescriptions) {
        auto *card = new QFrame(this);
        card->setObjectName(QStringLiteral("previousPrescription"));
        card->setAttribute(Qt::WA_StyledBackground);
        card->setStyleSheet(QStringLiteral("#previousPrescription { background: white; border: 1px solid #DDE1E6;"
                                           " border-radius: 10px; }"));
        auto *cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(14, 10, 14, 10);
        cardColumn->setSpacing(2);
        auto *header = new QHBoxLayout;
        header->addWidget(sideDialogLabel(p.title, QStringLiteral("font-weight: bold; font-size: 14px;"), card), 1);
        if (p.longTermIllness) {
            auto *badge = sideDialogLabel(QStringLiteral("● ALD"),
                                          QStringLiteral("color: #D32F2F; font-weight: bold; font-size: 12px;"), card);
            badge->setObjectName(QStringLiteral("aldBadge"));
            header->addWidget(badge);
        }
        cardColumn->addLayout(header);
        for (const PrescriptionSummaryLine &line : p.lines) {
            // Taken before the append, so it is the place this line is about to get. With
            // prescriptions of 2 and 3 lines, the second one starts at index 2. The lambda below
            // keeps its own copy of the number.
            const int index = int(m_lines.size());
            m_lines.append(line);
            auto *row = new RenewalRow(line, card);
            connect(row->box, &QCheckBox::clicked, this, [this, index](bool ticked) { toggle(index, ticked); });
            m_boxes.append(row->box);
            cardColumn->addWidget(row);
        }
        column->addWidget(card);
    }
}

// The row must be an index given out by the constructor; m_lines does not change afterwards.
// m_ticked follows the order of ticking, not the order shown, and is updated before the callback
// runs, so a callback that reads ticked() sees the new state.
void PreviousPrescriptionList::toggle(int row, bool ticked)
{
    const PrescriptionSummaryLine &line = m_lines[row];
    if (ticked) {
        m_ticked.append(line);
        if (m_onTick)
            m_onTick(line);
    } else {
        // Removes a single equal line: when two identical lines are ticked and one is unticked,
        // the other still counts.
        m_ticked.removeOne(line);
        if (m_onUntick)
            m_onUntick(line);
    }
}

// The field starts from the name held by MedicationTemplateFormState and writes every change back
// to it. save() sends the name from that state, so the field and the state must stay linked
// through onChanged.
MedicationTemplateDialog::MedicationTemplateDialog(MedicationPrescription prescription, QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr), m_prescription(std::move(prescription))
{
    setObjectName(QStringLiteral("medicationTemplateDialog"));
    setWindowTitle(QStringLiteral("Créer un modèle d'ordonnance médicamenteuse"));
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog { background: #FAFAFA; }"));
    auto &form = RootStates::get<MedicationTemplateFormState>();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(14);
    column->addWidget(sideDialogLabel(windowTitle(), QStringLiteral("font-size: 18px; font-weight: bold; color: #263238;"),
                                      this));
    LabeledTextFieldParams params;
    params.label = QStringLiteral("Nom du modèle");
    params.initialValue = form.templateName();
    params.required = false;
    params.onChanged = [](const QString &text) { RootStates::get<MedicationTemplateFormState>().setTemplateName(text); };
    m_name = new LabeledTextField(std::move(params), this);
    m_name->setObjectName(QStringLiteral("templateNameField"));
    // Only the width is read here, hence the 0 for the height. A window 1000 wide gives a minimum
    // of 450.
    m_name->setMinimumWidth(shareOfWindow(parent, 0.45, 0).width());
    column->addWidget(m_name);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    // The name is emptied first because the state outlives this dialog and would offer the
    // abandoned name next time. QDialog::reject() is named in full: a plain reject() would enter
    // the override below, which clicks this same button again.
    m_cancel = new CancelEntryButton(
        [this] {
            RootStates::get<MedicationTemplateFormState>().setTemplateName(QString());
            QDialog::reject();
        },
        this);
    actions->addWidget(m_cancel);
    m_validate = new LoadingButton(QStringLiteral("Valider"), [this] { return save(); }, this);
    m_validate->setObjectName(QStringLiteral("saveTemplateButton"));
    actions->addWidget(m_validate);
    column->addLayout(actions);
    // shareOfWindow() copes with a null parent, but this call dereferences it.
    if (parent)
        contentfit::growWithContent(this, parent->window());
    unsavedtyping::declare(this, {QStringLiteral("le modèle d'ordonnance")});
}

// QDialog sends Escape and the close button here. Nothing is closed directly: the button's own
// action does it, and as click() has no effect on a disabled button, the dialog then stays open.
void MedicationTemplateDialog::reject()
{
    m_cancel->click();
}

// Success closes the dialog; a failure shows a toast and leaves it open with the name still typed,
// ready for another try.
QCoro::Task<> MedicationTemplateDialog::save()
{
    // The coroutine can outlive the dialog. This pointer turns null when the dialog is deleted, so
    // it must be tested after the wait and before any member is used.
    QPointer<MedicationTemplateDialog> self(this);
    const ApiResult<qint64> result =
        co_await RootStates::get<MedicationTemplateFormState>().saveTemplate(m_prescription);
    if (!self)
        co_return;
    if (result.succeeded) {
        accept();
        co_return;
    }
    // An unanswered request may still have created the template, so its title says so instead of
    // announcing a plain error.
    showToast(parentWidget() ? parentWidget() : this, NotificationVelmorType::error,
              result.unanswered ? CreateMedicationTemplateUseCase::wording().uncertainTitle
                                : QStringLiteral("Erreur lors de la création du modèle d'ordonnance médicamenteuse"),
              result.joinedMessages());
}

// The order matters at the end: load() starts running as soon as it is called and uses m_remote
// and m_column, so they and the stateChanged connection must be in place before it.
PrescriptionRenewalDialog::PrescriptionRenewalDialog(qint64 patientId, MedicationPrescription prescription,
                                                     QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr), m_patientId(patientId), m_prescription(std::move(prescription))
{
    setObjectName(QStringLiteral("prescriptionRenewalDialog"));
    setWindowTitle(QStringLiteral("Renouvellement de l'ordonnance médicamenteuse"));
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog { background: #FAFAFA; }"));
    resize(shareOfWindow(parent, 0.8, 0.8));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);
    column->addWidget(sideDialogLabel(windowTitle(), QStringLiteral("font-size: 18px; font-weight: bold; color: #263238;"),
                                      this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget(scroll);
    m_content->setObjectName(QStringLiteral("renewalContent"));
    m_column = new QVBoxLayout(m_content);
    m_column->setSpacing(12);
    m_column->addStretch(1);
    scroll->setWidget(m_content);
    // Until the earlier prescriptions are read there is nothing to renew: the
    // list says it is on its way, or that it failed with "Réessayer".
    m_remote = new RemoteView(scroll, {QStringLiteral("Chargement des prescriptions précédentes…"),
                                       QStringLiteral("Les prescriptions précédentes n'ont pas pu être chargées")},
                              this);
    connect(m_remote, &RemoteView::retryRequested, this, [this] { load(); });
    column->addWidget(m_remote, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    // The ticked lines are not emptied here; they stay in PrescriptionRenewalState until its next
    // load() or a logout.
    m_cancel = new CancelEntryButton([this] { QDialog::reject(); }, this);
    actions->addWidget(m_cancel);
    // The merged prescription is stored before accept(), so whoever reacts to the closing already
    // finds it. Nothing is awaited: co_return only makes the lambda a task, as the button's action
    // must be.
    m_renew = new LoadingButton(QStringLiteral("Renouveler"), [this]() -> QCoro::Task<> {
        auto &renewal = RootStates::get<PrescriptionRenewalState>();
        RootStates::get<MedicationPrescriptionState>().setPrescription(renewal.applyRenewal());
        accept();
        co_return;
    }, this);
    m_renew->setObjectName(QStringLiteral("renewButton"));
    actions->addWidget(m_renew);
    column->addLayout(actions);
    connect(m_remote, &RemoteView::stateChanged, this,
            [this](RemoteState state) { m_renew->setEnabled(state == RemoteState::loaded); });
    // The connection above reacts to later changes only, so the starting state is set by hand.
    m_renew->setEnabled(false);
    // The lines ticked for renewal are what the user chose here; the boxes
    // only show them.
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("le renouvellement");
    typing.hasTyping = [] { return !RootStates::get<PrescriptionRenewalState>().selectedLines().isEmpty(); };
    typing.fieldsAreContent = false;
    unsavedtyping::declare(this, std::move(typing));
    load();
}

void PrescriptionRenewalDialog::reject()
{
    m_cancel->click();
}

// m_list is reset first because the loop deletes the widget it points to, and list() must not
// return a dead pointer.
void PrescriptionRenewalDialog::showMessage(const QString &text)
{
    m_list = nullptr;
    // takeAt() hands over the item but not its widget, so both are deleted, the widget first since
    // it is reached through the item. The stretch has no widget, and deleting null does nothing.
    // An empty layout returns null and ends the loop.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto *label = sideDialogLabel(text, QStringLiteral("font-size: 14px; color: #546E7A;"), m_content);
    label->setObjectName(QStringLiteral("renewalMessage"));
    label->setAlignment(Qt::AlignCenter);
    m_column->addWidget(label);
    m_column->addStretch(1);
}

void PrescriptionRenewalDialog::showList(const PrescriptionSummaries &prescriptions)
{
    while (QLayoutItem *item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The callbacks mirror each tick into PrescriptionRenewalState, which is what applyRenewal()
    // and the unsaved-entry check read.
    m_list = new PreviousPrescriptionList(
        prescriptions, [](const PrescriptionSummaryLine &line) { RootStates::get<PrescriptionRenewalState>().tick(line); },
        [](const PrescriptionSummaryLine &line) { RootStates::get<PrescriptionRenewalState>().untick(line); },
        m_content);
    m_column->addWidget(m_list);
    m_column->addStretch(1);
}

// Runs at opening and again at each retry. Every run also makes the state forget its ticked lines,
// in step with the fresh, unticked list built on success.
QCoro::Task<> PrescriptionRenewalDialog::load()
{
    QPointer<PrescriptionRenewalDialog> self(this);
    // Numbers this call: if a retry raises m_attempt to 2 while call 1 still waits, answer 1 finds
    // 1 != 2 and is dropped. The visibility test means the dialog must be shown before its answer
    // arrives.
    const quint64 attempt = ++m_attempt;
    m_loaded = false;
    m_remote->showLoading();
    auto &renewal = RootStates::get<PrescriptionRenewalState>();
    const ApiResult<PrescriptionSummaries> result = co_await renewal.load(m_patientId, m_prescription);
    // A closed dialog, or a newer opening, leaves this answer unread.
    if (!self || !self->isVisible() || attempt != self->m_attempt)
        co_return;
    if (!result.succeeded) {
        m_remote->showFailed(QStringLiteral("Erreur\u00a0: ") + result.messages.join(QLatin1Char(',')));
    } else {
        // Missing data and an empty list are treated alike. Either way the content is built before
        // showLoaded() reveals it.
        if (!result.data || result.data->isEmpty())
            showMessage(QStringLiteral("Aucune prescription médicale trouvée"));
        else
            showList(*result.data);
        m_remote->showLoaded();
    }
    // Also set after a failure: it tells that the latest attempt has ended, not that there is a
    // list.
    m_loaded = true;
}
