#pragma once

class QWidget;

// Sections whose screens belong to later work. Each builder is the one
// place to change when its screen lands.
QWidget *appointmentTypesSection();
QWidget *documentTemplatesSection();
