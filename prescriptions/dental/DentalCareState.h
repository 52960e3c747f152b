#pragma once

#include "consultations/ConsultationRepositories.h"
#include "frame/net/ApiResult.h"
#include "frame/state/StateHolder.h"
#include "frame/ui/controls/AutocompleteOption.h"
#include "consultations/documents/DentalActDefinition.h"
#include "consultations/documents/DentalCare.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

struct DentalActSearchParams
{
    QString text;
};

// The catalogue's acts whose label holds the text.
class SearchDentalActsUseCase
{
public:
    explicit SearchDentalActsUseCase(DentalCareRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<QList<DentalActDefinition>>> call(DentalActSearchParams params)
    {
        return m_repository.searchDentalActs(std::move(params.text));
    }

private:
    DentalCareRepository &m_repository;
};

// The dental care entry being edited in the dialog. It is the dialog's own
// copy: the caller's entry changes only when "Enregistrer" hands this one
// back, so cancelling leaves it as it was, teeth included.
class DentalCareState : public StateHolder
{
    Q_OBJECT

public:
    DentalCareState();

    DentalCare current;

    // Loading for 300 ms, then notifies; a later opening wins over an earlier one.
    QCoro::Task<> load(std::optional<DentalCare> entry);
    void setTitle(const QString &title);
    void setNote(const QString &note);
    // The act's label is kept so that a reopened entry shows it (it is not
    // written to the back-end).
    void selectAct(const DentalActDefinition &act);
    void setTeeth(const QList<int> &selection);
    ApiResult<bool> validate() const;

    void clearForLogout() override;

private:
    quint64 m_loads = 0;
};

QString selectedTeethSummary(const DentalCare &entry);

// The act field's suggestions: "<label> - (<category>)", each carrying its
// act; none when the search fails or finds nothing.
QCoro::Task<AutocompleteAnswer> dentalActSuggestions(QString text);
