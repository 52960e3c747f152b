#pragma once

#include "frame/shell/QuickSearchRegistry.h"

// The patients' answer to the top bar's quick search: one line per patient
// found (its name, its birth date beneath), opening its record; when none is
// found, the one line "Créer un nouveau patient", opening the creation with
// the typed text. A failed search answers its failure, and no line.
QCoro::Task<QuickSearchAnswer> searchPatientsForQuickSearch(QString text);
