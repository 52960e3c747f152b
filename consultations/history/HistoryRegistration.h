#pragma once

class QWidget;

// The history tab's list of past consultations, its search, and the printing
// of their documents.
void registerConsultationHistory();

// The record's history panel: it follows the record's patient and makes a new
// history (one that loads again) when the patient or the record's reload
// counter changes.
QWidget *makeRecordConsultationHistory();
