/*
 * Shows the modal form that adds a tracking value, as a view over the TrackingValueFormState held
 * in RootStates. Edits go from the fields to that state, whose change signal brings refresh back
 * to update the error and the unit. suggest and save wait on use cases, and the dialog may be
 * closed and deleted during the wait, so both hold a QPointer to it and test that before touching
 * a member again. A successful save hands the definition and the text to the callback and then
 * resets the form; a failed one leaves the form filled.
 */
#include "patients/tracking/TrackingValueDialog.h"

#include "frame/ui/display/UnsavedTyping.h"
#include "frame/ui/display/ContentFit.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/AutocompleteOption.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Toast.h"
#include "patients/tracking/TrackingDataUseCases.h"
#include "patients/tracking/TrackingValueField.h"
#include "patients/tracking/TrackingValueFormState.h"
#include "patients/tracking/TrackingValuesState.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TrackingValueFormState &formState()
{
    return RootStates::get<TrackingValueFormState>();
}

// The QPointer turns null by itself when the dialog is destroyed, so current() never returns a
// dangling dialog.
QPointer<TrackingValueDialog> &shownValueDialog()
{
    static QPointer<TrackingValueDialog> dialog;
    return dialog;
}

} // namespace

int TrackingValueDialog::contentWidth(int windowWidth)
{
    // The result is cut to whole pixels: a wide window of 1001 px gives 450.
    return windowWidth >= theme::wideLayoutWidth ? int(windowWidth * 0.45) : windowWidth;
}

TrackingValueDialog::TrackingValueDialog(SaveCallback onSave, QWidget *context)
    : QDialog(context ? context->window() : nullptr), m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("trackingValueDialog"));
    setWindowTitle(QStringLiteral("Ajouter une donnée de suivi"));
    setModal(true);
    // Closing deletes the dialog, which is why open() keeps no owning pointer and the coroutines
    // must expect it to vanish.
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("#trackingValueDialog { background: white; }"));
    // The form may still hold what an earlier opening left in it, so the fields below start from
    // its content rather than empty.
    const TrackingValueFormState &form = formState();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto *title = new QLabel(QStringLiteral("Ajouter une donnée de suivi"), this);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700; color: rgba(0,0,0,222);"));
    layout->addWidget(title);

    auto *fields = new QHBoxLayout;
    fields->setSpacing(12);
    AutocompleteFieldParams description;
    description.label = QStringLiteral("Description");
    description.initialText = form.definition->description;
    description.autofocus = true;
    description.search = [this](QString text) { return suggest(std::move(text)); };
    // An option carries only the identifier; m_suggested leads back to the full definition. An
    // identifier it does not know gives a null pointer, and the form is left as it is.
    description.onSelected = [this](const AutocompleteOption &option) {
        if (const TrackingDataDefinitionPtr chosen = m_suggested.value(option.value.toInt()))
            formState().selectDefinition(chosen);
    };
    description.onTextChanged = [](const AutocompleteOption &typed) { formState().setDescription(typed.label); };
    m_description = new AutocompleteField(description, this);
    m_description->setObjectName(QStringLiteral("trackingDescriptionField"));
    fields->addWidget(m_description, 2);
    m_value = new TrackingValueField(false, [](const QString &text) { formState().setValueText(text); },
                                     form.valueText, QStringLiteral("Valeur"), this);
    fields->addWidget(m_value, 1);
    // The dropdown's values are enum indexes, the same ones the form state gave its unit items, so
    // reading and writing the unit both go through enums.
    m_unit = new AppDropdown(QStringLiteral("Unité"), form.unitItems, QVariant(enums::index(form.definition->trackingValueType)),
                             [](const QVariant &value) {
                                 if (const auto unit = enums::fromIndex<TrackingDataType>(value.toInt()))
                                     formState().setUnit(*unit);
                             },
                             this);
    m_unit->setObjectName(QStringLiteral("trackingUnitDropdown"));
    fields->addWidget(m_unit, 1);
    layout->addLayout(fields);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("trackingFormError"));
    // The message can quote the description as typed, so it is shown literally and never read as
    // rich text.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 13px;"));
    layout->addWidget(m_error);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // What was typed goes only once the user said so, as at every other way out.
    m_cancel = new CancelEntryButton(
        [this] {
            // The form outlives the dialog, so closing alone would bring the abandoned text back
            // at the next opening.
            formState().reset();
            close();
        },
        this);
    m_cancel->setObjectName(QStringLiteral("cancelTrackingButton"));
    buttons->addWidget(m_cancel);
    m_save = new LoadingButton(QStringLiteral("Enregistrer"), [this] { return save(); }, this);
    m_save->setObjectName(QStringLiteral("saveTrackingButton"));
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    QWidget *window = context ? context->window() : nullptr;
    const int width = window ? contentWidth(window->width()) : 560;
    // A narrow share is raised to 320: 45 % of a 600 px window would be only 270.
    setFixedWidth(std::max(width, 320));
    // The dialog is the receiver, so Qt drops the connection when it is destroyed while the form
    // state lives on. The call to refresh that follows shows the state as it already is, since no
    // signal has come yet.
    connect(&formState(), &StateHolder::changed, this, &TrackingValueDialog::refresh);
    refresh();
    // Room under the fields for the suggestions, and more as messages appear.
    contentfit::growWithContent(this, window, 0, 320);
    unsavedtyping::declare(this, {QStringLiteral("la mesure")});
}

// Runs at every change of the form. Only the error and the unit are written back; the description
// and value texts travel one way, from field to form, so typing is not overwritten.
void TrackingValueDialog::refresh()
{
    const TrackingValueFormState &form = formState();
    m_error->setText(form.errorMessage());
    m_error->setVisible(!form.errorMessage().isEmpty());
    // A chosen definition keeps the unit it was defined with.
    m_unit->setValue(QVariant(enums::index(form.definition->trackingValueType)));
    m_unit->setEnabled(!form.hasChosenDefinition());
}

QCoro::Task<AutocompleteAnswer> TrackingValueDialog::suggest(QString text)
{
    QPointer<TrackingValueDialog> self(this);
    QCoro::Task<ApiResult<TrackingDataDefinitions>> asking =
        serviceLocator().get<AutocompleteTrackingDataUseCase>().call(text);
    const ApiResult<TrackingDataDefinitions> result = co_await std::move(asking);
    QList<AutocompleteOption> options;
    // A failed answer needs nothing from the dialog, so it is returned before the test that the
    // dialog still exists.
    if (!result.succeeded || !result.data)
        co_return AutocompleteAnswer::failure(result.messages);
    if (!self)
        co_return AutocompleteAnswer::found(options);
    // Definitions are added to the map without clearing it, so an option from an earlier search
    // still resolves.
    for (const TrackingDataDefinitionPtr &definition : *result.data) {
        m_suggested.insert(definition->id, definition);
        options.append({QVariant(definition->id), definition->description});
    }
    co_return AutocompleteAnswer::found(options);
}

QCoro::Task<> TrackingValueDialog::save()
{
    QPointer<TrackingValueDialog> self(this);
    TrackingValueFormState &form = formState();
    // The callback outlives a dialog closed while the save ran.
    const SaveCallback onSave = m_onSave;
    // The rows are copied before the wait, so the duplicate test works on the list as it was when
    // the save began.
    const TrackingDataValues existing = RootStates::get<TrackingValuesState>().values;
    QCoro::Task<ApiResult<int>> submitting = form.submit(existing);
    const ApiResult<int> result = co_await std::move(submitting);
    if (result.succeeded) {
        // Both are copied before the callback and the reset, because reset() replaces the
        // definition and empties the text.
        const TrackingDataDefinitionPtr definition = form.definition;
        const QString text = form.valueText;
        if (onSave)
            onSave(definition, text);
        form.reset();
        if (self) {
            unsavedtyping::release(this);
            close();
        }
        co_return;
    }
    // Without an answer nobody knows whether the definition was created, so the title says so
    // instead of announcing an error.
    if (self)
        showToast(this, NotificationVelmorType::error,
                  result.unanswered ? AddTrackingDataUseCase::wording().uncertainTitle
                                    : QStringLiteral("Erreur lors de l'ajout de la donnée de suivi"),
                  result.joinedMessages());
}

TrackingValueDialog *TrackingValueDialog::current()
{
    return shownValueDialog();
}

void TrackingValueDialog::open(SaveCallback onSave, QWidget *context)
{
    auto *dialog = new TrackingValueDialog(std::move(onSave), context);
    shownValueDialog() = dialog;
    // The static open() hides the one of QDialog, hence the qualified call. It returns at once;
    // the outcome comes through the callback.
    dialog->QDialog::open();
}
