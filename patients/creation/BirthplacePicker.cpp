#include "patients/creation/BirthplacePicker.h"

#include "frame/ui/controls/SuggestionList.h"

#include "frame/services/ServiceLocator.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "patients/PatientUseCases.h"

#include <QVBoxLayout>

BirthplacePicker::BirthplacePicker(const Country &current, std::function<void(const Country &)> onPicked,
                                   QWidget *parent)
    : QWidget(parent)
    , m_onPicked(std::move(onPicked))
    , m_shownId(current.id)
{
    setObjectName(QStringLiteral("birthplacePicker"));
    AutocompleteFieldParams params;
    params.label = QStringLiteral("Lieu de naissance");
    params.initialText = current.name;
    params.search = [](QString text) { return suggestions(std::move(text)); };
    params.onSelected = [this](const AutocompleteOption &option) {
        if (!option.hasValue())
            return;
        const Country country = option.value.value<Country>();
        m_shownId = country.id;
        if (m_onPicked)
            m_onPicked(country);
    };
    m_field = new AutocompleteField(params, this);
    m_field->setObjectName(QStringLiteral("birthplaceField"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
}

void BirthplacePicker::setCountry(const Country &country)
{
    if (country.id == m_shownId)
        return;
    m_shownId = country.id;
    m_field->setText(country.name);
}

QCoro::Task<QList<AutocompleteOption>> BirthplacePicker::suggestions(QString text)
{
    QList<AutocompleteOption> options;
    try {
        // The parameters in a local: a braced temporary inside co_await is destroyed twice by GCC 12.
        SearchCountriesParams params{std::move(text)};
        const ApiResult<QList<Country>> result = co_await serviceLocator().get<SearchCountriesUseCase>().call(params);
        if (result.succeeded && result.data) {
            for (const Country &country : *result.data)
                options.append({QVariant::fromValue(country), country.name});
        }
    } catch (...) {
        // The picker stays quiet: no suggestion is the whole answer to a failure.
        options.clear();
    }
    co_return options;
}
