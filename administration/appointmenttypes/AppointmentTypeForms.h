#pragma once

#include "administration/appointmenttypes/AppointmentTypeChoices.h"
#include "agenda/AppointmentType.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class AppDropdown;
class AutocompleteField;
class CancelEntryButton;
class LoadingButton;
class QLabel;
class QToolButton;

// The side-panel form of one appointment type: a name with suggestions from
// the consultation reasons, a duration and a colour, on a working copy.
// "Enregistrer" awaits the save action: the panel closes when it succeeded
// and stays open with what was typed when it did not.
class AppointmentTypeForm : public QWidget
{
    Q_OBJECT

public:
    // True when the back-end took the type.
    using SaveAction = std::function<QCoro::Task<bool>(AppointmentType)>;

    const AppointmentType &workingCopy() const { return m_working; }
    const QList<appointmenttypes::ConsultationReason> &reasons() const { return m_reasons; }

    AutocompleteField *nameField() const { return m_name; }
    QLabel *nameMessage() const { return m_nameMessage; }
    AppDropdown *durationDropdown() const { return m_duration; }
    AppDropdown *colorDropdown() const { return m_color; }
    QToolButton *closeButton() const { return m_close; }
    CancelEntryButton *cancelButton() const { return m_cancel; }
    LoadingButton *saveButton() const { return m_save; }

    static constexpr auto nameRequired = "Le motif de consultation est obligatoire";

protected:
    enum class Kind { create, edit };
    AppointmentTypeForm(Kind kind, const QString &title, AppointmentType start, SaveAction save, QWidget *parent);

private:
    void chooseReason(int index);
    void refillDurations();
    void refillColors();
    QCoro::Task<> save();

    Kind m_kind;
    AppointmentType m_working;
    // The colour as it was read: chosen again, it is sent as it was.
    QString m_storedColor;
    SaveAction m_onSave;
    QList<appointmenttypes::ConsultationReason> m_reasons;
    AutocompleteField *m_name = nullptr;
    QLabel *m_nameMessage = nullptr;
    AppDropdown *m_duration = nullptr;
    AppDropdown *m_color = nullptr;
    QToolButton *m_close = nullptr;
    CancelEntryButton *m_cancel = nullptr;
    LoadingButton *m_save = nullptr;
};

// "Motif de consultation": a new type, starting as {1, "Consultation", 30,
// not default, "#0077C2"}; the back-end gives it its own id.
class AppointmentTypeCreateForm : public AppointmentTypeForm
{
    Q_OBJECT

public:
    explicit AppointmentTypeCreateForm(SaveAction save, QWidget *parent = nullptr);

    static AppointmentType blank();
};

// "Modifier le motif de consultation": a copy of a type of the user's own.
// Its stored duration and colour stay what they are until the user picks
// others, even when neither list offers them.
class AppointmentTypeEditForm : public AppointmentTypeForm
{
    Q_OBJECT

public:
    AppointmentTypeEditForm(const AppointmentType &type, SaveAction save, QWidget *parent = nullptr);
};
