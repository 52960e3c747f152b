#pragma once

#include "frame/net/Json.h"

#include <QString>

// A document template as the prescription editors' searches list it and as
// the administration creates one. The five keys travel in this order.
struct PrescriptionTemplate
{
    qint64 id = 0;          // 0 in a creation
    QString title;          // the template's name
    QString model;          // its category
    QString prescription;   // the content, HTML in the practice's templates
    bool longTermIllness = false;

    // Every key is required; a missing key or a value of another type raises.
    static PrescriptionTemplate fromJson(const Json &json);
    OrderedJson toJson() const;

    bool operator==(const PrescriptionTemplate &) const = default;
};
