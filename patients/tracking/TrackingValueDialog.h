#pragma once

#include "frame/ui/controls/AutocompleteOption.h"
#include "patients/tracking/TrackingDataDefinition.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QHash>

#include <functional>

class AppDropdown;
class AutocompleteField;
class CancelEntryButton;
class LoadingButton;
class QLabel;
class QPushButton;
class TrackingValueField;

// "Ajouter une donnée de suivi": a description with suggestions, the value
// and its unit, over the form kept by TrackingValueFormState. A click beside
// it does not close it; a refused save keeps it open with its content.
class TrackingValueDialog : public QDialog
{
    Q_OBJECT

public:
    using SaveCallback = std::function<void(TrackingDataDefinitionPtr, QString)>;

    TrackingValueDialog(SaveCallback onSave, QWidget *context);

    AutocompleteField *descriptionField() const { return m_description; }
    TrackingValueField *valueField() const { return m_value; }
    AppDropdown *unitDropdown() const { return m_unit; }
    LoadingButton *saveButton() const { return m_save; }
    CancelEntryButton *cancelButton() const { return m_cancel; }
    QLabel *errorLabel() const { return m_error; }
    // The content's width: the window's, or 45 % of it from 600 px.
    static int contentWidth(int windowWidth);

    // The dialog on screen, or nullptr (tests read it).
    static TrackingValueDialog *current();
    static void open(SaveCallback onSave, QWidget *context);

private:
    void refresh();
    QCoro::Task<> save();
    QCoro::Task<AutocompleteAnswer> suggest(QString text);

    SaveCallback m_onSave;
    AutocompleteField *m_description = nullptr;
    TrackingValueField *m_value = nullptr;
    AppDropdown *m_unit = nullptr;
    QLabel *m_error = nullptr;
    CancelEntryButton *m_cancel = nullptr;
    LoadingButton *m_save = nullptr;
    QHash<int, TrackingDataDefinitionPtr> m_suggested;
};
