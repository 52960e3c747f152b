/*
 * Turns a lifestyle request into its JSON body, one key at a time: each assignment adds its key at
 * the end, so moving a line here changes the order that is sent.
 */
#include "patients/lifestyle/UpdateLifestyleRequest.h"

OrderedJson UpdateLifestyleRequest::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["patientId"] = patientId;
    out["isSmoker"] = lifestyle.isSmoker;
    out["isAlcoholic"] = lifestyle.isAlcoholic;
    out["alcoholConsumption"] = lifestyle.alcoholConsumption;
    out["tobaccoConsumption"] = lifestyle.tobaccoConsumption;
    out["physicalActivity"] = lifestyle.physicalActivity;
    out["occupationRisk"] = lifestyle.occupationRisk;
    out["lifeStyle"] = lifestyle.lifeStyle;
    out["note"] = lifestyle.note;
    out["bloodType"] = enums::index(lifestyle.bloodType);
    return out;
}
