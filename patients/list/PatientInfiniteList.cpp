/*
 * Fills a generic infinite list with patient tiles. The list calls the fetch function with a page
 * key; the function asks the patient state for that page, turns each item into a tile and hands
 * back either rows with a count or a failure with its text. The remaining methods pass on what the
 * inner list reports, so scrolling and progress live there and not here.
 */
#include "patients/list/PatientInfiniteList.h"

#include "frame/text/MessageCatalogue.h"
#include "frame/ui/display/InfiniteList.h"
#include "patients/list/PatientListTile.h"

#include <QVBoxLayout>

PatientInfiniteList::PatientInfiniteList(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("patientInfiniteList"));
    InfiniteListTexts texts;
    texts.emptyMessage = MessageCatalogue::noPatientYet();
    texts.emptyRoute = QStringLiteral("/patients/creer");
    texts.endText = QStringLiteral("Tous les patients ont été chargés");
    texts.errorTitle = QStringLiteral("Impossible de charger les patients");
    texts.errorFallback = QStringLiteral("Le serveur n'a pas pu donner la liste des patients.");
    texts.loading = QStringLiteral("Chargement des patients…");
    PatientListState *state = &m_state;
    m_list = new InfiniteList(
        batchSize,
        [state](int key) -> QCoro::Task<InfiniteListPage> {
            // Uses `fetchPage` and not `loadPage`: the answer is not stored in the state, so its
            // held pages, current page and page size of 10 play no part in this list.
            const PagedApiResult<PatientListItem> page = co_await state->fetchPage(key, batchSize);
            InfiniteListPage result;
            if (!page.succeeded) {
                result.failed = true;
                // `value(0)` gives an empty text when the answer holds no message, where indexing
                // would need one to be there.
                result.error = page.messages.value(0);
                co_return result;
            }
            for (const PatientListItem &item : page.data)
                result.rows.append(new PatientListTile(PatientRow::fromItem(item)));
            result.itemCount = int(page.data.size());
            co_return result;
        },
        texts, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
}

QList<PatientListTile *> PatientInfiniteList::tiles() const
{
    // Rows of another type are skipped, so the result may be shorter than the list's own rows.
    QList<PatientListTile *> found;
    for (QWidget *row : m_list->rows())
        if (auto *tile = qobject_cast<PatientListTile *>(row))
            found.append(tile);
    return found;
}

bool PatientInfiniteList::isComplete() const
{
    return m_list->isComplete();
}

bool PatientInfiniteList::isFetching() const
{
    return m_list->isFetching();
}

bool PatientInfiniteList::hasFailed() const
{
    return m_list->hasFailed();
}

int PatientInfiniteList::nextKey() const
{
    return m_list->nextKey();
}

QScrollArea *PatientInfiniteList::scrollArea() const
{
    return m_list->scrollArea();
}

QWidget *PatientInfiniteList::endMessage() const
{
    return m_list->endMessage();
}

LoadErrorView *PatientInfiniteList::errorView() const
{
    return m_list->errorView();
}

EmptyState *PatientInfiniteList::emptyState() const
{
    return m_list->emptyState();
}

void PatientInfiniteList::restart()
{
    m_list->restart();
}
