/*
 * Supplies the lists behind the appointment type forms and matches stored values to them. The two
 * fixed lists are built once and handed out by reference; durationChoicesWith() and
 * colorChoicesWith() copy them and add the current value when it is missing, so a drop-down can
 * show what is stored. Consultation reasons are read from JSON into a list, which suggestReasons()
 * then narrows by the typed text.
 */
#include "administration/appointmenttypes/AppointmentTypeChoices.h"

#include "frame/core/AppError.h"
#include "frame/net/Json.h"

#include <QDebug>
#include <QFile>

#include <algorithm>

namespace appointmenttypes {

const QList<DurationChoice> &durationChoices()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QList<DurationChoice> choices = [] {
        QList<DurationChoice> list;
        for (int minutes : {5, 10, 15, 20, 25, 30, 35, 40, 45, 60, 90})
            list.append({minutes, durationLabel(minutes)});
        return list;
    }();
    return choices;
}

const QList<ColorChoice> &colorChoices()
{
    static const QList<ColorChoice> choices = {
        {QStringLiteral("Rouge"), QStringLiteral("#FF0000")},   {QStringLiteral("Vert"), QStringLiteral("#00FF00")},
        {QStringLiteral("Jaune"), QStringLiteral("#FFFF00")},   {QStringLiteral("Magenta"), QStringLiteral("#FF00FF")},
        {QStringLiteral("Bleu"), QStringLiteral("#0000FF")},    {QStringLiteral("Cyan"), QStringLiteral("#0077C2")},
        {QStringLiteral("Gris"), QStringLiteral("#808080")},
    };
    return choices;
}

bool isOfferedDuration(int minutes)
{
    const QList<DurationChoice> &choices = durationChoices();
    return std::any_of(choices.begin(), choices.end(), [minutes](const DurationChoice &c) { return c.minutes == minutes; });
}

QString durationLabel(int minutes)
{
    if (minutes < 60)
        return QStringLiteral("%1\u00a0min").arg(minutes);
    // Whole hours drop the minutes: 60 gives "1h", while 90 splits into 1 and 30 and reads "1 h 30
    // min" with non-breaking spaces.
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    if (rest == 0)
        return QStringLiteral("%1h").arg(hours);
    return QStringLiteral("%1\u00a0h\u00a0%2\u00a0min").arg(hours).arg(rest);
}

QList<DurationChoice> durationChoicesWith(int current)
{
    QList<DurationChoice> list = durationChoices();
    if (isOfferedDuration(current))
        return list;
    // The list ascends, so the first longer entry marks the place: 50 goes between 45 and 60,
    // while 120 finds none and goes last.
    const auto at = std::find_if(list.begin(), list.end(), [current](const DurationChoice &c) { return c.minutes > current; });
    list.insert(at, DurationChoice{current, durationLabel(current)});
    return list;
}

std::optional<ColorChoice> offeredColor(const QString &stored)
{
    // Returns the list's own entry, so the caller gets its spelling: "#ff0000" comes back with the
    // value "#FF0000".
    for (const ColorChoice &choice : colorChoices())
        if (choice.value.compare(stored, Qt::CaseInsensitive) == 0)
            return choice;
    return std::nullopt;
}

QString customColorLabel(const QString &stored)
{
    return QStringLiteral("Personnalisée (%1)").arg(stored);
}

QList<ColorChoice> colorChoicesWith(const QString &current)
{
    QList<ColorChoice> list = colorChoices();
    // The added entry keeps the stored text unchanged as its value; only the label is made up.
    if (!offeredColor(current))
        list.append({customColorLabel(current), current});
    return list;
}

namespace {

QList<ConsultationReason> readReasons(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("%1\u00a0: %2").arg(path, file.errorString()));
    const Json list = json::parse(file.readAll());
    if (!list.is_array())
        throw JsonError(QStringLiteral("la liste des motifs n'est pas une liste"));
    // Local until the end: an entry that throws loses those read before it, so the result is the
    // whole list or none.
    QList<ConsultationReason> reasons;
    for (const Json &entry : list) {
        const Json &object = json::requireObject(entry, "motif de consultation");
        reasons.append({json::optionalString(object, "name"), json::optionalInt(object, "duration")});
    }
    return reasons;
}

} // namespace

QList<ConsultationReason> loadConsultationReasons(const QString &path)
{
    try {
        return readReasons(path);
    } catch (const std::exception &error) {
        qDebug().noquote() << QStringLiteral("Erreur lors du chargement des motifs de consultation: ") + errorText(error);
    }
    return {};
}

QList<ConsultationReason> suggestReasons(const QList<ConsultationReason> &reasons, const QString &text)
{
    constexpr int most = 10;
    QList<ConsultationReason> found;
    const QString wanted = text.toLower();
    for (const ConsultationReason &reason : reasons) {
        if (found.size() == most)
            break;
        // A reason without a name counts as an empty name: it is suggested for an empty text and
        // for no other.
        if (wanted.isEmpty() || reason.name.value_or(QString()).toLower().contains(wanted))
            found.append(reason);
    }
    return found;
}

} // namespace appointmenttypes
