#pragma once

#include "frame/state/StateHolder.h"
#include "patients/PatientLite.h"

#include <QList>

// The state of one quick-search query: created per query, discarded with its
// suggestions; nothing listens to it.
class PatientSearchResults : public StateHolder
{
    Q_OBJECT

public:
    using StateHolder::StateHolder;

    QList<PatientLite> results;
};
