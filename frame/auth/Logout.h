#pragma once

#include <QCoro/QCoroTask>

// Signs the user out: the stored token becomes the empty text, and every root
// holder that keeps patient, consultation or document data forgets it, so the
// next person at the machine sees none of it. Nothing is sent to the back-end.
QCoro::Task<> logout();
