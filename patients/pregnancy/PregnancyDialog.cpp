/*
 * Lets a user enter or change a pregnancy follow-up and sends it to the back-end. Typing flows
 * from the fields through dateTyped() and countTyped() into m_form, and for dates on to
 * refreshComputed(), which updates the derived lines. save() validates the fields, works on a
 * local copy of the form and awaits the creation or update use case. The dialog can vanish during
 * that wait, so after it save() uses only local variables until it has checked that the dialog is
 * still there. Cancelling, by button or by key, ends in the cancel button's own action.
 */
#include "patients/pregnancy/PregnancyDialog.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "frame/core/Clock.h"
#include "frame/services/ServiceLocator.h"
#include "frame/text/Formats.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/ContentFit.h"
#include "frame/ui/display/Toast.h"
#include "patients/pregnancy/PregnancyUseCases.h"
#include "patients/record/RecordIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// Keeps ASCII digits and at most two of them, so counts stay between 0 and 99: "1a23" becomes
// "12". Digits of other scripts are dropped, which QChar::isDigit would let through.
QString pregnancyDigitsOnly(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits.left(2);
}

// The field is not marked as required because either date is enough on its own; save() checks that
// they are not both missing.
LabeledTextField *pregnancyDateField(const QString &label, const std::optional<QDate> &value,
                                     std::function<void(const QString &)> onChanged, QWidget *parent)
{
    LabeledTextFieldParams params;
    params.label = label;
    params.keyboardType = FieldKind::Date;
    params.required = false;
    params.initialValue = value ? formatDate(*value) : QString();
    params.onChanged = std::move(onChanged);
    return new LabeledTextField(params, parent);
}

// No value gives an empty field, while a value of 0 is shown as "0".
LabeledTextField *pregnancyCountField(const QString &label, std::optional<int> value,
                                      std::function<void(const QString &)> onChanged, QWidget *parent)
{
    LabeledTextFieldParams params;
    params.label = label;
    params.keyboardType = FieldKind::Number;
    params.required = false;
    params.initialValue = value ? QString::number(*value) : QString();
    params.inputFormatters = {pregnancyDigitsOnly};
    params.onChanged = std::move(onChanged);
    return new LabeledTextField(params, parent);
}

// Reads what the field holds now, for save(). Unlike dateTyped(), it never falls back on an
// earlier date.
std::optional<QDate> pregnancyDateOf(const LabeledTextField *field)
{
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return LabeledTextField::readDate(text);
}

} // namespace

// The non-breaking space keeps the colon on the same line as the word before it when the text
// wraps.
QString pregnancyTermText(const QDate &term)
{
    return QStringLiteral("Estimation du terme\u00a0: ") + formatDate(term);
}

// `form` and `onSaved` are moved into the members, so the body must read m_form and m_onSaved and
// not the emptied parameters. `window` may be null: the count fields are then left out and no
// width is set.
PregnancyDialog::PregnancyDialog(Mode mode, PregnancyForm form, Saved onSaved, QWidget *window)
    : QDialog(window, Qt::Dialog | Qt::FramelessWindowHint), m_mode(mode), m_form(std::move(form)),
      m_onSaved(std::move(onSaved))
{
    const bool creation = mode == Mode::Creation;
    setObjectName(QStringLiteral("pregnancyDialog"));
    // Qt deletes the dialog once it closes, so the pointer returned by openCreation() and
    // openEdit() must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    const QString titleText =
        creation ? QStringLiteral("Démarrer un suivi de grossesse") : QStringLiteral("Modifier le suivi de grossesse");
    setWindowTitle(titleText);
    setStyleSheet(QStringLiteral("#pregnancyDialog { background: white; border: 1px solid #D5E1EC; border-radius: 14px; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(14);
    auto *title = new QLabel(titleText, this);
    title->setObjectName(QStringLiteral("pregnancyDialogTitle"));
    title->setStyleSheet(QStringLiteral("color: #212121; font-size: 19px; font-weight: 600;"));
    layout->addWidget(title);

    // The banner, the fields and the computed lines scroll when the window is
    // too short for them; the title and the buttons stay in view.
    auto *body = new contentfit::ContentScrollArea(this);
    body->setObjectName(QStringLiteral("pregnancyBody"));
    auto *content = new QWidget(body);
    content->setObjectName(QStringLiteral("pregnancyContent"));
    content->setStyleSheet(QStringLiteral("#pregnancyContent { background: white; }"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto *info = new QWidget(content);
    info->setObjectName(QStringLiteral("pregnancyInfo"));
    info->setAttribute(Qt::WA_StyledBackground);
    info->setStyleSheet(QStringLiteral("#pregnancyInfo { background: #C0E8F9; border-radius: 8px; }"));
    auto *infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(12, 10, 12, 10);
    infoRow->setSpacing(10);
    infoRow->addWidget(recordicons::glyphLabel(0xE88E, QColor(0x01, 0x57, 0x9B), 22, info), 0, Qt::AlignTop);
    auto *infoText = new QLabel(
        creation ? QStringLiteral("Pour démarrer un suivi de grossesse, veuillez renseigner au minimum la date des "
                                  "dernières règles ou la date de début de grossesse.")
                 : QStringLiteral("Pour valider l'enregistrement, veuillez renseigner au minimum la date des dernières "
                                  "règles ou la date de début de grossesse."),
        info);
    infoText->setWordWrap(true);
    infoText->setStyleSheet(QStringLiteral("color: #01579B; font-size: 13px;"));
    infoRow->addWidget(infoText, 1);
    column->addWidget(info);

    auto *fields = new QHBoxLayout;
    fields->setSpacing(10);
    // The callback looks up m_lastPeriod when it runs, and through dateTyped() also needs the
    // labels and the bar created further down. It must therefore not fire before the constructor
    // has finished building them. The same holds for the start date.
    m_lastPeriod = pregnancyDateField(QStringLiteral("Date des dernières règles"), m_form.lastPeriodDate,
                                      [this](const QString &) { dateTyped(m_lastPeriod, m_form.lastPeriodDate); }, content);
    m_lastPeriod->setObjectName(QStringLiteral("lastPeriodField"));
    fields->addWidget(m_lastPeriod, 2);
    m_start = pregnancyDateField(QStringLiteral("Date de début de grossesse"), m_form.startDatePregnancy,
                                 [this](const QString &) { dateTyped(m_start, m_form.startDatePregnancy); }, content);
    m_start->setObjectName(QStringLiteral("pregnancyStartField"));
    fields->addWidget(m_start, 2);
    // The width is measured once, so a later resize neither adds nor removes the count fields.
    // Without them the two pointers stay null and m_form keeps the counts it came with, which an
    // edit sends back unchanged. In a creation the fields start empty instead of showing the
    // form's counts.
    if (window && window->width() > 900) {
        m_fetuses = pregnancyCountField(QStringLiteral("Nombre de fœtus"), creation ? std::nullopt : std::optional<int>(m_form.fetuseNumber),
                                        [this](const QString &text) { countTyped(text, m_form.fetuseNumber); }, content);
        m_fetuses->setObjectName(QStringLiteral("fetusCountField"));
        fields->addWidget(m_fetuses, 1);
        m_children = pregnancyCountField(QStringLiteral("Nombre d'enfants à charge"), creation ? std::nullopt : std::optional<int>(m_form.childNumber),
                                         [this](const QString &text) { countTyped(text, m_form.childNumber); }, content);
        m_children->setObjectName(QStringLiteral("childCountField"));
        fields->addWidget(m_children, 1);
    }
    column->addLayout(fields);

    m_weeks = new QLabel(content);
    m_weeks->setObjectName(QStringLiteral("pregnancyWeeks"));
    m_weeks->setStyleSheet(QStringLiteral("color: #37474F; font-size: 14px;"));
    column->addWidget(m_weeks);
    m_term = new QLabel(content);
    m_term->setObjectName(QStringLiteral("pregnancyTerm"));
    m_term->setStyleSheet(QStringLiteral("color: #01579B; font-size: 15px; font-weight: bold;"));
    column->addWidget(m_term);
    m_progress = new QProgressBar(content);
    m_progress->setObjectName(QStringLiteral("pregnancyProgress"));
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(10);
    m_progress->setStyleSheet(QStringLiteral("QProgressBar { background: #C0E8F9; border: none; border-radius: 5px; }"
                                             "QProgressBar::chunk { background: #01579B; border-radius: 5px; }"));
    column->addWidget(m_progress);
    column->addStretch(1);
    body->setWidget(content);
    layout->addWidget(body, 1);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    actions->addStretch(1);
    // Calls done() directly because reject() is overridden to click this very button; calling
    // reject() here would loop.
    auto *cancel = new CancelEntryButton([this] { done(Rejected); }, this);
    m_cancel = cancel;
    actions->addWidget(cancel);
    m_save = new LoadingButton(QStringLiteral("Enregistrer"), [this] { return save(); }, this);
    m_save->setObjectName(QStringLiteral("savePregnancyButton"));
    actions->addWidget(m_save);
    layout->addLayout(actions);

    // Shows the weeks, term and progress of an existing follow-up before anything is typed. It
    // needs all three widgets, so it can't move further up.
    refreshComputed();
    if (window) {
        // Nine tenths of the parent window: 1000 px gives 900. The width is fixed, so only the
        // height follows the content.
        setFixedWidth(int(window->width() * 0.9));
        // The lines that follow the typed dates make it taller as they appear.
        contentfit::growWithContent(this, window, 0.3);
    }
    unsavedtyping::declare(this, {QStringLiteral("la grossesse")});
}

// The parent is the window around `context`, not `context` itself, so the dialog outlives a view
// that is rebuilt while it is open.
PregnancyDialog *PregnancyDialog::openCreation(QWidget *context, int patientId, Saved onSaved)
{
    auto *dialog = new PregnancyDialog(Mode::Creation, PregnancyForm::blank(patientId, appClock().now()),
                                       std::move(onSaved), context ? context->window() : nullptr);
    // open() returns at once and blocks input to the parent window only. The outcome comes later
    // through `onSaved`, which is not called on a cancel.
    dialog->QDialog::open();
    return dialog;
}

PregnancyDialog *PregnancyDialog::openEdit(QWidget *context, PregnancyForm form, Saved onSaved)
{
    auto *dialog = new PregnancyDialog(Mode::Edit, std::move(form), std::move(onSaved),
                                       context ? context->window() : nullptr);
    dialog->QDialog::open();
    return dialog;
}

QString PregnancyDialog::failureTitle() const
{
    return m_mode == Mode::Creation ? QStringLiteral("Erreur lors de la création du suivi de grossesse")
                                    : QStringLiteral("Erreur lors de l'édition du suivi de grossesse");
}

// `target` is one of m_form's dates, changed in place. While a full date is being retyped, m_form
// and the computed lines keep the last readable one, which is why save() reads the fields again.
void PregnancyDialog::dateTyped(LabeledTextField *field, std::optional<QDate> &target)
{
    // An emptied field means no date; a date still being typed changes nothing yet.
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        target.reset();
    else if (const std::optional<QDate> date = LabeledTextField::readDate(text))
        target = date;
    refreshComputed();
}

// An emptied field counts as 0, "07" gives 7, and a text that is no number leaves the former count
// alone.
void PregnancyDialog::countTyped(const QString &text, int &target)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    target = text.isEmpty() ? 0 : (ok ? value : target);
}

void PregnancyDialog::refreshComputed()
{
    const QDate today = appClock().today();
    const std::optional<int> weeks = m_form.amenorrheaWeeks(today);
    m_weeks->setVisible(weeks.has_value());
    if (weeks)
        m_weeks->setText(QStringLiteral("Semaines d'aménorrhée\u00a0: %1 semaines").arg(*weeks));
    const std::optional<QDate> term = m_form.estimatedTerm();
    m_term->setVisible(term.has_value());
    if (term)
        m_term->setText(pregnancyTermText(*term));
    const double progress = m_form.pregnancyProgress(today);
    m_progress->setVisible(progress > 0);
    m_progress->setValue(int(qBound(0.0, progress, 1.0) * 1000));
}

// Escape and a request to close the window both arrive here. They do nothing while a save is
// running; otherwise they act as a click on the cancel button, so there is one way to abandon the
// entry. The cast relies on m_cancel being set only from the CancelEntryButton in the constructor.
void PregnancyDialog::reject()
{
    if (!m_save->isBusy())
        static_cast<CancelEntryButton *>(m_cancel)->click();
}

QCoro::Task<> PregnancyDialog::save()
{
    // The coroutine can resume after the dialog is deleted; the QPointer then reads as null, where
    // `this` would dangle.
    QPointer<PregnancyDialog> self(this);
    // A date that does not exist is refused with the field's own message.
    const bool lastValid = m_lastPeriod->validate();
    const bool startValid = m_start->validate();
    if (!lastValid || !startValid)
        co_return;
    // Work on a copy: a refused save leaves m_form as it was. The dates are read from the fields
    // again because m_form may still hold the last readable date.
    PregnancyForm form = m_form;
    form.lastPeriodDate = pregnancyDateOf(m_lastPeriod);
    form.startDatePregnancy = pregnancyDateOf(m_start);
    if (!form.lastPeriodDate && !form.startDatePregnancy) {
        showToast(this, NotificationVelmorType::error, failureTitle(), missingDates);
        co_return;
    }
    // Declared outside the try block so that the outcome survives until the check on `self`.
    // Between the await and that check, no member may be touched.
    QString failure;
    bool succeeded = false;
    bool unanswered = false;
    try {
        if (m_mode == Mode::Creation) {
            CreatePregnancyParams params{form};
            const ApiResult<int> result = co_await serviceLocator().get<CreatePregnancyUseCase>().call(std::move(params));
            succeeded = result.succeeded;
            unanswered = result.unanswered;
            // The id sent back replaces the one in the form; when the reply carries none, the form
            // keeps its own.
            if (succeeded)
                form.id = result.data.value_or(form.id);
            else
                failure = result.messages.join(QLatin1Char('\n'));
        } else {
            // `unanswered` is not taken over here, so a failed edit always gets failureTitle();
            // only a creation can get the uncertain title.
            UpdatePregnancyParams params{form};
            const ApiResult<int> result = co_await serviceLocator().get<UpdatePregnancyUseCase>().call(std::move(params));
            succeeded = result.succeeded;
            if (succeeded)
                form.id = result.data.value_or(form.id);
            else
                failure = result.messages.join(QLatin1Char('\n'));
        }
    } catch (...) {
        // An exception becomes a text like any refusal; `succeeded` is still false, so it ends in
        // the toast below.
        failure = errorText(std::current_exception());
    }
    // Closed before the reply: the outcome is not shown and nothing is called.
    if (!self)
        co_return;
    // Returning without done() keeps the dialog and its fields open for another try.
    if (!succeeded) {
        showToast(this, NotificationVelmorType::error,
                  unanswered ? CreatePregnancyUseCase::wording().uncertainTitle : failureTitle(), failure);
        co_return;
    }
    m_form = form;
    // The callback runs from a local copy because it may cause the dialog, and m_onSaved with it,
    // to be destroyed while it is still executing. For the same reason `self` is tested again
    // before done().
    const Saved onSaved = m_onSaved;
    if (onSaved)
        onSaved(pregnancyFromForm(form));
    if (self)
        done(Accepted);
}
