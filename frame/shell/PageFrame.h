#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class TopBar;
class QVBoxLayout;

// The frame of every page of the shell: the top bar above the page's content,
// an optional floating action in the bottom-right corner, an optional drawer
// that slides in from the left, and the page's bottom sheet (openFullPage).
class PageFrame : public QWidget
{
    Q_OBJECT

public:
    PageFrame(const QString &title, QWidget *body, QWidget *parent = nullptr);

    TopBar *topBar() const { return m_topBar; }
    QWidget *body() const { return m_body; }
    QString title() const { return m_title; }

    void setFloatingAction(QWidget *action);
    // Below 600 px the top bar shows a menu button that opens it.
    void setDrawer(QWidget *drawer);
    void openDrawer();
    void closeDrawer();
    bool isDrawerOpen() const;

    // The page's bottom sheet: spans the width and rises from the bottom over
    // the page's body, as tall as its content or its minimum height, within
    // the space under the top bar. A new sheet replaces the one shown.
    // A sheet over the body from the bottom, as tall as it asks; `fullPage`
    // gives it every pixel under the top bar.
    void showBottomSheet(QWidget *sheet, bool fullPage = false);
    void closeBottomSheet();
    QWidget *bottomSheet() const { return m_sheet; }
    // Places the sheet again, after its minimum height changed (dragged).
    void placeBottomSheet();

    // The frame enclosing a widget, or nullptr.
    static PageFrame *of(QWidget *widget);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void updateLayout();

    QString m_title;
    TopBar *m_topBar = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_floating;
    QPointer<QWidget> m_drawer;
    QWidget *m_drawerBarrier = nullptr;

    QPointer<QWidget> m_sheet;
    bool m_sheetFullPage = false;
};
