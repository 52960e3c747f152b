#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class AntecedentCategoryList;
class LifestyleCard;
class LoadingButton;
class QVBoxLayout;
class RemoteView;

// The record's panel of antecedents and way of life: one card per category,
// then the lifestyle card, in the record's frame with "Enregistrer" (which
// saves the lifestyle; antecedents are saved one by one by their dialogs).
// It loads the categories itself when it is made.
class ManageAntecedentsPage : public QWidget
{
    Q_OBJECT

public:
    enum class Showing { Loading, Categories, Failed };

    explicit ManageAntecedentsPage(int patientId, QWidget *parent = nullptr);

    Showing showing() const;
    QList<AntecedentCategoryList *> categoryLists() const;
    // Why the categories could not be read, as the page says it; empty
    // unless it says so.
    QString errorText() const;
    RemoteView *remoteView() const { return m_remote; }
    LifestyleCard *lifestyleCard() const { return m_lifestyle; }
    LoadingButton *saveButton() const { return m_save; }

    static inline const QString panelKind = QStringLiteral("manageAntecedents");

private:
    QCoro::Task<> load();
    QCoro::Task<> saveLifestyle();
    void refresh();

    int m_patientId = 0;
    bool m_loading = false;
    RemoteView *m_remote = nullptr;
    QWidget *m_categories = nullptr;
    QVBoxLayout *m_categoriesLayout = nullptr;
    LifestyleCard *m_lifestyle = nullptr;
    LoadingButton *m_save = nullptr;
};
