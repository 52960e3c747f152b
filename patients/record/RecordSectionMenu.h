/*
 * Declares the record's section column: a widget that keeps pointers to five entry tiles and three
 * richer sections, and takes a callback that receives a RecordPanel. Outside code reaches the
 * three sections through accessors and a single tile by its title.
 */
#pragma once

#include "frame/core/Enums.h"
#include "patients/record/RecordPanel.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class RecordSectionTile;
class AntecedentsMenuCard;
class CurrentTreatmentsSection;
class TrackingValuesSection;

// The record's column below the header: the sections of the record, the
// selected one highlighted. It follows PatientRecordState and updates in place.
class RecordSectionMenu : public QWidget
{
    Q_OBJECT

public:
    using OnSelect = std::function<void(RecordPanel)>;

    explicit RecordSectionMenu(OnSelect onSelect, QWidget *parent = nullptr);

    RecordSectionTile *tile(const QString &title) const;
    AntecedentsMenuCard *antecedents() const { return m_antecedents; }
    CurrentTreatmentsSection *treatments() const { return m_treatments; }
    TrackingValuesSection *trackingValues() const { return m_tracking; }

private:
    void refresh();
    QCoro::Task<> choose(MenuSectionEnum section, RecordPanel panel);

    // Kept as a member, so whatever the callable captures has to stay valid while the menu can
    // still call it.
    OnSelect m_onSelect;
    // These raw pointers start null and free nothing themselves when the menu is destroyed.
    RecordSectionTile *m_administrative = nullptr;
    RecordSectionTile *m_consultation = nullptr;
    RecordSectionTile *m_history = nullptr;
    RecordSectionTile *m_vaccination = nullptr;
    RecordSectionTile *m_billing = nullptr;
    AntecedentsMenuCard *m_antecedents = nullptr;
    CurrentTreatmentsSection *m_treatments = nullptr;
    TrackingValuesSection *m_tracking = nullptr;
};
