/*
 * Offers a text field that searches vaccines and reports each choice through the onChosen
 * callback. A search stores its hits in m_found by id and hands the field only id and name; a
 * selection turns the id back into the full vaccine. m_hasChoice and m_chosenName remember what
 * was last chosen, so that later typing can be told apart from the chosen name.
 */
#include "patients/vaccination/VaccinePicker.h"

#include "frame/services/ServiceLocator.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "patients/vaccination/VaccinationUseCases.h"

#include <QPointer>
#include <QVBoxLayout>

VaccinePicker::VaccinePicker(const Vaccine &selected, std::function<void(const Vaccine &)> onChosen, QWidget *parent)
    : QWidget(parent), m_onChosen(std::move(onChosen))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AutocompleteFieldParams params;
    params.label = QStringLiteral("Vaccin");
    params.initialText = selected.commercialName;
    params.search = [this](QString text) { return search(std::move(text)); };
    params.onSelected = [this](const AutocompleteOption &option) {
        if (!option.hasValue())
            return;
        const Vaccine vaccine = m_found.value(option.value.toInt());
        m_chosenName = vaccine.commercialName;
        m_hasChoice = true;
        if (m_onChosen)
            m_onChosen(vaccine);
    };
    params.onTextChanged = [this](const AutocompleteOption &typed) {
        // After choosing "ABC", a change that still reads "ABC" passes, while "ABCD" reports one
        // blank vaccine; further typing reports nothing, as m_hasChoice is then false.
        if (m_hasChoice && typed.label != m_chosenName) {
            m_hasChoice = false;
            m_chosenName.clear();
            if (m_onChosen)
                m_onChosen(Vaccine());
        }
    };
    m_field = new AutocompleteField(params, this);
    layout->addWidget(m_field);
    m_hasChoice = selected.id != 0;
    m_chosenName = selected.commercialName;
}

void VaccinePicker::setSelected(const Vaccine &vaccine)
{
    // Set before the text, so that a change reported by setText() finds the matching name and does
    // not drop the choice.
    m_hasChoice = vaccine.id != 0;
    m_chosenName = vaccine.commercialName;
    m_field->setText(vaccine.commercialName);
}

QCoro::Task<AutocompleteAnswer> VaccinePicker::search(QString text)
{
    // The widget can be destroyed while the call is awaited; m_found may be touched only once this
    // pointer has been checked.
    QPointer<VaccinePicker> self(this);
    // Not a temporary inside the co_await: GCC 12 would destroy it twice.
    SearchVaccinesParams params{text};
    const ApiResult<QList<Vaccine>> result = co_await serviceLocator().get<SearchVaccinesUseCase>().call(std::move(params));
    QList<AutocompleteOption> options;
    if (!result.succeeded || !result.data)
        co_return AutocompleteAnswer::failure(result.messages);
    if (!self)
        co_return AutocompleteAnswer::found(options);
    const QString wanted = text.toLower();
    for (const Vaccine &vaccine : *result.data) {
        if (!vaccine.commercialName.toLower().contains(wanted))
            continue;
        // Hits of earlier searches are kept, so an option from an older answer still resolves.
        m_found.insert(vaccine.id, vaccine);
        options.append({vaccine.id, vaccine.commercialName});
    }
    co_return AutocompleteAnswer::found(options);
}
