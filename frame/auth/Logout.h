#pragma once

#include <QCoro/QCoroTask>

// Signs the user out: the stored token is deleted from the credential store
// and dropped from memory, and every root holder that keeps patient,
// consultation or document data forgets it, so the next person at the machine
// sees none of it. Nothing is sent to the back-end.
// False when the credential store could not delete its entry: the user is
// signed out for this run all the same, and must be told.
QCoro::Task<bool> logout();
