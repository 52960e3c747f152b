#pragma once

#include "consultations/history/ConsultationHistoryRecords.h"

#include <QFrame>

#include <functional>

class HistoryTile;

// One consultation of the history as a raised card: its header (a tap opens
// it) and the tiles of its documents, kind by kind. Its height follows from
// the consultation alone, so the list places rows before building them.
class ConsultationHistoryRow : public QFrame
{
    Q_OBJECT

public:
    ConsultationHistoryRow(const ConsultationHistoryItem &item, bool wide, std::function<void()> onOpen,
                           QWidget *parent = nullptr);

    static int heightOf(const ConsultationHistoryItem &item);
    static constexpr int labelHeight = 40;
    static constexpr int spacing = 10;

    int consultationId() const { return m_id; }
    HistoryTile *header() const { return m_header; }
    QList<HistoryTile *> documentTiles() const { return m_tiles; }

private:
    int m_id;
    HistoryTile *m_header = nullptr;
    QList<HistoryTile *> m_tiles;
};
