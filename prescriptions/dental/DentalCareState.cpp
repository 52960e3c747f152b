/*
 * Holds the dental care entry being edited, along with the line naming its teeth and the act
 * suggestions. load() puts an existing entry or a blank one into current; the setters then change
 * it and notify, and validate() reports the first missing item. m_loads ties each pause in load()
 * to its own call, so a newer load or a logout silences an older one.
 */
#include "prescriptions/dental/DentalCareState.h"

#include "frame/services/ServiceLocator.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <QSet>

DentalCareState::DentalCareState() : current(DentalCare::blank()) {}

QCoro::Task<> DentalCareState::load(std::optional<DentalCare> entry)
{
    const quint64 serial = ++m_loads;
    current = entry ? std::move(*entry) : DentalCare::blank();
    setLoading(true);
    QTimer pause;
    pause.setSingleShot(true);
    pause.start(300);
    co_await pause;
    // If load 2 starts while load 1 is pausing, load 1 wakes to find 1 != 2 and leaves, so the
    // loading flag stays up until load 2 has had its full 300 ms.
    if (serial != m_loads)
        co_return;
    setLoading(false);
}

void DentalCareState::setTitle(const QString &title)
{
    current.title = title;
    notify();
}

void DentalCareState::setNote(const QString &note)
{
    current.note = note;
    notify();
}

void DentalCareState::selectAct(const DentalActDefinition &act)
{
    current.actDefinitionId = act.id;
    current.actDefinitionLabel = act.label;
    // Only an empty title is filled, so a typed one survives, and so does the title given by an
    // earlier act. Family "Soins" and category "Carie" give "Soins - Carie " with the space at the
    // end.
    if (current.title.isEmpty())
        current.title = act.familyName + QStringLiteral(" - ") + act.categoryName + QLatin1Char(' ');
    notify();
}

// With teeth 12 and 13 and the selection 11, 12, 12: 13 goes, 12 keeps its existing record, 11 is
// appended and the repeated 12 is skipped, which leaves 12, 11.
void DentalCareState::setTeeth(const QList<int> &selection)
{
    const QSet<int> chosen(selection.begin(), selection.end());
    current.teeth.removeIf([&](const DentalCareTooth &tooth) { return !chosen.contains(tooth.toothNumber); });
    QSet<int> kept;
    for (const DentalCareTooth &tooth : current.teeth)
        kept.insert(tooth.toothNumber);
    for (int number : selection) {
        if (kept.contains(number))
            continue;
        current.teeth.append(DentalCareTooth{0, number});
        kept.insert(number);
    }
    notify();
}

ApiResult<bool> DentalCareState::validate() const
{
    if (current.actDefinitionId == 0)
        return ApiResult<bool>::failure(QStringLiteral("Aucun acte n'a été sélectionné."));
    if (current.title.isEmpty())
        return ApiResult<bool>::failure(QStringLiteral("Veuillez saisir un titre."));
    return ApiResult<bool>::success(true);
}

void DentalCareState::clearForLogout()
{
    ++m_loads;
    current = DentalCare::blank();
    m_isLoading = false;
}

QString selectedTeethSummary(const DentalCare &entry)
{
    if (entry.teeth.isEmpty())
        return QStringLiteral("Aucune dent sélectionnée.");
    QStringList numbers;
    for (const DentalCareTooth &tooth : entry.teeth)
        numbers.append(QString::number(tooth.toothNumber));
    return QStringLiteral("Dent(s) sélectionnée(s)\u00a0: ") + numbers.join(QStringLiteral(", "));
}

QCoro::Task<AutocompleteAnswer> dentalActSuggestions(QString text)
{
    QList<AutocompleteOption> options;
    ApiResult<QList<DentalActDefinition>> found;
    // A local, not a braced temporary: GCC 12 destroys one inside co_await twice.
    DentalActSearchParams params{text};
    try {
        found = co_await serviceLocator().get<SearchDentalActsUseCase>().call(std::move(params));
    } catch (...) {
        // A thrown error gives a failure without messages; a refusal below carries the back-end's
        // own, and an empty list still counts as found.
        co_return AutocompleteAnswer::failure();
    }
    // A refusal is not "no such act".
    if (!found.succeeded || !found.data)
        co_return AutocompleteAnswer::failure(found.messages);
    for (const DentalActDefinition &act : *found.data)
        options.append(AutocompleteOption{QVariant::fromValue(act),
                                          act.label + QStringLiteral(" - (") + act.categoryName + QLatin1Char(')')});
    co_return AutocompleteAnswer::found(options);
}
