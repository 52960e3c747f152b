#pragma once

#include <QString>

// A template as the prescription searches list it: its title and the name of
// its model.
struct PrescriptionTemplate
{
    QString title;
    QString model;

    bool operator==(const PrescriptionTemplate &) const = default;
};
