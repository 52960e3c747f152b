#pragma once

#include "patients/antecedents/MedicalComponent.h"

#include <QCoro/QCoroTask>
#include <QFrame>

#include <functional>

class QToolButton;

// " Début : dd/MM/yyyy", then " Fin : dd/MM/yyyy" when there is an end;
// empty without a start.
QString antecedentDatesText(const MedicalComponent &antecedent);

// One antecedent on the management page: its severity, name and ICD code,
// dates and note. A tap edits a copy of it; the delete button asks first.
class AntecedentTile : public QFrame
{
    Q_OBJECT

public:
    struct Params
    {
        MedicalComponent antecedent;
        int categoryId = 0;
        // After the back-end saved an edit, with the antecedent as saved.
        std::function<void(const MedicalComponent &)> onUpdated;
        // After the back-end deleted it. Called with its id even when this
        // tile is gone by then: the list finds it by id, not by position.
        std::function<void(int id)> onDelete;
    };

    explicit AntecedentTile(Params params, QWidget *parent = nullptr);

    const MedicalComponent &antecedent() const { return m_params.antecedent; }
    QToolButton *deleteButton() const { return m_delete; }
    void openEditor();
    void askToDelete();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Params m_params;
    QToolButton *m_delete = nullptr;
};
