#pragma once

#include "host/screenshots/Scenes.h"

#include <QSize>

#include <memory>

struct Consultation;

// A seeded consultation (the first is the diabetes follow-up): its patient's
// record opened by the doctor at this size, and the consultation as the
// back-end reads it back (nullptr when it cannot be read). The caller opens
// it the way its scene needs.
std::shared_ptr<Consultation> openSeededConsultationRecord(SceneContext &c, QSize size, int which = 0);
