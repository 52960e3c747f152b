/*
 * Holds what is being typed in the add-value form and sends it. The identifier of the definition
 * decides how edits act: above 0 it is a chosen one and is not edited, at 0 it is the form's own
 * and is changed in place. Every setter clears the last error, since it spoke of the former
 * content. submit refuses duplicates, runs the use case and writes the new identifier into the
 * definition it sent.
 */
#include "patients/tracking/TrackingValueFormState.h"

#include "frame/services/ServiceLocator.h"
#include "patients/tracking/TrackingDataUseCases.h"
#include "patients/tracking/TrackingRules.h"

#include <QPointer>

TrackingValueFormState::TrackingValueFormState() : definition(std::make_shared<TrackingDataDefinition>())
{
    for (int i = 0; i < enums::count<TrackingDataType>(); ++i) {
        const auto unit = TrackingDataType(i);
        unitItems.append({QVariant(i), trackingUnitLabel(unit)});
    }
}

void TrackingValueFormState::selectDefinition(TrackingDataDefinitionPtr chosen)
{
    m_errorMessage.clear();
    // A null choice keeps the current definition, so no setter leaves the form without one.
    if (chosen)
        definition = std::move(chosen);
    notify();
}

void TrackingValueFormState::setDescription(const QString &text)
{
    m_errorMessage.clear();
    if (hasChosenDefinition()) {
        if (definition->description == text)
            return;
        // Another text is another measurement: the choice goes, the unit stays in view.
        auto own = std::make_shared<TrackingDataDefinition>();
        // The chosen object is shared with the dialog's suggestions, so a fresh one is edited
        // instead. Choosing "Poids" and typing "Poids 2" gives a new definition with identifier 0
        // and the unit of "Poids".
        own->trackingValueType = definition->trackingValueType;
        definition = std::move(own);
    }
    definition->description = text;
    notify();
}

void TrackingValueFormState::setUnit(TrackingDataType unit)
{
    m_errorMessage.clear();
    if (!hasChosenDefinition())
        definition->trackingValueType = unit;
    notify();
}

void TrackingValueFormState::setValueText(const QString &text)
{
    m_errorMessage.clear();
    valueText = text;
    notify();
}

void TrackingValueFormState::reset()
{
    m_errorMessage.clear();
    // A new object, not a cleared one: the old definition may now belong to a row.
    definition = std::make_shared<TrackingDataDefinition>();
    valueText.clear();
    notify();
}

QCoro::Task<ApiResult<int>> TrackingValueFormState::submit(TrackingDataValues existing)
{
    // A second call during the wait is turned away and changes nothing, so one press cannot create
    // two definitions.
    if (m_submitting)
        co_return ApiResult<int>::failure(QStringLiteral("Enregistrement en cours"));
    m_errorMessage.clear();
    // The duplicate is refused here, before a definition is created for it.
    if (!definition->description.isEmpty())
        if (const auto refusal = tracking::duplicateRefusal(existing, definition->description)) {
            m_errorMessage = *refusal;
            notify();
            co_return ApiResult<int>::failure(*refusal);
        }
    m_submitting = true;
    notify();
    QPointer<TrackingValueFormState> self(this);
    // Typing or a reset during the wait can replace the definition; this pointer keeps the
    // submitted one, which is to receive the identifier.
    const TrackingDataDefinitionPtr target = definition;
    AddTrackingDataParams params{*target, valueText};
    QCoro::Task<ApiResult<int>> adding = serviceLocator().get<AddTrackingDataUseCase>().call(params);
    ApiResult<int> result = co_await std::move(adding);
    if (!self)
        co_return result;
    m_submitting = false;
    if (result.succeeded && result.data) {
        target->id = *result.data;
        notify();
        co_return result;
    }
    m_errorMessage = result.joinedMessages();
    notify();
    co_return result;
}
