/*
 * Builds the antecedents panel and keeps its category cards in step with the shared
 * PatientRecordState. The page holds no categories of its own: load() reads them from the server
 * and puts them into the record, and refresh() draws cards from what the record holds. The
 * record's changed signal leads back to refresh(), so an edit made elsewhere shows up here too.
 * The RemoteView's state decides whether cards may be drawn at all, and the patient id ties the
 * page to one record.
 */
#include "patients/antecedents/ManageAntecedentsPage.h"

#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "patients/antecedents/AntecedentCategoryList.h"
#include "patients/antecedents/GetPatientMedicalComponentsUseCase.h"
#include "patients/lifestyle/LifestyleCard.h"
#include "patients/record/PatientRecordFrame.h"
#include "patients/record/PatientRecordState.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// Shared by the RemoteView and errorText(), so that both word the failure alike.
const QString loadFailure = QStringLiteral("Impossible de récupérer les antécédents");

} // namespace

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
    // Until the categories are read, their cards' skeleton; when they could
    // not be, the reason and "Réessayer" in their place. The way of life
    // below comes with the record and is never held up by them.
    auto *categoriesHost = new QWidget;
    auto *hostLayout = new QVBoxLayout(categoriesHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_categories = new QWidget(categoriesHost);
    m_categoriesLayout = new QVBoxLayout(m_categories);
    m_categoriesLayout->setContentsMargins(0, 0, 0, 0);
    m_categoriesLayout->setSpacing(14);
    hostLayout->addWidget(m_categories);
    m_remote = new RemoteView(categoriesHost,
                              {QStringLiteral("Chargement des antécédents…"), loadFailure},
                              body);
    m_remote->setObjectName(QStringLiteral("manageAntecedentsRemote"));
    m_remote->errorView()->setObjectName(QStringLiteral("antecedentsLoadError"));
    auto *skeleton = new QWidget;
    auto *skeletonLayout = new QVBoxLayout(skeleton);
    skeletonLayout->setContentsMargins(0, 0, 0, 0);
    skeletonLayout->setSpacing(14);
    for (int i = 0; i < 3; ++i)
        skeletonLayout->addWidget(new AntecedentCategorySkeleton(skeleton));
    m_remote->setPendingView(skeleton);
    // A retry during a running load is ignored, so two replies never compete for the same cards.
    connect(m_remote, &RemoteView::retryRequested, this, [this] {
        if (!m_loading)
            (void)load();
    });
    column->addWidget(m_remote);
    m_lifestyle = new LifestyleCard(body);
    column->addWidget(m_lifestyle);
    column->addStretch(1);

    m_save = new LoadingButton(QStringLiteral("Enregistrer"), [this] { return saveLifestyle(); });
    m_save->setObjectName(QStringLiteral("saveAntecedentsPageButton"));
    // Depends on the lifestyle card, which therefore has to be made before the button.
    m_save->setVisible(!m_lifestyle->isReadOnly());
    auto *frame = new PatientRecordFrame({{QStringLiteral("Patient"), QStringLiteral("Antécédents")},
                                          body,
                                          {m_save},
                                          {},
                                          [] { (void)RootStates::get<PatientRecordState>().showHistory(); }},
                                         this);
    outer->addWidget(frame);

    // With the page as context object, the connection ends when the page is destroyed.
    connect(&RootStates::get<PatientRecordState>(), &StateHolder::changed, this, &ManageAntecedentsPage::refresh);
    refresh();
    // Runs at once up to its first suspension, so the widgets it touches must all exist by now.
    // Dropping the returned task does not cancel the load.
    load();
}

QList<AntecedentCategoryList *> ManageAntecedentsPage::categoryLists() const
{
    // Cards are made as direct children of m_categories, so a deeper search is not needed. The
    // pointers last only until the next refresh(), which deletes the cards.
    return m_categories->findChildren<AntecedentCategoryList *>(QString(), Qt::FindDirectChildrenOnly);
}

ManageAntecedentsPage::Showing ManageAntecedentsPage::showing() const
{
    switch (m_remote->state()) {
    case RemoteState::loading:
        return Showing::Loading;
    case RemoteState::failed:
        return Showing::Failed;
    case RemoteState::loaded:
        break;
    }
    return Showing::Categories;
}

QString ManageAntecedentsPage::errorText() const
{
    if (m_remote->state() != RemoteState::failed)
        return QString();
    const QString reason = m_remote->errorView()->message().trimmed();
    // With the reason "Délai dépassé" this gives the general sentence, a no-break space, a colon
    // and then "Délai dépassé"; a blank reason leaves the sentence alone.
    return reason.isEmpty() ? loadFailure : loadFailure + QStringLiteral("\u00a0: ") + reason;
}

// Reads the categories and stores them in the record. Both the page and the record state may be
// gone when the reply comes, hence the two QPointers, and the record may have been opened anew,
// hence the generation noted before the wait.
QCoro::Task<> ManageAntecedentsPage::load()
{
    QPointer<ManageAntecedentsPage> self(this);
    QPointer<PatientRecordState> holder(&RootStates::get<PatientRecordState>());
    const quint64 generation = holder->openingGeneration();
    m_loading = true;
    m_remote->showLoading();
    // The view is no longer loaded at this point, so this only clears the old cards.
    refresh();
    ApiResult<MedicalComponentCategories> result;
    QString failure;
    try {
        // For patient 12 the request path ends in "/12/medical-components/-1".
        GetPatientMedicalComponentsParams params{m_patientId, -1};
        result = co_await serviceLocator().get<GetPatientMedicalComponentsUseCase>().call(params);
        if (!result.succeeded)
            failure = result.messages.join(QLatin1Char('\n'));
    } catch (...) {
        // The leading :: is needed: the member errorText() would hide the free function.
        failure = ::errorText(std::current_exception());
        result.succeeded = false;
    }
    // Nothing below may touch a member if the page was deleted during the wait.
    if (!self)
        co_return;
    m_loading = false;
    if (!result.succeeded) {
        // The record keeps what it had: a failed load is no empty history.
        m_remote->showFailed(failure);
        refresh();
        co_return;
    }
    // Has to precede the change to the record: refresh() draws no card until the view counts as
    // loaded. A successful reply without data replaces the categories with an empty list.
    m_remote->showLoaded();
    // Only into the record it was asked for.
    if (holder && holder->openingGeneration() == generation && holder->patientId == m_patientId)
        holder->replaceAntecedentCategories(result.data.value_or(MedicalComponentCategories{}));
    else
        refresh();
}

// Rebuilds the cards from scratch. They are drawn only when the view is loaded and the record
// still belongs to this page's patient; otherwise the list stays empty.
void ManageAntecedentsPage::refresh()
{
    while (QLayoutItem *item = m_categoriesLayout->takeAt(0)) {
        // A layout item does not own its widget, so each is deleted separately.
        delete item->widget();
        delete item;
    }
    if (!m_remote->isLoaded())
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
