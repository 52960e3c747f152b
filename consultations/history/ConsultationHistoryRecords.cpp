/*
 * Builds the history's records from the back-end's JSON and joins one page of them to the next.
 * Reading goes from the outside in: a group reads its label, then its consultations, and each
 * consultation reads its document lists through one shared helper. A value that breaks the
 * expected form raises out of the whole read, so a caller gets complete records or none. Joining
 * works on finished records and relies on pages being appended in order.
 */
#include "consultations/history/ConsultationHistoryRecords.h"

#include "frame/core/AppError.h"

#include "frame/text/IsoDates.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

namespace {

QList<HistoryDocumentRef> historyRefsOf(const Json &json, const char *listKey, const char *textKey)
{
    const Json &items = json::requireArray(json, listKey);
    QList<HistoryDocumentRef> refs;
    refs.reserve(qsizetype(items.size()));
    for (const Json &item : items)
        refs.append(HistoryDocumentRef::fromJson(item, textKey));
    return refs;
}

} // namespace

HistoryDocumentRef HistoryDocumentRef::fromJson(const Json &json, const char *textKey)
{
    const Json &object = json::requireObject(json, "document");
    return {json::requireInt(object, "id"), json::requireString(object, "title"), json::requireString(object, textKey)};
}

QDate ConsultationHistoryItem::readCreatedDate(const QString &text)
{
    const QDateTime moment = isodates::readIsoDateTime(text);
    if (!moment.isValid()) {
        // A bare day such as "2024-03-05" may be refused as a date and time, so it is tried here.
        // The length check keeps it strict: "2024-03-05 abc" starts with a valid day but raises.
        const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
        if (day.isValid() && text.size() == 10)
            return day;
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0createdDate\u00a0» n'est pas une date."));
    }
    // A moment with a zone is shown on the day it was where we are.
    if (moment.timeSpec() == Qt::OffsetFromUTC || moment.timeSpec() == Qt::UTC || moment.timeSpec() == Qt::TimeZone)
        return moment.toLocalTime().date();
    // Without a zone the written day stands: 2024-03-05T23:30:00 stays 5 March, while the same
    // moment ending in Z becomes 6 March where local time is an hour ahead.
    return moment.date();
}

ConsultationHistoryItem ConsultationHistoryItem::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "consultation");
    // These two are read only to check them: their values are dropped, but a consultation without
    // them is refused.
    json::requireString(object, "date");
    json::requireInt(object, "patientId");
    // Null is accepted here, a text is not.
    const Json &createdBy = json::require(object, "createdBy");
    if (!createdBy.is_null() && !json::isInteger(createdBy))
        throw JsonError(QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0createdBy\u00a0» n'a pas le bon type."));
    ConsultationHistoryItem item;
    item.id = json::requireInt(object, "id");
    item.title = json::requireString(object, "title");
    item.physician = json::requireString(object, "physician");
    item.createdDate = readCreatedDate(json::requireString(object, "createdDate"));
    item.subject = json::requireString(object, "subject");
    item.medicalPrescriptions = historyRefsOf(object, "medicalPrescriptions", "prescription");
    item.biologicalPrescriptions = historyRefsOf(object, "biologicalPrescriptions", "prescription");
    item.imagingPrescriptions = historyRefsOf(object, "imagingPrescriptions", "prescription");
    item.paramedicalPrescriptions = historyRefsOf(object, "paramedicalPrescriptions", "prescription");
    item.medicalLetters = historyRefsOf(object, "medicalLetters", "letter");
    item.externalDocuments = historyRefsOf(object, "externalDocuments", "note");
    for (const Json &care : json::requireArray(object, "dentalCares"))
        item.dentalCares.append(DentalCare::fromJson(care));
    return item;
}

ConsultationHistoryGroup ConsultationHistoryGroup::fromJson(const Json &json)
{
    const Json &object = json::requireObject(json, "groupe");
    ConsultationHistoryGroup group;
    group.timeAgo.time = json::requireString(json::requireObject(json::require(object, "timeAgo"), "timeAgo"), "time");
    for (const Json &item : json::requireArray(object, "consultations"))
        group.consultations.append(ConsultationHistoryItem::fromJson(item));
    return group;
}

void appendHistoryPage(ConsultationHistoryGroups &shown, const ConsultationHistoryGroups &page)
{
    // Only the page's first group can continue the last one shown. If that one holds 4
    // consultations of "Il y a 3 mois" and the page opens with 2 more, it ends with 6 and no
    // second label appears. Consultations are not compared, so a page appended twice shows twice.
    for (qsizetype i = 0; i < page.size(); ++i) {
        if (i == 0 && !shown.isEmpty() && shown.last().timeAgo.time == page[i].timeAgo.time)
            shown.last().consultations.append(page[i].consultations);
        else
            shown.append(page[i]);
    }
}
