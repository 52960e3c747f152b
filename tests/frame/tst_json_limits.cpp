// The strict readers against hostile replies: nesting, size and numbers
// outside the range of the type they are read into.
#include "frame/net/Json.h"

#include <QTest>

namespace {

// Depth 2 gives [[]]: the depth is the number of brackets open at once.
QByteArray nestedArrays(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

// Each level is an object whose only value is the next one, with null in the innermost. Depth 2
// gives two opened objects, and depth 0 the bare null.
QByteArray nestedObjects(int depth)
{
    QByteArray out;
    for (int i = 0; i < depth; ++i)
        out += "{\"pregnancy\":";
    out += "null";
    out += QByteArray(depth, '}');
    return out;
}

Json object(const QByteArray &text)
{
    return json::parse(text);
}

} // namespace

// Checks two defences: json::parse refuses a body by depth and by size, and the integer readers
// refuse a number that their type cannot hold. Refusals arrive as a JsonError.
class TestJsonLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nestingIsRefusedPastTheLimit_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        // The limit itself is allowed and one level more is not; arrays and objects count alike.
        QTest::newRow("arrays at the limit") << nestedArrays(json::maxDepth) << true;
        QTest::newRow("objects at the limit") << nestedObjects(json::maxDepth) << true;
        QTest::newRow("arrays one past") << nestedArrays(json::maxDepth + 1) << false;
        QTest::newRow("objects one past") << nestedObjects(json::maxDepth + 1) << false;
        // The replies that crashed the copy and the dump of a deep tree.
        QTest::newRow("details 10,000 deep") << nestedObjects(10'000) << false;
        // The deep value sits inside an ordinary object, so the depth must be followed through the
        // whole body and not only at its start.
        QTest::newRow("minValue 50,000 deep")
            << QByteArray("{\"id\":1,\"minValue\":" + nestedArrays(50'000) + "}") << false;
        QTest::newRow("200,000 deep") << nestedArrays(200'000) << false;
        QTest::newRow("unclosed 100,000 deep") << QByteArray(100'000, '[') << false;
        // Brackets inside a text are not nesting.
        QTest::newRow("brackets in a text") << QByteArray("{\"notes\":\"" + QByteArray(1000, '[') + "\"}") << true;
        QTest::newRow("brackets in a key") << QByteArray("{\"" + QByteArray(1000, '{') + "\":1}") << true;
        // An escaped quote does not end the text: the brackets after it are still inside.
        QTest::newRow("escaped quote then brackets")
            << QByteArray("{\"notes\":\"a\\\"" + QByteArray(1000, '[') + "\"}") << true;
        // An escaped backslash does end before the quote: the brackets after it nest.
        QTest::newRow("escaped backslash then nesting")
            << QByteArray("{\"notes\":\"a\\\\\",\"x\":" + nestedArrays(json::maxDepth) + "}") << false;
        // The outer array is one level, so maxDepth - 1 inside it reaches the limit exactly and
        // maxDepth in the next row goes one past. The brackets in the texts on both sides must
        // change nothing.
        QTest::newRow("texts beside nesting at the limit")
            << QByteArray("[\"]]]]\"," + nestedArrays(json::maxDepth - 1) + ",\"[[[[\\\"\"]") << true;
        QTest::newRow("texts beside nesting one past")
            << QByteArray("[\"]]]]\"," + nestedArrays(json::maxDepth) + ",\"[[[[\\\"\"]") << false;
        // Closed and opened again: depth, not the count of brackets.
        QTest::newRow("many siblings at the limit")
            << QByteArray("[" + QByteArray(nestedObjects(json::maxDepth - 1) + ",").repeated(200) + "1]") << true;
    }

    void nestingIsRefusedPastTheLimit()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        if (accepted) {
            const Json value = json::parse(body);
            // What the features do with a reply must stay possible.
            QVERIFY(!value.dump().empty());
            return;
        }
        // A plain try is used because the message is examined as well as the type. Only its
        // opening words are compared, so the rest of the sentence may vary.
        try {
            json::parse(body);
            QFAIL("a body nested too deep was accepted");
        } catch (const JsonError &e) {
            QVERIFY2(e.text().startsWith(QStringLiteral("Réponse du serveur illisible")), qPrintable(e.text()));
        }
    }

    void bodiesOverTheLimitAreRefused()
    {
        QByteArray body = "{\"notes\":\"";
        // The opening is 10 bytes long and the closing quote and brace take 2, so the filler
        // brings the body to exactly maxBodyBytes.
        body += QByteArray(json::maxBodyBytes - body.size() - 2, 'a');
        body += "\"}";
        QCOMPARE(body.size(), json::maxBodyBytes);
        QVERIFY(json::parse(body).is_object());
        // Position 10 is just inside the text, so the body stays well-formed and is one byte
        // longer. Its size is then the only ground for refusing it.
        body.insert(10, 'a');
        QVERIFY_THROWS_EXCEPTION(JsonError, json::parse(body));
        try {
            json::parse(body);
        } catch (const JsonError &e) {
            QCOMPARE(e.text(), QStringLiteral("Réponse du serveur illisible\u00a0: le contenu dépasse 32 Mo."));
        }
    }

    // The numbers are kept as text so that the parser meets the exact digits, including values
    // that no C++ integer type here could hold.
    void integersOutsideTheirTypeAreRefused_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<bool>("fitsInt");
        QTest::addColumn<bool>("fitsInt64");
        QTest::newRow("small") << QByteArray("42") << true << true;
        // A decimal form is accepted when its fraction is zero; 2.5 in the last row is refused for
        // both types.
        QTest::newRow("written as decimal") << QByteArray("5.0") << true << true;
        QTest::newRow("int max") << QByteArray("2147483647") << true << true;
        QTest::newRow("int min") << QByteArray("-2147483648") << true << true;
        QTest::newRow("int max + 1") << QByteArray("2147483648") << false << true;
        QTest::newRow("int min - 1") << QByteArray("-2147483649") << false << true;
        // Read as 5 once, by truncation.
        QTest::newRow("2^32 + 5") << QByteArray("4294967301") << false << true;
        QTest::newRow("int64 max") << QByteArray("9223372036854775807") << false << true;
        QTest::newRow("int64 min") << QByteArray("-9223372036854775808") << false << true;
        // Read as -1 once, by wrapping.
        QTest::newRow("uint64 max") << QByteArray("18446744073709551615") << false << false;
        // 2^63 still fits an unsigned 64-bit integer, so success in reading it as one does not
        // prove that it fits qint64.
        QTest::newRow("int64 max + 1") << QByteArray("9223372036854775808") << false << false;
        QTest::newRow("beyond uint64") << QByteArray("36893488147419103232") << false << false;
        QTest::newRow("huge decimal") << QByteArray("1e300") << false << false;
        QTest::newRow("huge negative decimal") << QByteArray("-1e300") << false << false;
        QTest::newRow("fraction") << QByteArray("2.5") << false << false;
    }

    void integersOutsideTheirTypeAreRefused()
    {
        QFETCH(QByteArray, number);
        QFETCH(bool, fitsInt);
        QFETCH(bool, fitsInt64);
        const Json value = object("{\"id\":" + number + "}");

        if (fitsInt) {
            // toInt gives 0 for a text such as 5.0, so the .0 is cut off before the expected value
            // is computed.
            const int expected = number.endsWith(".0") ? number.chopped(2).toInt() : number.toInt();
            QCOMPARE(json::requireInt(value, "id"), expected);
            QCOMPARE(json::optionalInt(value, "id"), std::optional<int>(expected));
        } else {
            // The optional reader must throw too: a number out of range is an error, not an absent
            // field.
            QVERIFY_THROWS_EXCEPTION(JsonError, json::requireInt(value, "id"));
            QVERIFY_THROWS_EXCEPTION(JsonError, json::optionalInt(value, "id"));
            QVERIFY_THROWS_EXCEPTION(JsonError, json::toInt(value["id"], "id"));
        }
        // Checked apart from the int case, since 2147483648 must fail there and succeed here.
        if (fitsInt64) {
            const qint64 expected = number.endsWith(".0") ? number.chopped(2).toLongLong() : number.toLongLong();
            QCOMPARE(json::requireInt64(value, "id"), expected);
            QCOMPARE(json::optionalInt64(value, "id"), std::optional<qint64>(expected));
        } else {
            QVERIFY_THROWS_EXCEPTION(JsonError, json::requireInt64(value, "id"));
            QVERIFY_THROWS_EXCEPTION(JsonError, json::optionalInt64(value, "id"));
        }
    }

    void outOfRangeSaysSoInFrench()
    {
        try {
            json::requireInt(object("{\"id\":18446744073709551615}"), "id");
            QFAIL("accepted");
        } catch (const JsonError &e) {
            // The message names the field, between guillemets with no-break spaces, so the
            // comparison fails if ordinary spaces are used.
            QCOMPARE(e.text(), QStringLiteral("Réponse du serveur invalide\u00a0: «\u00a0id\u00a0» est un nombre hors des limites admises."));
        }
    }
};

// Only a core application is created, so these tests run without a display.
QTEST_GUILESS_MAIN(TestJsonLimits)
#include "tst_json_limits.moc"
