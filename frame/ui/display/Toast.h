#pragma once

#include "frame/core/Enums.h"

#include <QString>

class QWidget;

// The one way to report an outcome: a coloured card at the bottom of the
// window of `context`, raised above that window's buttons so that it never
// takes the click meant for one, title shown, message behind an expander,
// closable, gone after 5 seconds. One toast at a time; each keeps its own timer.
void showToast(QWidget *context, NotificationVelmorType kind, const QString &title, const QString &message);

// The toast on screen, or nullptr (tests read it).
QWidget *currentToast();
