#pragma once

#include "patients/vaccination/Vaccine.h"

#include "frame/ui/controls/AutocompleteOption.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QWidget>

#include <functional>

class AutocompleteField;

// The vaccine field of the injection form: the catalogue searched as the
// user types. Changing the text after a choice drops the choice (the
// callback receives the blank vaccine), so an injection is never saved under
// a vaccine the field no longer names.
class VaccinePicker : public QWidget
{
    Q_OBJECT

public:
    VaccinePicker(const Vaccine &selected, std::function<void(const Vaccine &)> onChosen, QWidget *parent = nullptr);

    void setSelected(const Vaccine &vaccine);
    AutocompleteField *field() const { return m_field; }

private:
    QCoro::Task<AutocompleteAnswer> search(QString text);

    AutocompleteField *m_field = nullptr;
    std::function<void(const Vaccine &)> m_onChosen;
    QHash<int, Vaccine> m_found;
    QString m_chosenName;
    bool m_hasChoice = false;
};
