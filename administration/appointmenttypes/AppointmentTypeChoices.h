#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// What the appointment type forms offer: the durations, the colours and the
// consultation reasons that suggest a name. No widget here.
namespace appointmenttypes {

struct DurationChoice
{
    int minutes;
    QString label;
};

struct ColorChoice
{
    QString label;
    QString value; // "#RRGGBB" as stored
};

// The eleven durations, 5 min to 1h 30min, in the forms' order.
const QList<DurationChoice> &durationChoices();
// The seven colours, "Rouge" to "Gris".
const QList<ColorChoice> &colorChoices();

bool isOfferedDuration(int minutes);
// "45 min", "1h", "1h 30min": the labels of the list, and the same form for
// any other duration.
QString durationLabel(int minutes);

// The durations a drop-down shows for a current value: the eleven, and the
// value itself in its place by length when it is not one of them (a type
// stored with 50 minutes keeps its 50 minutes).
QList<DurationChoice> durationChoicesWith(int current);

// The offered colour a stored text stands for, ignoring case ("#ff0000" is
// "Rouge"); none for a colour outside the seven.
std::optional<ColorChoice> offeredColor(const QString &stored);
// The seven colours, and after them the stored colour as it is when it is
// none of them.
QList<ColorChoice> colorChoicesWith(const QString &current);
QString customColorLabel(const QString &stored);

// One entry of "assets/data/motif_consultation.json".
struct ConsultationReason
{
    std::optional<QString> name;
    std::optional<int> duration;
};

inline const QString consultationReasonsAsset = QStringLiteral(":/assets/data/motif_consultation.json");

// Reads the reasons from a JSON list of objects. Anything unreadable writes
// "Erreur lors du chargement des motifs de consultation: " and the error to
// the debug log and gives no reason at all.
QList<ConsultationReason> loadConsultationReasons(const QString &path = consultationReasonsAsset);

// The suggestions for a typed text: with an empty text the first ten
// reasons, else those whose name contains the text ignoring case, at most
// ten, in the list's order.
QList<ConsultationReason> suggestReasons(const QList<ConsultationReason> &reasons, const QString &text);

} // namespace appointmenttypes
