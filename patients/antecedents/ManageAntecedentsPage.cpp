#include "patients/antecedents/ManageAntecedentsPage.h"

#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/LoadingButton.h"
#include "patients/antecedents/AntecedentCategoryList.h"
#include "patients/antecedents/GetPatientMedicalComponentsUseCase.h"
#include "patients/lifestyle/LifestyleCard.h"
#include "patients/record/PatientRecordFrame.h"
#include "patients/record/PatientRecordState.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

ManageAntecedentsPage::ManageAntecedentsPage(int patientId, QWidget *parent) : QWidget(parent), m_patientId(patientId)
{
    setObjectName(QStringLiteral("manageAntecedentsPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("manageAntecedentsBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(4, 8, 8, 16);
    column->setSpacing(14);
    m_categories = new QWidget(body);
    m_categoriesLayout = new QVBoxLayout(m_categories);
    m_categoriesLayout->setContentsMargins(0, 0, 0, 0);
    m_categoriesLayout->setSpacing(14);
    column->addWidget(m_categories);
    m_error = new QLabel(body);
    m_error->setObjectName(QStringLiteral("antecedentsLoadError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #B71C1C; background: #FDECEA; border: 1px solid #F5C6CB;"
                                          " border-radius: 8px; padding: 10px 12px; font-size: 13px;"));
    m_error->hide();
    column->addWidget(m_error);
    m_lifestyle = new LifestyleCard(body);
    column->addWidget(m_lifestyle);
    column->addStretch(1);

    m_save = new LoadingButton(QStringLiteral("Enregistrer"), [this] { return saveLifestyle(); });
    m_save->setObjectName(QStringLiteral("saveAntecedentsPageButton"));
    m_save->setVisible(!m_lifestyle->isReadOnly());
    auto *frame = new PatientRecordFrame({{QStringLiteral("Patient"), QStringLiteral("Antécédents")},
                                          body,
                                          {m_save},
                                          {},
                                          [] { (void)RootStates::get<PatientRecordState>().showHistory(); }},
                                         this);
    outer->addWidget(frame);

    connect(&RootStates::get<PatientRecordState>(), &StateHolder::changed, this, &ManageAntecedentsPage::refresh);
    refresh();
    load();
}

QList<AntecedentCategoryList *> ManageAntecedentsPage::categoryLists() const
{
    return m_categories->findChildren<AntecedentCategoryList *>(QString(), Qt::FindDirectChildrenOnly);
}

QString ManageAntecedentsPage::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

QCoro::Task<> ManageAntecedentsPage::load()
{
    QPointer<ManageAntecedentsPage> self(this);
    QPointer<PatientRecordState> holder(&RootStates::get<PatientRecordState>());
    const quint64 generation = holder->openingGeneration();
    ApiResult<MedicalComponentCategories> result;
    QString failure;
    try {
        GetPatientMedicalComponentsParams params{m_patientId, -1};
        result = co_await serviceLocator().get<GetPatientMedicalComponentsUseCase>().call(params);
        if (!result.succeeded)
            failure = result.messages.join(QLatin1Char('\n'));
    } catch (...) {
        failure = ::errorText(std::current_exception());
        result.succeeded = false;
    }
    if (!self)
        co_return;
    if (!result.succeeded) {
        // The record keeps what it had: a failed load is no empty history.
        m_showing = Showing::Failed;
        const QString title = QStringLiteral("Impossible de récupérer les antécédents");
        m_error->setText(failure.trimmed().isEmpty() ? title : title + QStringLiteral(" : ") + failure);
        refresh();
        co_return;
    }
    m_showing = Showing::Categories;
    // Only into the record it was asked for.
    if (holder && holder->openingGeneration() == generation && holder->patientId == m_patientId)
        holder->replaceAntecedentCategories(result.data.value_or(MedicalComponentCategories{}));
    else
        refresh();
}

void ManageAntecedentsPage::refresh()
{
    while (QLayoutItem *item = m_categoriesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_error->setVisible(m_showing == Showing::Failed);
    m_categories->setVisible(m_showing != Showing::Failed);
    if (m_showing == Showing::Loading) {
        for (int i = 0; i < 3; ++i)
            m_categoriesLayout->addWidget(new AntecedentCategorySkeleton(m_categories));
        return;
    }
    if (m_showing == Showing::Failed)
        return;
    const PatientRecordState &state = RootStates::get<PatientRecordState>();
    if (state.patientId != m_patientId)
        return;
    for (const auto &category : state.antecedentCategories)
        m_categoriesLayout->addWidget(new AntecedentCategoryList(category, m_patientId, m_categories));
    m_categories->setVisible(!state.antecedentCategories.isEmpty());
}

QCoro::Task<> ManageAntecedentsPage::saveLifestyle()
{
    QPointer<ManageAntecedentsPage> self(this);
    try {
        co_await m_lifestyle->save(this);
    } catch (...) {
    }
}
