#pragma once

#include "frame/ui/controls/AutocompleteOption.h"
#include "patients/Country.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class AutocompleteField;

// "Lieu de naissance": the countries matching the typed text, from the
// back-end. A failed search simply proposes nothing.
class BirthplacePicker : public QWidget
{
    Q_OBJECT

public:
    BirthplacePicker(const Country &current, std::function<void(const Country &)> onPicked,
                     QWidget *parent = nullptr);

    AutocompleteField *field() const { return m_field; }
    // Shows another country (the form's patient changed).
    void setCountry(const Country &country);

    static QCoro::Task<QList<AutocompleteOption>> suggestions(QString text);

private:
    AutocompleteField *m_field = nullptr;
    std::function<void(const Country &)> m_onPicked;
    int m_shownId = -1;
};
