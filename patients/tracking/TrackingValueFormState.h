#pragma once

#include "frame/net/ApiResult.h"
#include "frame/state/StateHolder.h"
#include "frame/ui/controls/AppDropdown.h"
#include "patients/tracking/TrackingDataValue.h"

#include <QCoro/QCoroTask>

// The add-value dialog's form, kept between openings until it is reset (and
// at logout). Its definition is either one the user chose among the
// suggestions, left untouched, or one of its own that the typing shapes.
class TrackingValueFormState : public StateHolder
{
    Q_OBJECT

public:
    TrackingValueFormState();

    TrackingDataDefinitionPtr definition;
    QString valueText;
    QList<DropdownItem> unitItems;

    // The chosen suggestion, as it came.
    void selectDefinition(TrackingDataDefinitionPtr chosen);
    // Typing after a choice drops it: the value is filed under what it names.
    void setDescription(const QString &text);
    // Changes the unit of a new definition only; a chosen one keeps its own.
    void setUnit(TrackingDataType unit);
    void setValueText(const QString &text);
    void reset();
    void clearForLogout() override { reset(); }

    bool isSubmitting() const { return m_submitting; }
    bool hasChosenDefinition() const { return definition && definition->id > 0; }

    // Refuses a duplicate of `existing` before anything is sent, then runs
    // the add use case; on success the definition gets its id.
    QCoro::Task<ApiResult<int>> submit(TrackingDataValues existing);

private:
    bool m_submitting = false;
};
