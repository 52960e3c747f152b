#pragma once

#include <QString>

#include <functional>

class QWidget;

// A panel of the record's main area, held by PatientRecordState as a
// description: its kind, an identity, and (for a view of another feature) the
// function that makes the view. The page makes the view once per identity and
// keeps it alive while the panel is held, so what is typed in it survives
// relayouts; a new identity gives a new view.
struct RecordPanel
{
    QString kind;     // "history", "consultation", "administrative", "vaccination", "billing", …
    quint64 serial = 0; // 0: the empty view
    std::function<QWidget *()> build;

    bool isEmpty() const { return serial == 0; }
    bool operator==(const RecordPanel &other) const { return serial == other.serial; }

    // A new panel of that kind; `build` may stay empty for the record's own kinds.
    static RecordPanel make(const QString &kind, std::function<QWidget *()> build = {});
};

// The kinds of panel; RecordPanelRegistry makes their views.
namespace recordPanels {

inline const QString history = QStringLiteral("history");
inline const QString consultation = QStringLiteral("consultation");
inline const QString consultationHistory = QStringLiteral("consultationHistory");
inline const QString administrative = QStringLiteral("administrative");
inline const QString vaccination = QStringLiteral("vaccination");
inline const QString billing = QStringLiteral("billing");

} // namespace recordPanels
