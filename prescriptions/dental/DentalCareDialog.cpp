/*
 * Edits one dental care entry held in the shared DentalCareState. The dialog first loads a copy of
 * the caller's entry, or none, into that holder and builds the form only when loading has ended.
 * The form's fields and chart write each change straight to the holder, whose changed signal
 * brings the title and the teeth summary up to date. Saving validates the holder's entry and
 * passes it to onValidate once. The layout follows the width of the application's window, moving
 * the same controls between two arrangements.
 */
#include "prescriptions/dental/DentalCareDialog.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Toast.h"
#include "patients/dental/DentalChart.h"
#include "prescriptions/dental/DentalCareState.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

DentalCareState &dentalState()
{
    return RootStates::get<DentalCareState>();
}

QLabel *boldHeading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: #263238; border: none;"));
    return label;
}

QFrame *dentalCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("dentalCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The #dentalCard selector keeps the background and border on the card itself; a rule without
    // it would also apply to the widgets inside.
    card->setStyleSheet(QStringLiteral("#dentalCard { background: white; border: 1px solid #E0E0E0; "
                                       "border-radius: 12px; }"));
    return card;
}

// An entry in one text: two entries with the same text hold the same.
std::string entryText(const DentalCare &entry)
{
    OrderedJson text = entry.toJson();
    // A note typed and erased is no note; the act's label is not sent, yet
    // it is what the act field shows.
    text["note"] = entry.note.value_or(QString());
    text["actDefinitionLabel"] = entry.actDefinitionLabel;
    return text.dump();
}

QList<int> teethOf(const DentalCare &entry)
{
    QList<int> numbers;
    for (const DentalCareTooth &tooth : entry.teeth)
        numbers.append(tooth.toothNumber);
    return numbers;
}

} // namespace

DentalCareForm::DentalCareForm(DentalCareDialogParams params, QWidget *parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("dentalCareForm"));
    // The fields take their initial values from the holder, so the entry must be loaded before the
    // form is constructed; DentalCareDialog::start() keeps that order.
    const DentalCare &entry = dentalState().current;
    m_heading = boldHeading(QStringLiteral("Plan de soin dentaire"), this);

    LabeledTextFieldParams title;
    title.label = QStringLiteral("Titre");
    title.initialValue = entry.title;
    title.required = false;
    title.onChanged = [](const QString &typed) { dentalState().setTitle(typed); };
    m_title = new LabeledTextField(title, this);
    m_title->setObjectName(QStringLiteral("dentalTitleField"));

    AutocompleteFieldParams act;
    act.label = QStringLiteral("Acte dentaire");
    act.initialText = entry.actDefinitionLabel;
    // The act can be chosen only for an entry whose id is 0. An entry with id 12, for example,
    // shows its act in a disabled field.
    act.enabled = entry.id == 0;
    act.search = [](QString text) { return dentalActSuggestions(std::move(text)); };
    act.onSelected = [](const AutocompleteOption &option) {
        // An option that carries no act definition is ignored and leaves the entry's act as it
        // was.
        if (option.value.canConvert<DentalActDefinition>())
            dentalState().selectAct(option.value.value<DentalActDefinition>());
    };
    m_act = new AutocompleteField(act, this);
    m_act->setObjectName(QStringLiteral("dentalActField"));

    LabeledTextFieldParams note;
    note.label = QStringLiteral("Notes");
    note.initialValue = entry.note.value_or(QString());
    note.required = false;
    note.minLines = 4;
    note.maxLines = 4;
    note.onChanged = [](const QString &typed) { dentalState().setNote(typed); };
    m_note = new LabeledTextField(note, this);
    m_note->setObjectName(QStringLiteral("dentalNoteField"));

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("selectedTeethSummary"));
    // Plain text keeps characters such as "<" in the summary from being read as markup.
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_summary->setStyleSheet(QStringLiteral("color: #00796B; font-size: 13px; font-weight: 500; border: none;"));

    m_chartHeading = boldHeading(QStringLiteral("Odontogramme"), this);
    m_chart = new DentalChart(teethOf(entry), [](const QList<int> &selection) { dentalState().setTeeth(selection); },
                              this);

    m_save = new LoadingButton(QStringLiteral("Enregistrer"), [this] { return save(); }, this);
    m_save->setObjectName(QStringLiteral("saveDentalCareButton"));
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *cancel = new CancelEntryButton(
        [onClose = m_params.onClose] {
            if (onClose)
                onClose();
        },
        this);
    cancel->setButtonWidth(0);
    cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_cancel = cancel;

    // This layout must exist before arrange() runs, because arrange() adds its container to
    // layout().
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The holder is not owned by the form; giving this as the receiver ends the connection when
    // the form is destroyed. The title and summary already exist here, as refresh() needs them.
    connect(&dentalState(), &StateHolder::changed, this, &DentalCareForm::refresh);
    refresh();
    arrange();
    // The entry is what the form holds: its act, title, note and the teeth
    // chosen on the chart, compared with the entry it was opened with.
    m_opened = entryText(dentalState().current);
    unsavedtyping::Options typing;
    typing.what = QStringLiteral("les soins dentaires");
    typing.hasTyping = [this] { return !m_handedOver && entryText(dentalState().current) != m_opened; };
    unsavedtyping::declare(this, std::move(typing));
}

QWidget *DentalCareForm::referenceWindow() const
{
    // The application's window, also when the form sits in a dialog over it.
    QWidget *w = window();
    if (w && w->parentWidget())
        w = w->parentWidget()->window();
    return w;
}

// The form may be shown under another window than the one it had at construction. The resize
// filter therefore moves from the old reference window to the new one, and the layout is checked
// again, since no resize need follow.
void DentalCareForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QWidget *reference = referenceWindow();
    if (reference != m_watched) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = reference;
        if (m_watched)
            m_watched->installEventFilter(this);
    }
    arrange();
}

bool DentalCareForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && event->type() == QEvent::Resize)
        arrange();
    // The event is only observed: the base class's answer is returned, so the window still handles
    // its own resize.
    return QWidget::eventFilter(watched, event);
}

void DentalCareForm::refresh()
{
    const DentalCare &entry = dentalState().current;
    // A change that began with typing in the title comes back with the same text, and the field is
    // then left alone. The act, note and chart are not rewritten from the holder here.
    if (m_title->text() != entry.title)
        m_title->setInitialValue(entry.title);
    m_summary->setText(selectedTeethSummary(entry));
}

// Builds a new container for the current width, moves the controls into it and then discards the
// old one. Only crossing the limit rebuilds: going from 640 to 900 changes nothing, while going
// from 600 to 599 switches to the narrow layout.
void DentalCareForm::arrange()
{
    QWidget *reference = referenceWindow();
    const bool wide = reference ? reference->width() >= 600 : true;
    // m_arranged forces the first build. Without it a narrow window would match the initial false
    // of m_wide, and the form would stay empty.
    if (m_arranged && wide == m_wide)
        return;
    m_arranged = true;
    m_wide = wide;
    QWidget *old = m_arrangement;
    auto *arrangement = new QWidget(this);
    arrangement->setObjectName(wide ? QStringLiteral("dentalWideLayout") : QStringLiteral("dentalNarrowLayout"));
    // Lifts the fixed height of 350 that the narrow layout sets; otherwise the chart could not
    // grow to fill the wide pane.
    m_chart->setMinimumHeight(0);
    m_chart->setMaximumHeight(QWIDGETSIZE_MAX);
    if (wide) {
        auto *row = new QHBoxLayout(arrangement);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(16);
        auto *left = new QWidget(arrangement);
        auto *leftColumn = new QVBoxLayout(left);
        leftColumn->setContentsMargins(4, 4, 4, 4);
        leftColumn->setSpacing(8);
        for (QWidget *w : {static_cast<QWidget *>(m_heading), static_cast<QWidget *>(m_title),
                           static_cast<QWidget *>(m_act), static_cast<QWidget *>(m_note),
                           static_cast<QWidget *>(m_summary)}) {
            w->setParent(left);
            leftColumn->addWidget(w);
        }
        leftColumn->addStretch(1);
        m_save->setParent(left);
        leftColumn->addWidget(m_save);
        m_cancel->setParent(left);
        leftColumn->addWidget(m_cancel);
        row->addWidget(left, 2);
        auto *line = new QFrame(arrangement);
        line->setFixedWidth(1);
        line->setStyleSheet(QStringLiteral("background: #E0E0E0; border: none;"));
        row->addWidget(line);
        auto *right = new QWidget(arrangement);
        auto *rightColumn = new QVBoxLayout(right);
        rightColumn->setContentsMargins(4, 4, 4, 4);
        m_chartHeading->setParent(right);
        rightColumn->addWidget(m_chartHeading);
        m_chart->setParent(right);
        rightColumn->addWidget(m_chart, 1);
        // The panes share the width 2 to 3. With 833 available, the line and the two gaps of 16
        // take 33, leaving 320 for the fields and 480 for the chart, if minimum sizes allow.
        row->addWidget(right, 3);
    } else {
        auto *outer = new QVBoxLayout(arrangement);
        outer->setContentsMargins(0, 0, 0, 0);
        auto *scroll = new QScrollArea(arrangement);
        scroll->setObjectName(QStringLiteral("dentalScroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(2, 2, 2, 2);
        column->setSpacing(12);
        QFrame *fields = dentalCard(content);
        auto *fieldsColumn = new QVBoxLayout(fields);
        fieldsColumn->setContentsMargins(14, 12, 14, 12);
        for (QWidget *w : {static_cast<QWidget *>(m_heading), static_cast<QWidget *>(m_title),
                           static_cast<QWidget *>(m_act), static_cast<QWidget *>(m_note),
                           static_cast<QWidget *>(m_summary)}) {
            w->setParent(fields);
            fieldsColumn->addWidget(w);
        }
        column->addWidget(fields);
        QFrame *chartCard = dentalCard(content);
        auto *chartColumn = new QVBoxLayout(chartCard);
        chartColumn->setContentsMargins(14, 12, 14, 12);
        m_chartHeading->setParent(chartCard);
        chartColumn->addWidget(m_chartHeading);
        m_chart->setParent(chartCard);
        // The column scrolls, so the chart gets a height of its own rather than a share of the
        // window's.
        m_chart->setFixedHeight(350);
        chartColumn->addWidget(m_chart);
        column->addWidget(chartCard);
        m_save->setParent(content);
        column->addWidget(m_save);
        m_cancel->setParent(content);
        column->addWidget(m_cancel);
        column->addStretch(1);
        // The scroll area takes ownership of content, which was created without a parent. It is
        // handed over once its layout is in place, as QScrollArea requires for the content to be
        // visible.
        scroll->setWidget(content);
        outer->addWidget(scroll);
    }
    // setParent() hides a widget, even one that was visible before, so each moved control has to
    // be shown again.
    for (QWidget *w : {static_cast<QWidget *>(m_heading), static_cast<QWidget *>(m_title),
                       static_cast<QWidget *>(m_act), static_cast<QWidget *>(m_note), static_cast<QWidget *>(m_summary),
                       static_cast<QWidget *>(m_chartHeading), static_cast<QWidget *>(m_chart),
                       static_cast<QWidget *>(m_save), m_cancel})
        w->show();
    layout()->addWidget(arrangement);
    m_arrangement = arrangement;
    // By now the controls have new parents, so deleting the old container does not take them with
    // it. Deletion is deferred because this can run inside the delivery of a resize event.
    if (old) {
        layout()->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
}

QCoro::Task<> DentalCareForm::save()
{
    DentalCareState &state = dentalState();
    // A failed validation shows its messages and returns before anything is marked as handed over,
    // so the user can correct the entry and press again.
    const ApiResult<bool> valid = state.validate();
    if (!valid.succeeded) {
        showToast(this, NotificationVelmorType::error, QStringLiteral("Acte Dentaire"),
                  valid.joinedMessages(QStringLiteral(" ")));
        co_return;
    }
    // One press hands one entry over: a press that comes while the editor
    // closes finds it handed over already.
    if (m_handedOver)
        co_return;
    m_handedOver = true;
    // A copy is taken because current belongs to the shared holder and may change while the
    // callback runs.
    const DentalCare entry = state.current;
    // Saved: what the form holds is no longer unsaved, so its closing asks nothing.
    m_opened = entryText(entry);
    unsavedtyping::release(this);
    // The callback may close the editor and destroy this form. Calling a local copy keeps the
    // function alive during the call, and no member is used after it.
    auto onValidate = m_params.onValidate;
    if (onValidate)
        onValidate(entry);
}

DentalCareDialog::DentalCareDialog(DentalCareDialogParams params, QWidget *parent)
    : QFrame(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("dentalCareDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // A QCoro task starts running at once, up to its first suspension. The layout has to be in
    // place beforehand, because start() adds the form to it and may get there before the
    // constructor returns.
    start();
}

QCoro::Task<> DentalCareDialog::start()
{
    QPointer<DentalCareDialog> self(this);
    // The holder gets its own copy: the caller's entry stays as it was until "Enregistrer".
    std::optional<DentalCare> entry = m_params.dentalCare;
    co_await dentalState().load(std::move(entry));
    // The dialog may have been closed during the load. If the holder still reports loading, no
    // form is built, and the dialog's isLoading() stays true.
    if (!self || dentalState().isLoading())
        co_return;
    m_form = new DentalCareForm(m_params, this);
    layout()->addWidget(m_form);
}
