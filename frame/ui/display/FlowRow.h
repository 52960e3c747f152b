#pragma once

#include <QLayout>
#include <QList>

// A row that wraps: its items stand side by side while their preferred
// widths fit, and the ones that do not go on the next line, as words do.
// On each line the room left goes to the items that expand sideways; an item
// alone on a line narrower than its preferred width is given the line, down
// to its minimum. A bar of controls thus stays whole in a narrow window.
class FlowRow : public QLayout
{
public:
    explicit FlowRow(QWidget *parent = nullptr, int spacing = 6, int lineSpacing = 6);
    ~FlowRow() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    // How many lines the items took when last placed.
    int lineCount() const { return m_lines; }

private:
    // Lays the items out in `rect` (only measures when `place` is false) and
    // answers the height used.
    int arrange(const QRect &rect, bool place) const;

    QList<QLayoutItem *> m_items;
    int m_lineSpacing;
    mutable int m_lines = 0;
};
