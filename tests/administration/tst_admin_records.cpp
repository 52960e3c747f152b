// The administration's records and rules, without a window: the practice's
// JSON, the account sent at creation, the users table's filter, sort and
// selection, and the questionnaire builder's operations and checks.
#include "administration/office/MedicalOffice.h"
#include "administration/questionnaires/QuestionnaireBuilderState.h"
#include "frame/auth/UserAccount.h"
#include "administration/users/UserAccountsState.h"
#include "administration/users/UserCreationState.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Lists the keys in the order the object holds them, so one comparison with a list checks missing
// keys, extra keys and order together.
QStringList keysOf(const OrderedJson &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

// The texts go through UTF-8 because names and roles such as "Zoé" and "Secrétaire" have accents.
// The braces fill UserSummary by position, so the arguments must keep the order of its fields.
UserSummary user(int id, const char *name, const char *email, const char *role)
{
    return {id, QString::fromUtf8(name), QString::fromUtf8(email), QString::fromUtf8(role)};
}

// Reduces rows to their names without reordering them, so an expected list states both which rows
// remain and how they are sorted.
QStringList names(const QList<UserSummary> &rows)
{
    QStringList list;
    for (const UserSummary &row : rows)
        list << row.userName;
    return list;
}

} // namespace

// Calls the administration's records and state objects directly and reads back their fields or the
// JSON they write. Tests share nothing: each builds its own object, so there is no set-up or
// clean-up and the order of the tests doesn't matter. Tests with a _data function run once per
// row, and a spy on the changed signal counts notifications where these are part of the rule.
class TestAdminRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Reads a partial record and writes it back: absent values must return as defaults, so that
    // the server receives the full set of keys whatever was loaded.
    void officeIsWrittenWithItsKeysAndDefaults()
    {
        const MedicalOffice office = MedicalOffice::fromJson(Json{
            {"name", "Cabinet Atlas"}, {"city", "Casablanca"}, {"website", "https://atlas.ma"}, {"notes", nullptr}});
        // A key that is missing, like the postal code, and one that is null, like the notes, both
        // leave the value unset.
        QVERIFY(!office.id && !office.postalCode && !office.notes && !office.automaticAppointmentConfirmation);
        const OrderedJson body = office.toJson();
        QCOMPARE(keysOf(body), (QStringList{"id", "name", "address", "city", "postalCode", "phoneNumber", "email",
                                            "website", "notes", "automaticAppointmentConfirmation", "iceNumber",
                                            "taxFiscalNumber", "patenteNumber", "tradeRegisterNumber"}));
        // The default depends on the type: 0 for the id, an empty string for texts, false for the
        // confirmation. The name is the exception, checked last.
        QVERIFY(body["id"] == OrderedJson(0));
        QVERIFY(body["postalCode"] == OrderedJson(""));
        QVERIFY(body["website"] == OrderedJson("https://atlas.ma"));
        QVERIFY(body["automaticAppointmentConfirmation"] == OrderedJson(false));
        QVERIFY(body["tradeRegisterNumber"] == OrderedJson(""));
        // A practice without a name is sent as null, never renamed "".
        QVERIFY(MedicalOffice{}.toJson()["name"].is_null());
    }

    // Each row is well-formed JSON with a wrong type inside, so the parser accepts it and the
    // error has to come from the office reader.
    void officeReaderIsStrict_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("id as text") << QByteArray("{\"id\": \"1\"}");
        QTest::newRow("name as number") << QByteArray("{\"name\": 12}");
        QTest::newRow("confirmation as text") << QByteArray("{\"automaticAppointmentConfirmation\": \"oui\"}");
        QTest::newRow("not an object") << QByteArray("[1, 2]");
    }
    void officeReaderIsStrict()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(JsonError, MedicalOffice::fromJson(Json::parse(json.toStdString())));
    }

    // Unlike the office, an account writes its unset texts as null instead of an empty string. The
    // id is the exception and becomes 0.
    void accountWritesAbsentValuesAsNull()
    {
        UserAccount account;
        account.userName = QStringLiteral("y.idrissi");
        account.password = QStringLiteral("secret-2026");
        account.roleId = 1;
        const OrderedJson body = account.toJson();
        QCOMPARE(keysOf(body), (QStringList{"id", "userName", "email", "password", "lastName", "firstName", "gender",
                                            "phone", "title", "specialization", "inpe", "isActif", "roleId"}));
        QVERIFY(body["id"] == OrderedJson(0));
        // The key doubles as the failure message, so a failing run names the value that wasn't
        // null.
        for (const char *key : {"email", "lastName", "firstName", "gender", "phone", "title", "specialization", "inpe",
                                "isActif"})
            QVERIFY2(body[key].is_null(), key);
        QVERIFY(body["roleId"] == OrderedJson(1));
        // The enum value goes out as a lower-case word, not as a number.
        account.gender = Gender::female;
        QVERIFY(account.toJson()["gender"] == OrderedJson("female"));
    }

    // Identity covers names and gender, practice covers the speciality and the INPE number. For
    // role 3 the first pair of values is sent and the second is null; an empty QVariant stands for
    // no role chosen.
    void creationSendsOnlyTheRowsItsRoleShows_data()
    {
        QTest::addColumn<QVariant>("roleId");
        QTest::addColumn<bool>("identity");
        QTest::addColumn<bool>("practice");
        QTest::newRow("no role") << QVariant() << false << false;
        QTest::newRow("Administrateur") << QVariant(1) << false << false;
        QTest::newRow("Docteur") << QVariant(2) << true << true;
        QTest::newRow("Secrétaire") << QVariant(3) << true << false;
        QTest::newRow("Remplaçant") << QVariant(4) << true << true;
    }
    // Every value is filled in whatever the role, so a null in the body can only come from the
    // role's rule and not from a field left empty.
    void creationSendsOnlyTheRowsItsRoleShows()
    {
        QFETCH(QVariant, roleId);
        QFETCH(bool, identity);
        QFETCH(bool, practice);
        UserCreationState state;
        state.user.userName = QStringLiteral("n.amrani");
        state.user.lastName = QStringLiteral("AMRANI");
        state.user.firstName = QStringLiteral("Nour");
        state.user.gender = Gender::female;
        state.user.specialization = QStringLiteral("Pédiatre");
        state.user.inpe = QStringLiteral("123456789");
        // Without a valid value the role stays unset, which is a different case from a role
        // numbered 0.
        if (roleId.isValid())
            state.user.roleId = roleId.toInt();
        QCOMPARE(state.showsIdentity(), identity);
        QCOMPARE(state.showsPractice(), practice);
        // The filtering is done on the account returned for sending. The state's own user isn't
        // touched, so changing the role back brings the typed values back.
        const OrderedJson body = state.accountToSend().toJson();
        QCOMPARE(body["lastName"].is_null(), !identity);
        QCOMPARE(body["gender"].is_null(), !identity);
        QCOMPARE(body["inpe"].is_null(), !practice);
        QCOMPARE(body["specialization"].is_null(), !practice);
        // The form keeps what was typed in a hidden row.
        QCOMPARE(*state.user.inpe, QStringLiteral("123456789"));
    }

    // Columns are given by number: 0 sorts by name, 1 by e-mail, 2 by role. The expected names
    // follow from the six users set up in the test.
    void usersAreFilteredAndSorted_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("search ignores case in names and e-mails")
            << "DR" << "" << 0 << true << QStringList{"dr.martin", "h.benali"};
        // The loaded users include both "Secretaire" and "Secrétaire". The filter must return
        // accueil and leave out n.tazi, whose role has the accent.
        QTest::newRow("the role matches exactly, accents included")
            << "" << "Secretaire" << 0 << true << QStringList{"accueil"};
        // Names are compared by character code, not by dictionary: "Z" is 90 and "a" is 97, so Zoé
        // comes before accueil.
        QTest::newRow("capitals sort before small letters")
            << "" << "" << 0 << true << QStringList{"Zoé", "accueil", "alice", "dr.martin", "h.benali", "n.tazi"};
        QTest::newRow("descending")
            << "" << "" << 0 << false << QStringList{"n.tazi", "h.benali", "dr.martin", "alice", "accueil", "Zoé"};
        // Users 1 and 2 share a role, as do 3 and 4, and each pair stays as loaded. The sort must
        // therefore be stable.
        QTest::newRow("equal roles keep the loaded order")
            << "" << "" << 2 << true << QStringList{"Zoé", "h.benali", "dr.martin", "alice", "accueil", "n.tazi"};
        // Descending turns the groups round but not the rows inside them: dr.martin still precedes
        // alice. Reversing the finished ascending list would break this.
        QTest::newRow("equal roles keep it descending too")
            << "" << "" << 2 << false << QStringList{"n.tazi", "accueil", "dr.martin", "alice", "Zoé", "h.benali"};
        QTest::newRow("search and role together")
            << "a" << "Docteur" << 1 << true << QStringList{"alice", "dr.martin"};
    }
    void usersAreFilteredAndSorted()
    {
        QFETCH(QString, query);
        QFETCH(QString, role);
        QFETCH(int, column);
        QFETCH(bool, ascending);
        QFETCH(QStringList, expected);
        UserAccountsState state;
        // The order of this list is the loaded order that the rows on equal roles depend on;
        // moving a user changes their expected result.
        state.users = {user(1, "Zoé", "zoe@atlas.ma", "Administrateur"),
                       user(2, "h.benali", "dr.benali@atlas.ma", "Administrateur"),
                       user(3, "dr.martin", "martin@atlas.ma", "Docteur"),
                       user(4, "alice", "alice@atlas.ma", "Docteur"),
                       user(5, "accueil", "accueil@atlas.ma", "Secretaire"),
                       user(6, "n.tazi", "tazi@atlas.ma", "Secrétaire")};
        // An empty column leaves the filter unset instead of setting it to an empty text, so these
        // rows run as if no filter had been touched.
        if (!query.isEmpty())
            state.filter.searchQuery = query;
        if (!role.isEmpty())
            state.filter.role = role;
        state.sortColumn = UserAccountsState::SortColumn(column);
        state.sortAscending = ascending;
        QCOMPARE(names(state.visibleRows()), expected);
    }

    // The tick on the header depends on which rows are selected, not on how many, and the
    // selection outlives a change of filter.
    void selectAllIsTickedOnlyWhenEveryVisibleRowIs()
    {
        UserAccountsState state;
        state.users = {user(1, "admin", "a@atlas.ma", "Administrateur"), user(2, "dr.elamrani", "s@atlas.ma", "Docteur"),
                       user(3, "secretariat", "n@atlas.ma", "Secretaire")};
        QVERIFY(!state.allVisibleSelected());
        state.toggle(1);
        state.toggle(2);
        // From here user 3 alone is visible, while 1 and 2 stay selected although hidden.
        state.filter.role = QStringLiteral("Secretaire");
        // As many selected rows as visible ones, but hidden: not ticked.
        state.toggle(1);
        // User 1 has just been toggled off, leaving the selection {2} against the visible {3}. The
        // sizes are equal, so a comparison of counts would tick the header by mistake.
        QCOMPARE(state.selectedIds.size(), 1);
        QVERIFY(!state.allVisibleSelected());
        // Adds the visible row 3 and keeps the hidden row 2, which gives {2, 3}.
        state.toggleAll();
        QCOMPARE(state.selectedIds, (QSet<int>{2, 3}));
        QVERIFY(state.allVisibleSelected());
        // With all visible rows selected, the second call clears the whole selection, the hidden
        // user 2 included.
        state.toggleAll();
        QVERIFY(state.selectedIds.isEmpty());
        // No user has this role, so nothing is visible. Selecting all then adds nothing, and an
        // empty table doesn't count as fully selected.
        state.filter.role = QStringLiteral("Remplaçant");
        state.toggleAll();
        QVERIFY(state.selectedIds.isEmpty());
        QVERIFY(!state.allVisibleSelected());
        // The label takes its plural from 2 upwards.
        QCOMPARE(UserAccountsState::selectionLabel(1), QStringLiteral("1 sélectionné"));
        QCOMPARE(UserAccountsState::selectionLabel(2), QStringLiteral("2 sélectionnés"));
    }

    // The status counts as an active filter but removes no row: with it set to false, the one user
    // is still visible.
    void inactiveStatusOnlyMakesTheFilterActive()
    {
        UserAccountsState state;
        state.users = {user(1, "admin", "a@atlas.ma", "Administrateur")};
        QVERIFY(!state.filter.isFiltering());
        state.filter.isActive = false;
        QVERIFY(state.filter.isFiltering());
        QCOMPARE(state.visibleRows().size(), 1);
        state.filter = {};
        // The search text is now set but empty. That must count as no filter, just like a text
        // that was never set.
        state.filter.searchQuery = QString();
        QVERIFY(!state.filter.isFiltering());
    }

    // A new questionnaire is ready to edit: one question with its default option, already
    // selected, so the builder has no empty starting state to handle.
    void questionnaireStartsWithOneListQuestion()
    {
        QuestionnaireBuilderState state;
        QCOMPARE(state.questions.size(), 1);
        QCOMPARE(state.questions[0].title, QStringLiteral("Question sans titre"));
        QCOMPARE(state.questions[0].type, QuestionType::dropdown);
        QCOMPARE(state.questions[0].options.size(), 1);
        QCOMPARE(state.questions[0].options[0].value, QStringLiteral("Valeur de l'option n° 1"));
        QCOMPARE(state.selectedQuestionId, std::optional<QString>(state.questions[0].id));
        // The choices are listed in their own display order, apart from the values of the enum.
        // The first is the list and the fourth the long text.
        QCOMPARE(questionnaire::typeLabel(questionnaire::typeChoices()[0].type), QStringLiteral("Liste déroulante"));
        QCOMPARE(questionnaire::typeChoices()[3].label, QStringLiteral("Texte long"));
        // The wire order of the kinds is untouched.
        QCOMPARE(int(QuestionType::multipleChoice), 2);
    }

    // The first column names the change made in the test, the second the message expected; an
    // empty message means the questionnaire passes.
    void saveChecksTheQuestionnaire_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("message");
        QTest::newRow("title of blanks") << "blankTitle" << "Le titre du formulaire est obligatoire";
        QTest::newRow("no question left") << "noQuestion" << "Au moins une question est requise";
        // The message counts from 1, so the question at index 1 is called question 2.
        QTest::newRow("second question without options")
            << "emptyList" << "La question 2 doit avoir au moins une option";
        QTest::newRow("untitled question") << "untitled" << "La question 1 doit avoir un titre";
        QTest::newRow("empty option texts pass") << "emptyOption" << "";
    }
    // Starts from a valid questionnaire and spoils one thing per scenario, so the message can be
    // traced to that change.
    void saveChecksTheQuestionnaire()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, message);
        QuestionnaireBuilderState state;
        // A valid title is set first; otherwise the missing title could hide the error a scenario
        // is about.
        state.setTitle(QStringLiteral("Suivi"));
        if (scenario == QLatin1String("blankTitle")) {
            state.setTitle(QStringLiteral("   "));
        } else if (scenario == QLatin1String("noQuestion")) {
            state.removeQuestion(0);
        } else if (scenario == QLatin1String("emptyList")) {
            state.addQuestion();
            // The id is copied because the calls below change the question it belongs to.
            const QString id = state.questions[1].id;
            state.writeTitle(id, QStringLiteral("Symptômes"));
            state.chooseType(id, QuestionType::multipleChoice);
            // Choosing the kind leaves a single option, so removing that one empties the list.
            state.removeOption(id, state.questions[1].options[0].id);
        } else if (scenario == QLatin1String("untitled")) {
            state.writeTitle(state.questions[0].id, QStringLiteral(" "));
        } else {
            // The new option's text is left as the builder made it, and the questionnaire must
            // still pass.
            state.addOption(state.questions[0].id);
        }
        QCOMPARE(state.validationError().value_or(QString()), message);
    }

    // Options aren't remembered across kinds. The three here vanish with a text question, and
    // going back to a list gives one default option, not the earlier three.
    void changingTheKindResetsTheOptions()
    {
        QuestionnaireBuilderState state;
        const QString id = state.questions[0].id;
        state.addOption(id);
        state.addOption(id);
        QCOMPARE(state.questions[0].options.size(), 3);
        state.chooseType(id, QuestionType::shortText);
        QVERIFY(state.questions[0].options.isEmpty());
        state.chooseType(id, QuestionType::dropdown);
        QCOMPARE(state.questions[0].options.size(), 1);
        QCOMPARE(state.questions[0].options[0].value, QStringLiteral("Valeur de l'option n° 1"));
    }

    void duplicatingPutsASelectedCopyBelow()
    {
        QuestionnaireBuilderState state;
        state.writeTitle(state.questions[0].id, QStringLiteral("Poids"));
        state.questions[0].required = true;
        state.addQuestion();
        // Created after the preparation, so it counts the notifications of the duplication alone.
        QSignalSpy notified(&state, &StateHolder::changed);
        state.duplicateQuestion(0);
        QCOMPARE(notified.size(), 1);
        QCOMPARE(state.questions.size(), 3);
        // A reference into the list, good as long as no question is added or removed after it.
        const QuestionnaireQuestion &copy = state.questions[1];
        QCOMPARE(copy.title, QStringLiteral("Poids (copie)"));
        QVERIFY(copy.required);
        // The copy needs its own id, since titles, kinds and options are changed by question id
        // and a shared one would be ambiguous. The same holds for its option below.
        QVERIFY(copy.id != state.questions[0].id);
        QCOMPARE(copy.options.size(), 1);
        QCOMPARE(copy.options[0].value, state.questions[0].options[0].value);
        QVERIFY(copy.options[0].id != state.questions[0].options[0].id);
        QCOMPARE(state.selectedQuestionId, std::optional<QString>(copy.id));
        // The question that was at index 1 has moved to 2, so the copy was inserted and not
        // appended.
        QCOMPARE(state.questions[2].title, QStringLiteral("Question sans titre"));
    }

    // Calls that change nothing must also stay silent, so listeners aren't told to redraw for no
    // reason.
    void invalidIndexesChangeNothing()
    {
        QuestionnaireBuilderState state;
        QSignalSpy notified(&state, &StateHolder::changed);
        // With a single question, 0 is the one valid index. The calls try 3, -1 and 1, the last
        // being just past the end.
        state.removeQuestion(3);
        state.duplicateQuestion(-1);
        state.updateQuestion(1, QuestionnaireQuestion(QStringLiteral("x")));
        // Selecting the question already selected counts as no change either.
        state.selectQuestion(*state.selectedQuestionId);
        QCOMPARE(notified.size(), 0);
        // A valid index does notify, once in total, which shows that the spy was working. Removing
        // the last question also clears the selection.
        state.removeQuestion(0);
        QVERIFY(!state.selectedQuestionId);
        QCOMPARE(notified.size(), 1);
    }

    void savedMessageKeepsTheTitleAsTyped()
    {
        QuestionnaireBuilderState state;
        // The title holds a placeholder on purpose. Filling in title and count one after the other
        // would replace this "%2" by the count and turn the title into "Suivi 3".
        state.setTitle(QStringLiteral("Suivi %2"));
        state.addQuestion();
        state.addQuestion();
        // Three questions: the one a new questionnaire starts with and the two added above.
        QCOMPARE(state.savedMessage(),
                 QStringLiteral("Le formulaire «\u00a0Suivi %2\u00a0» a été enregistré avec succès (3 question(s))"));
    }
};

// Runs without a graphical application, so these tests need no display and must not create
// widgets.
QTEST_GUILESS_MAIN(TestAdminRecords)
#include "tst_admin_records.moc"
