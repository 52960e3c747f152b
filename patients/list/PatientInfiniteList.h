#pragma once

#include "patients/list/PatientListState.h"

#include <QWidget>

class EmptyState;
class InfiniteList;
class LoadErrorView;
class PatientListTile;
class QScrollArea;

// The narrow body of the patients page: tiles fetched 100 at a time as the
// user scrolls, until a page holds fewer than 100.
class PatientInfiniteList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int batchSize = 100;

    explicit PatientInfiniteList(QWidget *parent = nullptr);

    QList<PatientListTile *> tiles() const;
    bool isComplete() const;
    bool isFetching() const;
    bool hasFailed() const;
    int nextKey() const;
    QScrollArea *scrollArea() const;
    QWidget *endMessage() const;
    LoadErrorView *errorView() const;
    EmptyState *emptyState() const;

    // Pulling down: the list starts again from the first page.
    void restart();

private:
    PatientListState m_state;
    InfiniteList *m_list = nullptr;
};
