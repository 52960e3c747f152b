/*
 * Edits one antecedent, new or existing, in a modal dialog that sends it to the back-end and
 * reports the result through a callback. The pathology, severity and note fields write into a
 * working copy as they change, while the two dates are read from their fields only on saving.
 * Saving validates, sends a second copy, and on success runs the callback and closes; on failure
 * the dialog stays open with the entry intact. Since the dialog deletes itself on closing, the
 * save checks that it still exists after each step that could destroy it.
 */
#include "patients/antecedents/AntecedentDialog.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "frame/ui/display/ContentFit.h"
#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/text/Formats.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Toast.h"
#include "patients/antecedents/AntecedentUseCases.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Each item's value is its position in the enum, which the dropdown's callback casts back to a
// severity. This relies on the values running from 0 without gaps.
QList<DropdownItem> severityItems()
{
    QList<DropdownItem> items;
    for (int i = 0; i < enums::count<SeverityType>(); ++i)
        items.append({i, severityLabel(SeverityType(i))});
    return items;
}

// The field's text as a date: empty is no date; anything else must exist.
std::optional<QDate> antecedentDateOf(const LabeledTextField *field)
{
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return LabeledTextField::readDate(text);
}

} // namespace

AntecedentDialog::AntecedentDialog(AntecedentDialogParams params, QWidget *window)
    : QDialog(window, Qt::Dialog | Qt::FramelessWindowHint), m_params(std::move(params)), m_antecedent(m_params.antecedent)
{
    setObjectName(QStringLiteral("antecedentDialog"));
    // Closing frees the dialog, so whoever keeps the pointer returned by open() must not use it
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_params.title);
    setModal(true);
    setStyleSheet(QStringLiteral("#antecedentDialog { background: white; border: 1px solid #D5E1EC; border-radius: 14px; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(14);
    auto *title = new QLabel(m_params.title, this);
    title->setObjectName(QStringLiteral("antecedentDialogTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: #002171; font-size: 19px; font-weight: 600;"));
    layout->addWidget(title);

    auto *first = new QHBoxLayout;
    first->setSpacing(10);
    AutocompleteFieldParams pathology;
    pathology.label = QStringLiteral("Entrer le nom de la pathologie");
    pathology.initialText = m_antecedent.description;
    // Only a new antecedent puts the cursor here; an existing one opens without taking the focus
    // to its name.
    pathology.autofocus = m_antecedent.id == 0;
    pathology.search = [](QString text) -> QCoro::Task<AutocompleteAnswer> {
        SearchPathologiesParams search{std::move(text)};
        return serviceLocator().get<SearchPathologiesUseCase>().call(std::move(search));
    };
    pathology.onTextChanged = [this](const AutocompleteOption &typed) {
        m_antecedent.description = typed.label;
        setError({});
    };
    // A chosen suggestion fills the code and the pathology's id along with the name, where typing
    // changes the name alone. An option that carries no Pathology is ignored.
    pathology.onSelected = [this](const AutocompleteOption &option) {
        if (!option.value.canConvert<Pathology>())
            return;
        const Pathology chosen = option.value.value<Pathology>();
        m_antecedent.codeCIM = chosen.codeCIM;
        m_antecedent.description = chosen.description;
        m_antecedent.pathologyId = chosen.id;
        setError({});
    };
    m_pathology = new AutocompleteField(pathology, this);
    first->addWidget(m_pathology, 3);
    m_severity = new AppDropdown(QStringLiteral("Sévérité"), severityItems(), enums::index(m_antecedent.severity),
                                 [this](const QVariant &value) {
                                     m_antecedent.severity = SeverityType(value.toInt());
                                     setError({});
                                 },
                                 this);
    m_severity->setObjectName(QStringLiteral("severityDropdown"));
    first->addWidget(m_severity, 1, Qt::AlignTop);
    layout->addLayout(first);

    auto *dates = new QHBoxLayout;
    dates->setSpacing(10);
    LabeledTextFieldParams start;
    start.label = QStringLiteral("Début");
    start.keyboardType = FieldKind::Date;
    start.required = false;
    start.initialValue = m_antecedent.startDate ? formatDate(*m_antecedent.startDate) : QString();
    // The fields are checked for null because m_end is built after this one, and a change could be
    // reported before both exist. Clearing the start gives "Fin" back its default first date.
    start.onChanged = [this](const QString &) {
        setError({});
        // "Fin" offers no date before the start typed here.
        if (m_start && m_end)
            m_end->setFirstDate(antecedentDateOf(m_start).value_or(LabeledTextFieldParams().firstDate));
    };
    m_start = new LabeledTextField(start, this);
    m_start->setObjectName(QStringLiteral("antecedentStart"));
    dates->addWidget(m_start, 1);
    LabeledTextFieldParams end;
    end.label = QStringLiteral("Fin");
    end.keyboardType = FieldKind::Date;
    end.required = false;
    end.initialValue = m_antecedent.endDate ? formatDate(*m_antecedent.endDate) : QString();
    // Sets the same limit for a start date that was already there, since the handler above runs
    // only on a change.
    if (m_antecedent.startDate)
        end.firstDate = *m_antecedent.startDate;
    end.onChanged = [this](const QString &) { setError({}); };
    m_end = new LabeledTextField(end, this);
    m_end->setObjectName(QStringLiteral("antecedentEnd"));
    dates->addWidget(m_end, 1);
    layout->addLayout(dates);

    LabeledTextFieldParams note;
    note.label = QStringLiteral("Note");
    note.required = false;
    note.minLines = 4;
    note.maxLines = 8;
    note.initialValue = m_antecedent.note;
    note.onChanged = [this](const QString &text) {
        m_antecedent.note = text;
        setError({});
    };
    m_note = new LabeledTextField(note, this);
    m_note->setObjectName(QStringLiteral("antecedentNote"));
    layout->addWidget(m_note);

    // Hidden until there is something to say, so that it takes no room in the layout.
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("antecedentError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 13px;"));
    m_error->hide();
    layout->addWidget(m_error);
    layout->addStretch(1);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    actions->addStretch(1);
    // Calls done() and not reject(): reject() is overridden below to click this very button, so
    // using it here would loop back to the button instead of closing.
    m_cancel = new CancelEntryButton([this] { done(Rejected); }, this);
    actions->addWidget(m_cancel);
    m_save = new LoadingButton(QStringLiteral("Enregistrer"), [this] { return save(); }, this);
    m_save->setObjectName(QStringLiteral("saveAntecedentButton"));
    actions->addWidget(m_save);
    layout->addLayout(actions);

    // The back-end lets carers alone save an antecedent: a secretary reads it.
    if (signedInAsSecretary()) {
        for (QWidget *input : std::initializer_list<QWidget *>{m_pathology, m_severity, m_start, m_end, m_note})
            input->setEnabled(false);
        m_save->hide();
    }

    // Half the window's width, but at least 420: a window of 1200 gives 600, one of 800 gives 420.
    // With no window, the layout decides the size.
    if (window) {
        setFixedWidth(qMax(420, window->width() / 2));
        // Messages under the fields make it taller as they appear.
        contentfit::growWithContent(this, window);
    }
    unsavedtyping::declare(this, {QStringLiteral("l'antécédent")});
}

AntecedentDialog *AntecedentDialog::open(QWidget *context, AntecedentDialogParams params)
{
    QWidget *window = context ? context->window() : nullptr;
    auto *dialog = new AntecedentDialog(std::move(params), window);
    // The base class must be named because the static open() hides it. The call returns at once,
    // without waiting for the dialog to close.
    dialog->QDialog::open();
    return dialog;
}

// Tests isHidden() rather than visibility, since a label also counts as not visible while its
// dialog has yet to be shown.
QString AntecedentDialog::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

// An empty text clears and hides the label; the fields' change handlers use this to drop an
// outdated message as soon as the user edits.
void AntecedentDialog::setError(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// While a save is running, Escape does nothing, so the dialog is not dismissed before the reply is
// known.
void AntecedentDialog::reject()
{
    // Escape asks as "Annuler" does; nothing typed is lost without a word.
    if (!m_saving)
        m_cancel->click();
}

// Runs as a coroutine on the interface thread, so the user can act, and the dialog can be
// destroyed, while a request is pending. The guarded pointer becomes null in that case.
QCoro::Task<> AntecedentDialog::save()
{
    QPointer<AntecedentDialog> self(this);
    setError({});
    // A date that does not exist is refused with the field's own message.
    const bool startValid = m_start->validate();
    // Both fields are validated before either result is tested, so two bad dates show two messages
    // at once; joining the calls with && would skip the second.
    const bool endValid = m_end->validate();
    if (!startValid || !endValid)
        co_return;
    // Works on a copy, so a failed save leaves the dialog's antecedent as it was and a new attempt
    // starts from the same id.
    MedicalComponent antecedent = m_antecedent;
    antecedent.startDate = antecedentDateOf(m_start);
    antecedent.endDate = antecedentDateOf(m_end);
    if (antecedent.description.isEmpty()) {
        setError(nameRequired);
        co_return;
    }
    // Compared only when both dates are given. Equal dates pass, so an antecedent may begin and
    // end on the same day.
    if (antecedent.startDate && antecedent.endDate && *antecedent.startDate > *antecedent.endDate) {
        setError(startAfterEnd);
        co_return;
    }

    // Set only once every check has passed; the early returns above therefore never leave Escape
    // blocked.
    m_saving = true;
    const bool creating = antecedent.id == 0;
    QString failureTitle;
    QStringList failure;
    bool succeeded = false;
    bool unanswered = false;
    try {
        if (creating) {
            CreateMedicalComponentParams params{antecedent};
            const ApiResult<int> result =
                co_await serviceLocator().get<CreateMedicalComponentUseCase>().call(std::move(params));
            // The data source read what the reply says was done.
            succeeded = result.succeeded && result.data;
            // The new id goes into the copy so that the callback receives the antecedent as it is
            // now known to the back-end.
            if (succeeded)
                antecedent.id = *result.data;
            else
                failure = result.messages;
            // Kept apart from a refusal because a creation without an answer may still have been
            // carried out; the title chosen below tells the user so.
            unanswered = result.unanswered;
        } else {
            UpdateMedicalComponentParams params{antecedent};
            const ApiResult<bool> result =
                co_await serviceLocator().get<UpdateMedicalComponentUseCase>().call(std::move(params));
            succeeded = result.succeeded;
            failure = result.messages;
        }
    } catch (...) {
        // The leading colons select the free function, which the member of the same name would
        // otherwise hide. An exception leaves unanswered false, so a creation gets the ordinary
        // failure title.
        failure = QStringList{::errorText(std::current_exception())};
    }
    // Comes before any use of a member: the local variables survive in the coroutine, but the
    // dialog's fields do not.
    if (!self)
        co_return;
    m_saving = false;
    if (!succeeded) {
        // An update uses the title supplied by the caller; a creation picks between the uncertain
        // and the plain wording.
        failureTitle = !creating ? m_params.updateFailureTitle
            : unanswered         ? CreateMedicalComponentUseCase::wording().uncertainTitle
                                 : QStringLiteral("Erreur lors de l'ajout de l'antécédent");
        showToast(this, NotificationVelmorType::error, failureTitle, failure.join(QLatin1Char('\n')));
        co_return;
    }
    m_antecedent = antecedent;
    // The callback is copied out of the parameters so that it stays valid even if running it
    // destroys the dialog that holds them, and the pointer is tested again before closing.
    const auto callback = creating ? m_params.onCreated : m_params.onUpdated;
    if (callback)
        callback(antecedent);
    if (self)
        done(Accepted);
}
