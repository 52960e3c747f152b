#pragma once

#include "patients/antecedents/MedicalComponent.h"

#include <QFrame>

#include <memory>

class AntecedentTile;
class QToolButton;

// A card of one category on the management page: its name, an add button,
// one tile per antecedent. Every change goes through the record, so the
// menu card shows it too. Without a category it reads "Antécédents".
class AntecedentCategoryList : public QFrame
{
    Q_OBJECT

public:
    AntecedentCategoryList(std::shared_ptr<const MedicalComponentCategory> category, int patientId,
                           QWidget *parent = nullptr);

    QToolButton *addButton() const { return m_add; }
    QList<AntecedentTile *> tiles() const;
    void openCreation();

private:
    std::shared_ptr<const MedicalComponentCategory> m_category;
    int m_patientId = 0;
    QToolButton *m_add = nullptr;
};

// The shape of a category card while the page loads.
class AntecedentCategorySkeleton : public QFrame
{
    Q_OBJECT

public:
    explicit AntecedentCategorySkeleton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_phase = 0;
};

// The title row of a category card: the name in bold and the plus button.
QToolButton *antecedentAddButton(QWidget *parent, int glyphSize = 18);
