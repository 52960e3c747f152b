/*
 * Edits one medication prescription through a state object shared by reference. The constructor
 * loads the given prescription into it, builds the header, search field, scrolled lines and
 * buttons, then takes a text snapshot for the unsaved-typing guard. User actions change the state,
 * and its changed signal runs refresh(), which brings the row widgets in line with the
 * prescription. Leaving goes through a successful validate() or through cancelAndClose(): both
 * release the guard, empty the state and then call one of the caller's callbacks. Loading has to
 * come before the widgets and the snapshot, since both read the state.
 */
#include "prescriptions/medication/MedicationPrescriptionDialog.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "frame/state/RootStates.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Confirmation.h"
#include "frame/ui/display/ContentFit.h"
#include "frame/ui/display/Toast.h"
#include "prescriptions/medication/MedicationLineWidgets.h"
#include "prescriptions/medication/MedicationPrescriptionState.h"
#include "prescriptions/medication/MedicationSearchField.h"
#include "prescriptions/medication/MedicationSideDialogs.h"

#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Material icons: autorenew, note_add, close.
constexpr char16_t renewGlyph = 0xE863;
constexpr char16_t addTemplateGlyph = 0xE89C;
constexpr char16_t cancelGlyph = 0xE5CD;

QToolButton *headerButton(const QString &name, char16_t glyph, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(theme::icon(glyph, QColor(0x00, 0x77, 0xC2), 22));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tooltip);
    // The button shows an icon without text, so the tooltip doubles as the name a screen reader
    // announces.
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { padding: 4px; }"
                                         "QToolButton:hover { background: #E3F2FD; border-radius: 6px; }"));
    return button;
}

QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E4E8;"));
    return line;
}

// A prescription in one text, as it would be sent.
std::string prescriptionText(const MedicationPrescription &p)
{
    // Two prescriptions count as equal when their JSON is, so a field that toJson() leaves out can
    // never count as a change.
    return p.toJson().dump();
}

std::optional<QString> firstAdvice(const MedicationPrescription &p)
{
    // Just the first advice line feeds the advice field; without one the field gets nullopt, which
    // is distinct from an empty text.
    if (p.advicePrescriptionLines.isEmpty())
        return std::nullopt;
    return p.advicePrescriptionLines.first().advice;
}

} // namespace

MedicationPrescriptionDialog::MedicationPrescriptionDialog(MedicationPrescriptionDialogParams params, QWidget *parent)
    : QFrame(parent), m_params(std::move(params)), m_state(RootStates::get<MedicationPrescriptionState>())
{
    setObjectName(QStringLiteral("medicationPrescriptionDialog"));
    setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the white rounded background on the dialog itself; a bare rule would
    // also apply to its child widgets.
    setStyleSheet(QStringLiteral("#medicationPrescriptionDialog { background: white; border-radius: 12px; }"));
    m_state.load(m_params.prescription);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    m_title = new QLabel(QStringLiteral("Ordonnance médicamenteuse"), this);
    m_title->setObjectName(QStringLiteral("medicationDialogTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #263238;"));
    header->addWidget(m_title, 1);
    auto *renew = headerButton(QStringLiteral("renewButton"), renewGlyph,
                               QStringLiteral("Renouveler l'ordonnance médicamenteuse"), this);
    auto *addTemplate = headerButton(QStringLiteral("addTemplateButton"), addTemplateGlyph,
                                     QStringLiteral("Ajouter un modèle"), this);
    m_cancel = headerButton(QStringLiteral("cancelPrescriptionButton"), cancelGlyph,
                            QStringLiteral("Annuler"), this);
    header->addWidget(renew);
    header->addWidget(addTemplate);
    header->addWidget(m_cancel);
    connect(m_cancel, &QToolButton::clicked, this, [this] { askCancel(); });
    connect(renew, &QToolButton::clicked, this, [this] {
        // The prescription is read at the click, so edits made since the opening count. open()
        // returns at once, hence the heap object that WA_DeleteOnClose frees.
        auto *dialog = new PrescriptionRenewalDialog(m_params.patientId, m_state.prescription(), this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    connect(addTemplate, &QToolButton::clicked, this, [this] {
        auto *dialog = new MedicationTemplateDialog(m_state.prescription(), this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    column->addLayout(header);
    column->addWidget(rule(this));

    MedicationSearchFieldParams search;
    search.onMedicationSelected = [this](const Medication &medication) {
        // addMedication() returns the index of the line to bring into view; scrollToLine() looks
        // up its widget later.
        scrollToLine(m_state.addMedication(medication));
    };
    search.onTemplateSelected = [this](const QList<MedicationTemplateLine> &lines) {
        // An empty template leaves the prescription as it is and does not scroll.
        if (!lines.isEmpty())
            scrollToLine(m_state.applyTemplateLines(lines));
    };
    search.onTap = [this] { m_state.collapseAllLines(); };
    m_search = new MedicationSearchField(std::move(search), this);
    column->addWidget(m_search);

    // The lines ask for their whole height: in the consultation's side column
    // the page scrolls around them, and where the room is bounded (a panel,
    // a tab) they scroll, never shorter than an open line editor.
    m_scroll = new contentfit::ContentScrollArea(this, 260);
    m_scroll->setObjectName(QStringLiteral("medicationLinesScroll"));
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("medicationLinesContent"));
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(2, 4, 2, 4);
    contentColumn->setSpacing(10);
    // The rows have a layout of their own, so refresh() can append or replace them while the rule
    // and the advice stay below.
    m_linesLayout = new QVBoxLayout;
    m_linesLayout->setSpacing(8);
    contentColumn->addLayout(m_linesLayout);
    contentColumn->addWidget(rule(content));
    m_advice = new AdviceField(firstAdvice(m_state.prescription()),
                               [this](const QString &text) { m_state.setAdvice(text); }, content);
    contentColumn->addWidget(m_advice);
    // Takes up the spare height when there are few lines, so that they stay packed at the top.
    contentColumn->addStretch(1);
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(new CancelEntryButton([this] { cancelAndClose(); }, this));
    m_validate = new LoadingButton(QStringLiteral("Valider"), [this] { return validate(); }, this);
    m_validate->setObjectName(QStringLiteral("validatePrescriptionButton"));
    bottom->addWidget(m_validate);
    column->addLayout(bottom);

    connect(&m_state, &StateHolder::changed, this, &MedicationPrescriptionDialog::refresh);
    // The state was loaded before the signal was connected, so the first rows need this direct
    // call.
    refresh();
    // The prescription is what the dialog holds: its lines, open or
    // collapsed into cards, and its advice, compared with the prescription
    // it was opened with (whether a line is shown open is no change).
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("l'ordonnance de médicaments");
    // The snapshot is computed once, when the lambda is made, and the current text at each call.
    // An edit that is undone by hand back to the same JSON therefore counts as no change.
    typing.hasTyping = [this, opened = prescriptionText(m_state.prescription())] {
        return prescriptionText(m_state.prescription()) != opened;
    };
    unsavedtyping::declare(this, std::move(typing));
}

MedicationPrescriptionDialog::~MedicationPrescriptionDialog() = default;

void MedicationPrescriptionDialog::refresh()
{
    const QList<PrescriptionLine> &lines = m_state.prescription().lines;
    while (m_rows.size() > lines.size())
        delete m_rows.takeLast();
    for (int i = 0; i < lines.size(); ++i) {
        const PrescriptionLine &line = lines[i];
        // Past the end of m_rows this is null; both casts then give null too, and the new widget
        // is appended instead of replacing one.
        QWidget *current = m_rows.value(i);
        if (line.isEditing) {
            auto *editor = qobject_cast<MedicationLineEditor *>(current);
            // An editor is kept for the same medication, which preserves focus and caret. If a
            // removal moves another open line to this index, the ids differ and a new editor is
            // built, so no typing carries over to the wrong medication.
            if (editor && editor->medicationId() == line.medication.id) {
                editor->update(i, line);
                continue;
            }
        } else if (auto *card = qobject_cast<MedicationLineCard *>(current)) {
            card->update(i, line);
            continue;
        }
        QWidget *made = line.isEditing
            ? static_cast<QWidget *>(new MedicationLineEditor(i, line, m_state))
            : new MedicationLineCard(i, line, [this](int index) { m_state.expandLine(index); });
        if (current) {
            // replaceWidget() hands back the old layout item, which the caller owns; deleting it
            // leaves the old widget itself alive.
            delete m_linesLayout->replaceWidget(current, made);
            // Hidden now: it may be the widget whose click brought us here, so it
            // is deleted later, and until then it must not show over its successor.
            current->hide();
            current->deleteLater();
            m_rows[i] = made;
        } else {
            m_linesLayout->addWidget(made);
            m_rows.append(made);
        }
    }
    m_advice->update(firstAdvice(m_state.prescription()));
}

void MedicationPrescriptionDialog::scrollToLine(int index)
{
    QPointer<MedicationPrescriptionDialog> self(this);
    // The wait lets the layout place a row that has just been added or opened; before that its
    // position would be out of date.
    QTimer::singleShot(300, this, [self, index] {
        if (!self)
            return;
        // Looked up after the wait, by index, because refresh() may have replaced the widget or
        // dropped the row meanwhile. An index out of range gives null and nothing scrolls.
        QWidget *row = self->m_rows.value(index);
        if (!row)
            return;
        QScrollBar *bar = self->m_scroll->verticalScrollBar();
        // The row's top within the content, kept inside the bar's range. With 900 px of content in
        // a 400 px view the maximum is 500, so a row at 700 scrolls to 500 and shows below the
        // top.
        const int target = qBound(bar->minimum(), row->mapTo(self->m_scroll->widget(), QPoint(0, 0)).y(), bar->maximum());
        auto *animation = new QPropertyAnimation(bar, "value", self);
        animation->setDuration(300);
        QEasingCurve curve(QEasingCurve::BezierSpline);
        // Starts slowly and speeds up; the last point must be (1, 1) for the curve to end on the
        // target.
        curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
        animation->setEasingCurve(curve);
        animation->setStartValue(bar->value());
        animation->setEndValue(target);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void MedicationPrescriptionDialog::updateTitle()
{
    QWidget *w = window();
    // At 599 px the window gets the short title, at 600 px the long one.
    m_title->setText(w && w->width() < 600 ? QStringLiteral("Ordonnance") : QStringLiteral("Ordonnance médicamenteuse"));
}

void MedicationPrescriptionDialog::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // The dialog may have been placed in another window since it was last shown, so the resize
    // filter moves along. The QPointer is null if the former window is gone, and then there is no
    // filter to remove.
    if (window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    // Resizes that came before the filter was installed went unseen, so the title is set here
    // once.
    updateTitle();
}

bool MedicationPrescriptionDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        updateTitle();
    // The resize is observed and not consumed, so the window still handles it.
    return QFrame::eventFilter(watched, event);
}

QCoro::Task<> MedicationPrescriptionDialog::validate()
{
    const ApiResult<bool> checked = m_state.validate();
    if (!checked.succeeded) {
        // On failure the state and the typing guard stay untouched, so the user can correct the
        // lines and try again.
        showToast(this, NotificationVelmorType::error,
                  QStringLiteral("Erreur lors de la validation de l'ordonnance médicamenteuse"),
                  checked.joinedMessages());
        co_return;
    }
    // Copied before the state is emptied below, and with each line closed, so the caller receives
    // no line marked as being edited.
    MedicationPrescription done = m_state.prescription();
    for (PrescriptionLine &line : done.lines)
        line.isEditing = false;
    // A fresh prescription for the next opening: this one now belongs to the
    // consultation, and the dialog holds nothing unsaved any more.
    unsavedtyping::release(this);
    m_state.load(std::nullopt);
    if (m_params.onValidate)
        m_params.onValidate(std::move(done));
}

QCoro::Task<> MedicationPrescriptionDialog::askCancel()
{
    // The typing guard's one question, and none when nothing changed.
    unsavedtyping::discardWhenMayDrop(m_cancel, [this] { cancelAndClose(); });
    // Nothing is awaited here; this statement is what makes the function a coroutine that returns
    // a finished task.
    co_return;
}

void MedicationPrescriptionDialog::cancelAndClose()
{
    // The user chose to drop what the dialog held.
    unsavedtyping::release(this);
    // Asked before cancel() and load() act on the state, as the answer decides below which
    // callback runs.
    const bool deleted = m_state.hasDeletedLines();
    MedicationPrescription back = m_state.cancel();
    m_state.load(std::nullopt);
    // Lines the back-end has deleted must not come back with the consultation's next save.
    if (deleted && m_params.prescription && m_params.onValidate) {
        // Takes the place of onClose, which is not called on this path. A dialog opened without a
        // prescription goes to onClose even after deletions, as the caller has no earlier copy to
        // replace.
        m_params.onValidate(std::move(back));
        return;
    }
    if (m_params.onClose)
        m_params.onClose();
}
