/*
 * Converts a dental care entry, with its list of teeth, to and from JSON, and makes a blank one
 * dated now. The two directions are not symmetric: the act's label is read but left out when
 * writing, where the act is given by its identifier alone.
 */
#include "consultations/documents/DentalCare.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

DentalCare DentalCare::blank()
{
    DentalCare care;
    // Sets the optional, so the note counts as present though empty; a default DentalCare has
    // none.
    care.note = QString();
    care.createdAt = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return care;
}

DentalCare DentalCare::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "soin dentaire");
    DentalCare care;
    care.id = json::requireInt(object, "id");
    care.title = json::requireString(object, "title");
    care.note = json::optionalString(object, "note");
    care.createdAt = json::requireString(object, "createdAt");
    care.userId = json::requireInt(object, "userId");
    care.consultationId = json::requireInt(object, "consultationId");
    care.actDefinitionId = json::requireInt(object, "actDefinitionId");
    // The label may be missing: it becomes an empty text and the entry is still read.
    care.actDefinitionLabel = json::optionalString(object, "actDefinitionLabel").value_or(QString());
    for (const Json &tooth : json::requireArray(object, "teeth")) {
        const Json &t = json::requireObject(tooth, "dent");
        care.teeth.append({json::requireInt(t, "id"), json::requireInt(t, "toothNumber")});
    }
    return care;
}

OrderedJson DentalCare::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["id"] = id;
    out["title"] = title;
    out["note"] = json::orNull(note);
    out["createdAt"] = createdAt;
    out["userId"] = userId;
    out["consultationId"] = consultationId;
    out["actDefinitionId"] = actDefinitionId;
    // Created as an array so that an entry without teeth writes [] and not null.
    OrderedJson teethArray = OrderedJson::array();
    for (const DentalCareTooth &tooth : teeth) {
        OrderedJson t = OrderedJson::object();
        t["id"] = tooth.id;
        t["toothNumber"] = tooth.toothNumber;
        teethArray.push_back(std::move(t));
    }
    out["teeth"] = std::move(teethArray);
    return out;
}
