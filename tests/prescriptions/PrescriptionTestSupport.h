#pragma once

#include "consultations/ConsultationState.h"
#include "frame/state/RootStates.h"
#include "frame/ui/display/Toast.h"
#include "patients/record/PatientRecordState.h"
#include "standin/PatientStore.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace prescriptiontests {

// Types as a French keyboard would: accented letters arrive as their text.
using testing::typeFrench;
inline void typeText(QWidget *widget, const QString &text) { typeFrench(widget, text); }

using testing::toastText;

using testing::answerNextQuestion;

// A window holding one editor, as the side panel or a page holds it.
struct EditorWindow
{
    explicit EditorWindow(QSize size = {1100, 820})
    {
        window.resize(size);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(12, 12, 12, 12);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            QTest::qFail("the editor's window was never shown", __FILE__, __LINE__);
    }
    template<typename Editor>
    Editor *hold(Editor *editor)
    {
        // Adding the editor to the layout makes the window its parent, so it must be created with
        // new and is deleted with the window.
        window.layout()->addWidget(editor);
        // A child added to a window that is already visible stays hidden until it is shown.
        editor->show();
        return editor;
    }
    QWidget window;
};

// The patient whose address holds "&" and "<", open in the record, with a
// consultation of theirs on screen.
inline const standin::StoredPatient &patientWithOddAddress(StandinFixture &fixture)
{
    for (const standin::StoredPatient *p : fixture.server().practice().part<standin::PatientStore>().active())
        if (p->address.contains(QLatin1Char('&')))
            return *p;
    // Reached when no active address holds an ampersand. The list of active patients must not be
    // empty.
    return *fixture.server().practice().part<standin::PatientStore>().active().first();
}

// The pointer returned and the one in the state share one consultation, so a test sees what an
// editor changes through the state.
inline ConsultationPtr openConsultationOf(const standin::StoredPatient &stored, int consultationId = 0)
{
    auto &record = RootStates::get<PatientRecordState>();
    record.patientId = stored.id;
    record.patient.id = stored.id;
    record.patient.lastName = stored.lastName;
    record.patient.firstName = stored.firstName;
    record.patient.address = stored.address;
    // The record keeps the birthday as text, empty when there is none.
    record.patient.birthday = stored.birthday ? stored.birthday->toString(QStringLiteral("dd/MM/yyyy")) : QString();
    auto consultation = std::make_shared<Consultation>(Consultation::withDefaults());
    consultation->id = consultationId;
    consultation->patientId = stored.id;
    consultation->subject = QStringLiteral("Suivi diabète & HTA");
    consultation->examination = QStringLiteral("<p>Polyurie modérée</p><p>Pas d'hypoglycémie</p>");
    consultation->exam = QStringLiteral("<p>TA 13/8 <b>stable</b></p>");
    RootStates::get<ConsultationState>().setConsultation(consultation);
    return consultation;
}

} // namespace prescriptiontests
