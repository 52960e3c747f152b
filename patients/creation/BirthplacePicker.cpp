#include "patients/creation/BirthplacePicker.h"

#include "frame/ui/controls/SuggestionList.h"

#include "frame/services/ServiceLocator.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "frame/ui/controls/FieldBox.h"
#include "patients/PatientUseCases.h"

#include <QLabel>
#include <QVBoxLayout>

BirthplacePicker::BirthplacePicker(const Country &current, std::function<void(const Country &)> onPicked,
                                   QWidget *parent)
    : QWidget(parent)
    , m_onPicked(std::move(onPicked))
    , m_shownId(current.id)
    , m_shownName(current.name)
{
    setObjectName(QStringLiteral("birthplacePicker"));
    AutocompleteFieldParams params;
    params.label = QStringLiteral("Lieu de naissance");
    params.initialText = current.name;
    params.search = [](QString text) { return suggestions(std::move(text)); };
    // A message shown follows the text: emptied or picked, it goes.
    params.onTextChanged = [this](const AutocompleteOption &) {
        if (!m_message->isHidden())
            validate();
    };
    params.onSelected = [this](const AutocompleteOption &option) {
        if (!option.hasValue())
            return;
        const Country country = option.value.value<Country>();
        m_shownId = country.id;
        m_shownName = country.name;
        showMessage({});
        if (m_onPicked)
            m_onPicked(country);
    };
    m_field = new AutocompleteField(params, this);
    m_field->setObjectName(QStringLiteral("birthplaceField"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("validationMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #D32F2F; font-size: 12px;"));
    m_message->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_field);
    layout->addWidget(m_message);
}

void BirthplacePicker::setCountry(const Country &country)
{
    if (country.id == m_shownId)
        return;
    resetTo(country);
}

void BirthplacePicker::resetTo(const Country &country)
{
    m_shownId = country.id;
    m_shownName = country.name;
    m_field->setText(country.name);
    showMessage({});
}

bool BirthplacePicker::validate()
{
    // The patient is sent with the country last picked or given: a text that
    // is not its name, an emptied one included, would save a birthplace the
    // user no longer sees. The back-end knows no patient without one.
    const QString text = m_field->text();
    if (text == m_shownName) {
        showMessage({});
        return true;
    }
    showMessage(text.trimmed().isEmpty() ? emptiedMessage : unpickedMessage);
    return false;
}

void BirthplacePicker::showMessage(const QString &message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    if (auto *box = m_field->findChild<FieldBox *>())
        box->setErrorLook(!message.isEmpty());
}

QCoro::Task<AutocompleteAnswer> BirthplacePicker::suggestions(QString text)
{
    QList<AutocompleteOption> options;
    try {
        // The parameters in a local: a braced temporary inside co_await is destroyed twice by GCC 12.
        SearchCountriesParams params{std::move(text)};
        const ApiResult<QList<Country>> result = co_await serviceLocator().get<SearchCountriesUseCase>().call(params);
        // A refusal is not "no such country": the list says the search failed.
        if (!result.succeeded || !result.data)
            co_return AutocompleteAnswer::failure(result.messages);
        for (const Country &country : *result.data)
            options.append({QVariant::fromValue(country), country.name});
    } catch (...) {
        co_return AutocompleteAnswer::failure();
    }
    co_return AutocompleteAnswer::found(options);
}
