#pragma once

#include "frame/shell/QuickSearchRegistry.h"

// The patients' answer to the top bar's quick search: one line per patient
// found (its name, its birth date beneath), opening its record; when none is
// found, or the search fails, the one line "Créer un nouveau patient", opening
// the creation with the typed text.
QCoro::Task<QList<QuickSearchHit>> searchPatientsForQuickSearch(QString text);
