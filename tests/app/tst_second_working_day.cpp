// A doctor's afternoon through the composed application, against the stand-in,
// when the day does not go as planned: a consultation interrupted by another
// patient's record and resumed, a save that times out and is pressed again,
// the window closed with typing in it. Driven with the keyboard and the mouse.
#include "app/Composition.h"
#include "consultations/page/ConsultationForm.h"
#include "consultations/page/ConsultationPage.h"
#include "frame/net/ApiSettings.h"
#include "frame/routing/Router.h"
#include "frame/shell/PageFrame.h"
#include "frame/shell/PatientQuickSearch.h"
#include "frame/shell/ScaffoldWithNestedNavigation.h"
#include "frame/shell/TopBar.h"
#include "frame/state/RootStates.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/LoadingButton.h"
#include "patients/record/PatientHistoryTab.h"
#include "patients/record/PatientRecordPage.h"
#include "patients/record/PatientRecordState.h"
#include "standin/ConsultationStore.h"
#include "standin/PatientStore.h"
#include "tests/support/AppWindow.h"
#include "tests/support/StandinFixture.h"
#include "tests/support/TestHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace standin;

namespace {

const QString createPath = QStringLiteral("/api/v1/consultations/create");

// The question about unsaved typing on screen, or nullptr.
QDialog *question()
{
    auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    return modal && modal->objectName() == QStringLiteral("unsavedTypingQuestion") && modal->isVisible() ? modal
                                                                                                         : nullptr;
}

void answer(QDialog *asked, const char *button)
{
    QTest::mouseClick(asked->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
}

} // namespace

class TestSecondWorkingDay : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StandinFixture> fixture;
    std::unique_ptr<testing::AppWindow> app;

    PatientRecordState &record() { return RootStates::get<PatientRecordState>(); }
    ConsultationStore &consultations() { return fixture->server().practice().part<ConsultationStore>(); }
    const StoredPatient &patient(int index) { return fixture->server().practice().part<PatientStore>().patients[index]; }
    QString recordOf(int index) { return QStringLiteral("/patient/%1/details").arg(patient(index).id); }
    QWidget *currentPanel()
    {
        auto *page = app->root->findChild<PatientRecordPage *>();
        return page ? page->panelHost()->currentView() : nullptr;
    }

    PatientQuickSearch *quickSearch()
    {
        QWidget *page = app->root->shell()->currentPage();
        auto *frame = page->findChild<PageFrame *>();
        if (!frame)
            frame = qobject_cast<PageFrame *>(page);
        return frame ? frame->topBar()->quickSearch() : nullptr;
    }

    // Types the patient's last name in the top bar's search, walks the
    // suggestions with Down until the patient is marked, and opens it with Enter.
    bool searchAndOpen(int index)
    {
        PatientQuickSearch *search = quickSearch();
        if (!search)
            return false;
        search->bar()->setFocus();
        QLineEdit *input = search->input();
        testing::typeFrench(input, patient(index).lastName);
        const QString id = QString::number(patient(index).id);
        if (!QTest::qWaitFor([&] {
                for (int i = 0; search->results() && i < search->results()->count(); ++i)
                    if (search->results()->item(i)->data(Qt::UserRole).toString() == id)
                        return true;
                return false;
            }))
            return false;
        const auto marked = [&] {
            return search->results()->currentItem() && search->results()->currentItem()->isSelected()
                   && search->results()->currentItem()->data(Qt::UserRole).toString() == id;
        };
        for (int step = 0; step <= search->results()->count() && !marked(); ++step)
            QTest::keyClick(input, Qt::Key_Down);
        if (!marked())
            return false;
        QTest::keyClick(input, Qt::Key_Return);
        return true;
    }

    HtmlEditor *examination(InProgressConsultation *page)
    {
        return page->consultationBody()->form()->examinationEditor();
    }

    void typeAtEnd(HtmlEditor *editor, const QString &text)
    {
        editor->textEdit()->setFocus();
        editor->textEdit()->moveCursor(QTextCursor::End);
        testing::typeFrench(editor->textEdit(), text);
    }

    InProgressConsultation *startConsultation()
    {
        PatientHistoryTab *history = nullptr;
        if (!QTest::qWaitFor([&] { return !record().isLoading() && (history = qobject_cast<PatientHistoryTab *>(currentPanel())); }))
            return nullptr;
        QTest::mouseClick(history->consultationButton(), Qt::LeftButton);
        InProgressConsultation *page = nullptr;
        if (!QTest::qWaitFor([&] { return (page = qobject_cast<InProgressConsultation *>(currentPanel())) != nullptr; }))
            return nullptr;
        return page;
    }

private Q_SLOTS:
    void init()
    {
        app::composeApplication({});
        fixture = std::make_unique<StandinFixture>();
        appRouter().reset();
        fixture->signInAs(QStringLiteral("dr.elamrani"));
    }
    void cleanup()
    {
        app.reset();
        appRouter().reset();
        fixture.reset();
    }

    void anAfternoonThatDoesNotGoAsPlanned()
    {
        app = std::make_unique<testing::AppWindow>(QSize(1400, 900));
        appRouter().go(QStringLiteral("/"));
        const int first = patient(0).id;
        const int second = patient(1).id;
        const int storedBefore = int(consultations().ofPatient(first).size());

        // The first patient, found with the keyboard; a consultation begun.
        QVERIFY(searchAndOpen(0));
        QTRY_COMPARE(appRouter().location(), recordOf(0));
        InProgressConsultation *page = startConsultation();
        QVERIFY(page);
        const QString typed = QStringLiteral("Céphalées depuis une semaine, pires le matin.");
        typeAtEnd(examination(page), typed);

        // The secretary asks about another patient: the doctor looks him up in
        // the middle of the consultation, is asked, and stays with the first.
        QVERIFY(searchAndOpen(1));
        QDialog *asked = nullptr;
        QTRY_VERIFY((asked = question()));
        QCOMPARE(appRouter().location(), recordOf(0));
        answer(asked, "stayButton");
        QTRY_VERIFY(!question());
        QCOMPARE(appRouter().location(), recordOf(0));
        QCOMPARE(qobject_cast<InProgressConsultation *>(currentPanel()), page);
        QVERIFY(examination(page)->textEdit()->toPlainText().contains(typed));

        // Resumed where it was left.
        const QString more = QStringLiteral(" Tension 13/8.");
        typeAtEnd(examination(page), more);

        // The back-end is slow: it stores the consultation but answers after the
        // client gave up. The doctor is told it may have been saved and presses
        // again; the one that arrived is kept, no second is made.
        ApiSettings::overrideTimeouts(testing::silenceTimeoutMs(), testing::silenceTimeoutMs(), testing::silenceTimeoutMs());
        Failure late;
        late.held = true;
        late.times = 1;
        fixture->server().fail("POST", createPath, late);
        LoadingButton *save = page->actions()->saveButton();
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(save->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!save->isBusy(), testing::pastSilenceMs());
        const QString said = testing::toastText();
        QVERIFY2(said.contains(QStringLiteral("peut-être déjà été enregistrée")), qPrintable(said));
        QCOMPARE(int(consultations().ofPatient(first).size()), storedBefore + 1);
        QVERIFY(record().hasConsultationInProgress);
        QVERIFY(examination(page)->textEdit()->toPlainText().contains(more.trimmed()));
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!record().hasConsultationInProgress);
        QCOMPARE(int(consultations().ofPatient(first).size()), storedBefore + 1);
        QCOMPARE(fixture->server().requestsTo(createPath).size(), 1);
        const QString stored = QString::fromStdString(consultations().ofPatient(first).last()->body.dump());
        QVERIFY2(stored.contains(QStringLiteral("Céphalées")) && stored.contains(QStringLiteral("13/8")),
                 qPrintable(stored));
        fixture->server().releaseHeld();
        ApiSettings::resetOverrides();

        // Nothing left unsaved: the second patient opens without a question.
        QVERIFY(searchAndOpen(1));
        QTRY_COMPARE(appRouter().location(), recordOf(1));
        QVERIFY(!question());
        QTRY_COMPARE(record().patientId.value_or(0), second);

        // His consultation is begun, then the doctor closes the window: asked,
        // stays; closes again and drops it, and nothing reaches the back-end.
        InProgressConsultation *next = startConsultation();
        QVERIFY(next);
        typeAtEnd(examination(next), QStringLiteral("Renouvellement d'ordonnance."));
        const int createsBefore = int(fixture->server().requestsTo(createPath).size());
        const int hisBefore = int(consultations().ofPatient(second).size());
        app->window.windowHandle()->close();
        QTRY_VERIFY((asked = question()));
        QVERIFY(app->window.isVisible());
        answer(asked, "stayButton");
        QTRY_VERIFY(!question());
        QVERIFY(app->window.isVisible());
        QVERIFY(examination(next)->textEdit()->toPlainText().contains(QStringLiteral("Renouvellement")));
        app->window.windowHandle()->close();
        QTRY_VERIFY((asked = question()));
        answer(asked, "dropTypingButton");
        QTRY_VERIFY(!app->window.isVisible());
        QCOMPARE(int(fixture->server().requestsTo(createPath).size()), createsBefore);
        QCOMPARE(int(consultations().ofPatient(second).size()), hisBefore);
    }
};

QTEST_MAIN(TestSecondWorkingDay)
#include "tst_second_working_day.moc"
