#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class LoadingButton;
class PatientIdentityForm;
class QScrollArea;

// "/patients/creer": the identity form of a new patient, named from the text
// handed along (the quick search's), and the button that creates it.
class PatientCreationPage : public QWidget
{
    Q_OBJECT

public:
    explicit PatientCreationPage(const QString &initialText = {}, QWidget *parent = nullptr);

    PatientIdentityForm *form() const { return m_form; }
    LoadingButton *createButton() const { return m_create; }
    QWidget *loadingLayer() const { return m_layer; }

    QCoro::Task<> create();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateLayer();

    PatientIdentityForm *m_form = nullptr;
    LoadingButton *m_create = nullptr;
    QWidget *m_layer = nullptr;
};
