#pragma once

#include <QString>
#include <QVariant>

// One choice of an AutocompleteField: the found object (absent for the typed
// text itself) and the text shown for it.
struct AutocompleteOption
{
    QVariant value;
    QString label;

    bool hasValue() const { return value.isValid(); }
};
