// The dental chart: our path-data parser, the teeth drawing and the chart's taps.
#include "frame/core/AppError.h"
#include "patients/dental/DentalChart.h"
#include "patients/dental/SvgPathParser.h"
#include "patients/dental/ToothShapes.h"

#include <QTest>

namespace {

// Lists 0 to 31 in ascending order, so a comparison with it checks both that no tooth is missing
// and that the order is right.
QList<int> allIds()
{
    QList<int> ids;
    for (int i = 0; i < 32; ++i)
        ids << i;
    return ids;
}

// A point of the rectangle that no tooth's outline holds, or nothing.
std::optional<QPointF> cornerOutsideEveryTooth(const DentalChart &chart, int id)
{
    // Tries the four corners of the outline's bounding rectangle, each moved half a pixel inwards
    // so that it lies within the rectangle. A rounded tooth leaves its corners empty, but a
    // neighbour may cover one, hence the question to toothAt() rather than to this outline alone.
    const QRectF box = chart.toothOutline(id).boundingRect();
    for (const QPointF &p : {box.topLeft() + QPointF(0.5, 0.5), box.topRight() + QPointF(-0.5, 0.5),
                             box.bottomLeft() + QPointF(0.5, -0.5), box.bottomRight() + QPointF(-0.5, -0.5)})
        if (!chart.toothAt(p))
            return p;
    return std::nullopt;
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row,
// so the two must be renamed together.
class TestDentalChart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesPathData_data()
    {
        // Each row gives the path text, the bounds expected of the parsed path, one point its fill
        // must hold and one it must not. The points catch a path with the right bounds but the
        // wrong shape.
        QTest::addColumn<QString>("data");
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<QPointF>("inside");
        QTest::addColumn<QPointF>("outside");
        const QRectF square(0, 0, 10, 10);
        QTest::newRow("M L Z absolute") << "M0 0 L10 0 L10 10 L0 10 Z" << square << QPointF(5, 5) << QPointF(11, 5);
        QTest::newRow("m l z relative") << "m0 0 l10 0 l0 10 l-10 0 z" << square << QPointF(5, 5) << QPointF(-1, 5);
        // After M's first pair, further pairs count as lineto: 10 0, 10 10 and 0 10 draw the same
        // square as explicit L commands would.
        QTest::newRow("implicit lineto after M") << "M0 0 10 0 10 10 0 10z" << square << QPointF(2, 8) << QPointF(5, 11);
        QTest::newRow("implicit repetition of l") << "m0,0 l10,0 0,10 -10,0z" << square << QPointF(9, 1) << QPointF(5, -1);
        QTest::newRow("H V absolute") << "M0 0 H10 V10 H0 Z" << square << QPointF(1, 1) << QPointF(10.5, 5);
        QTest::newRow("h v relative") << "M2 2 h8 v8 h-8 z" << QRectF(2, 2, 8, 8) << QPointF(3, 3) << QPointF(1, 1);
        // A second dot or a minus sign starts a new number, so this reads as (0.5, 0.5), (10, -5),
        // (10.5, 0.5). That gives x from 0.5 to 10.5 and y from -5 to 0.5.
        QTest::newRow("compact numbers") << "M.5.5L10-5 10.5.5z" << QRectF(0.5, -5, 10, 5.5) << QPointF(9, -1)
                                         << QPointF(1, -4);
        QTest::newRow("exponents") << "M0 0L1e1 0L10 1E1L0 10Z" << square << QPointF(5, 5) << QPointF(12, 12);
        // -1.5e-3 is -0.0015. An exponent dropped by the parser would put the left edge at -1.5,
        // far beyond the tolerance of the comparison.
        QTest::newRow("tiny exponent") << "M0 0L10 0L10 10L-1.5e-3 10Z" << QRectF(-0.0015, 0, 10.0015, 10)
                                       << QPointF(5, 5) << QPointF(11, 5);
        // The bounds are those of the curve, not of its control points: at the middle y is (10 +
        // 3*0 + 3*0 + 10) / 8 = 2.5. The outside point (5, 1) lies between the curve and the
        // control points.
        QTest::newRow("C absolute") << "M0 10 C0 0 10 0 10 10 Z" << QRectF(0, 2.5, 10, 7.5) << QPointF(5, 5)
                                    << QPointF(5, 1);
        QTest::newRow("c relative") << "M0 10 c0 -10 10 -10 10 0 z" << QRectF(0, 2.5, 10, 7.5) << QPointF(5, 5)
                                    << QPointF(1, 3);
        // The last control point (10, 0) is mirrored about the current point (10, 10) to (10, 20).
        // The second curve therefore dips to (10 + 60 + 60 + 10) / 8 = 17.5, which makes the
        // height 15.
        QTest::newRow("S reflects C") << "M0 10 C0 0 10 0 10 10 S20 20 20 10 Z" << QRectF(0, 2.5, 20, 15)
                                      << QPointF(15, 14) << QPointF(15, 4);
        QTest::newRow("s relative") << "M0 10 c0 -10 10 -10 10 0 s10 10 10 0 z" << QRectF(0, 2.5, 20, 15)
                                    << QPointF(5, 5) << QPointF(5, 15);
        // A quadratic curve reaches half way to its control point: (10 + 2*0 + 10) / 4 = 5.
        QTest::newRow("Q absolute") << "M0 10 Q5 0 10 10 Z" << QRectF(0, 5, 10, 5) << QPointF(5, 8) << QPointF(5, 4);
        QTest::newRow("q relative") << "M0 10 q5 -10 10 0 z" << QRectF(0, 5, 10, 5) << QPointF(5, 8) << QPointF(1, 5);
        // The control point (5, 0) mirrored about (10, 10) is (15, 20), so the second arch goes
        // down to y = 15.
        QTest::newRow("T reflects Q") << "M0 10 Q5 0 10 10 T20 10 Z" << QRectF(0, 5, 20, 10) << QPointF(15, 13)
                                      << QPointF(15, 7);
        QTest::newRow("t relative") << "M0 10 q5 -10 10 0 t10 0 z" << QRectF(0, 5, 20, 10) << QPointF(5, 8)
                                    << QPointF(15, 8);
        // With no quadratic curve before it, T has nothing to mirror and takes the current point
        // as control point. The result is the triangle (0, 0), (10, 0), (10, 10).
        QTest::newRow("T alone is a line") << "M0 0 T10 0 L10 10 Z" << square << QPointF(8, 2) << QPointF(2, 8);
        // The y axis points down, so sweep 1 from the left end to the right one passes over the
        // top, from y = 5 up to y = 0.
        QTest::newRow("A small sweep, half disc above") << "M0 5 A5 5 0 0 1 10 5 Z" << QRectF(0, 0, 10, 5)
                                                        << QPointF(5, 2) << QPointF(5, 7);
        QTest::newRow("A other sweep, half disc below") << "M0 5 A5 5 0 0 0 10 5 Z" << QRectF(0, 5, 10, 5)
                                                        << QPointF(5, 8) << QPointF(5, 2);
        // Arc flags are single digits and need no separator: "1010 0" is large flag 1, sweep flag
        // 0, then the offset 10, 0. Read as an ordinary number, 1010 would swallow both flags.
        QTest::newRow("compact arc flags, large") << "M0 5 a5 5 0 1010 0z" << QRectF(0, 5, 10, 5) << QPointF(5, 8)
                                                  << QPointF(5, 3);
        // A circle of radius 1 cannot span two ends 10 apart, so the radii grow to 5, the smallest
        // that can. The shape equals the half disc of radius 5 above.
        QTest::newRow("radii too small are scaled up") << "M0 5 A1 1 0 0 1 10 5 Z" << QRectF(0, 0, 10, 5)
                                                       << QPointF(5, 2) << QPointF(5, 7);
        // Three quarters of the circle centred on (5, 5), from its top clockwise to its left side.
        // Z then cuts the remaining corner with a straight line.
        QTest::newRow("large arc of a small circle") << "M5 0 A5 5 0 1 1 0 5 Z" << QRectF(0, 0, 10, 10)
                                                     << QPointF(7, 7) << QPointF(0.5, 0.5);
        // Both squares turn the same way, so the winding number at (5, 5) is 2 and the point is
        // filled. An even-odd fill would leave a hole there.
        QTest::newRow("two subpaths, nonzero") << "M0 0H10V10H0Z M2 2H8V8H2Z" << square << QPointF(5, 5)
                                               << QPointF(12, 5);
    }
    void parsesPathData()
    {
        QFETCH(QString, data);
        QFETCH(QRectF, bounds);
        QFETCH(QPointF, inside);
        QFETCH(QPointF, outside);
        const std::optional<QPainterPath> path = parseSvgPathData(data);
        QVERIFY(path);
        const QRectF got = path->boundingRect();
        // The edges are compared with a tolerance because curves and arcs are computed in floating
        // point; QRectF's own comparison would be too strict.
        QVERIFY2(std::abs(got.left() - bounds.left()) < 0.05 && std::abs(got.top() - bounds.top()) < 0.05
                     && std::abs(got.width() - bounds.width()) < 0.05 && std::abs(got.height() - bounds.height()) < 0.05,
                 qPrintable(QStringLiteral("bounds %1 %2 %3 %4").arg(got.left()).arg(got.top()).arg(got.width()).arg(got.height())));
        QVERIFY(path->contains(inside));
        QVERIFY(!path->contains(outside));
        // contains() depends on the fill rule, and a QPainterPath starts with odd-even, so the
        // parser has to set this one itself.
        QCOMPARE(path->fillRule(), Qt::WindingFill);
    }

    void refusesMalformedData_data()
    {
        QTest::addColumn<QString>("data");
        // Empty text is a refusal, not an empty path.
        QTest::newRow("empty") << "";
        QTest::newRow("no moveto first") << "L10 10";
        QTest::newRow("numbers before a command") << "10 10 L5 5";
        QTest::newRow("missing coordinate") << "M0 0 L10";
        QTest::newRow("unknown command") << "M0 0 X10 10";
        // An arc flag is 0 or 1; the 2 stands where the large-arc flag is read.
        QTest::newRow("bad flag") << "M0 0 A5 5 0 2 0 10 0";
        QTest::newRow("lonely sign") << "M0 0 L- 5";
        // Z takes no numbers, so unlike after M or L, the pair that follows cannot be an implicit
        // repetition.
        QTest::newRow("numbers after Z") << "M0 0 L5 5 Z 3 3";
        QTest::newRow("stray character") << "M0 0 L5 5 # 3";
    }
    void refusesMalformedData()
    {
        QFETCH(QString, data);
        QVERIFY(!parseSvgPathData(data));
    }

    void mapsIdsAndFdiNumbers()
    {
        // The first and last id of each quadrant. Ids run round the mouth in one loop: 18 to 11,
        // 21 to 28, 38 to 31, then 41 to 48, so the FDI number falls along quadrants 1 and 3 and
        // rises along 2 and 4.
        const QList<QPair<int, int>> pairs = {{0, 18}, {7, 11}, {8, 21}, {15, 28}, {16, 38}, {23, 31}, {24, 41}, {31, 48}};
        for (const auto &[id, fdi] : pairs) {
            QCOMPARE(toothIdToFdi(id), fdi);
            QCOMPARE(fdiToToothId(fdi), std::optional<int>(id));
        }
        for (int id = 0; id < 32; ++id)
            QCOMPARE(fdiToToothId(toothIdToFdi(id)), std::optional<int>(id));
        // Position digits 0 and 9, quadrants 0 and 5, a negative and a three-digit number: these
        // give no id, and no exception either.
        for (int fdi : {10, 19, 29, 39, 49, 0, -11, 55, 9, 51, 100})
            QVERIFY2(!fdiToToothId(fdi), qPrintable(QString::number(fdi)));
        for (int id : {32, -1}) {
            // This direction throws where the other returns nothing: an id comes from the program,
            // and one just past either end is refused. QFAIL leaves the test if the call returns.
            try {
                toothIdToFdi(id);
                QFAIL("accepted");
            } catch (const AppError &error) {
                QCOMPARE(error.text(), QStringLiteral("Identifiant de dent invalide"));
            }
        }
    }

    void ourDrawingHoldsTheTeethInPlace()
    {
        const std::optional<ToothDrawing> drawing = loadToothShapes({});
        QVERIFY(drawing);
        QCOMPARE(drawing->teeth.size(), size_t(32));
        QList<int> ids;
        for (const auto &[id, shape] : drawing->teeth)
            ids << id;
        // Comparing the whole list also proves that iterating over the teeth goes by ascending id.
        // It comes before the lookups below, which dereference tooth(id) unchecked.
        QCOMPARE(ids, allIds());
        const QPointF middle(drawing->size.width() / 2, drawing->size.height() / 2);
        auto centre = [&](int id) { return drawing->tooth(id)->bounds.center(); };
        for (int id = 0; id < 32; ++id) {
            const QPointF c = centre(id);
            // The tens digit of the FDI number is the quadrant: id 0 is 18, so quadrant 1.
            const int quadrant = toothIdToFdi(id) / 10;
            // Quadrants 1 and 4 on the viewer's left, 1 and 2 on the upper arch.
            QVERIFY2((quadrant == 1 || quadrant == 4) == (c.x() < middle.x()), qPrintable(QString::number(id)));
            QVERIFY2((quadrant == 1 || quadrant == 2) == (c.y() < middle.y()), qPrintable(QString::number(id)));
            QVERIFY(drawing->tooth(id)->bounds.left() >= 0 && drawing->tooth(id)->bounds.right() <= drawing->size.width());
        }
        // Outwards from the midline: along each half arch, tooth 1 is nearest the midline and
        // each next tooth farther from the incisors' point.
        for (int quadrant = 1; quadrant <= 4; ++quadrant) {
            // The incisors' point is the middle of the top edge for the upper arch and of the
            // bottom edge for the lower one.
            const QPointF front = quadrant <= 2 ? QPointF(middle.x(), 0) : QPointF(middle.x(), drawing->size.height());
            // Below any distance, so that the first tooth passes and sets the mark for the second.
            qreal previous = -1;
            for (int tooth = 1; tooth <= 8; ++tooth) {
                const QPointF c = centre(*fdiToToothId(quadrant * 10 + tooth));
                const qreal distance = QLineF(front, c).length();
                QVERIFY2(distance > previous, qPrintable(QString::number(quadrant * 10 + tooth)));
                previous = distance;
            }
        }
        // Kinds: molars broader than incisors.
        const qreal molar = drawing->tooth(*fdiToToothId(16))->bounds.width() * drawing->tooth(*fdiToToothId(16))->bounds.height();
        // The areas of the rectangles are compared, width times height, for an upper first molar
        // and a lower central incisor.
        const qreal incisor = drawing->tooth(*fdiToToothId(41))->bounds.width() * drawing->tooth(*fdiToToothId(41))->bounds.height();
        QVERIFY(molar > 2 * incisor);
        // No two outlines meet; some neighbouring rectangles do.
        int overlappingRectangles = 0;
        for (int a = 0; a < 32; ++a)
            for (int b = a + 1; b < 32; ++b) {
                const ToothShape &s = *drawing->tooth(a);
                const ToothShape &t = *drawing->tooth(b);
                // Each path is stored relative to the top left of its own bounds, so it must be
                // moved there before two teeth can be compared. All 496 pairs are tried.
                QVERIFY2(!s.path.translated(s.bounds.topLeft()).intersects(t.path.translated(t.bounds.topLeft())),
                         qPrintable(QStringLiteral("%1 %2").arg(a).arg(b)));
                // Adds 1 for each pair whose rectangles meet. At least one such pair shows that a
                // tap cannot be settled by rectangles and needs the outlines.
                overlappingRectangles += s.bounds.intersects(t.bounds);
            }
        QVERIFY(overlappingRectangles > 0);
    }

    void loadingRefusesBrokenDocuments_data()
    {
        QTest::addColumn<QByteArray>("document");
        // The valid document from which the rows below depart by one defect each.
        const QByteArray good = R"(<svg viewBox="0 0 100 100"><path id="0" d="M0 0H10V10Z"/></svg>)";
        QTest::newRow("duplicate id") << QByteArray(R"(<svg viewBox="0 0 100 100"><path id="3" d="M0 0H10V10Z"/><path id="3" d="M20 0H30V10Z"/></svg>)");
        QTest::newRow("id out of range") << QByteArray(R"(<svg viewBox="0 0 100 100"><path id="32" d="M0 0H10V10Z"/></svg>)");
        QTest::newRow("id not a number") << QByteArray(R"(<svg viewBox="0 0 100 100"><path id="a" d="M0 0H10V10Z"/></svg>)");
        // One unreadable outline refuses the whole document; the tooth is not just skipped.
        QTest::newRow("malformed d") << QByteArray(R"(<svg viewBox="0 0 100 100"><path id="1" d="M0 0 L"/></svg>)");
        QTest::newRow("viewBox with commas") << QByteArray(R"(<svg viewBox="0,0,100,100"><path id="0" d="M0 0H10V10Z"/></svg>)");
        QTest::newRow("not XML") << QByteArray("<svg viewBox=\"0 0 100 100\"><path");
        // The valid document must load, otherwise the refusals could come from something all the
        // rows share.
        QVERIFY(readToothShapes(good, {}));
    }
    void loadingRefusesBrokenDocuments()
    {
        QFETCH(QByteArray, document);
        QVERIFY(!readToothShapes(document, {}));
    }

    void opensWithTheGivenSelection_data()
    {
        // The selection is given and reported as FDI numbers, but kept on the shapes by id: 36
        // goes in, tooth 18 is marked, 36 comes out.
        QTest::addColumn<QList<int>>("given");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QList<int>>("reported");
        QTest::newRow("11 36 48") << QList<int>{11, 36, 48} << QList<int>{7, 18, 31} << QList<int>{11, 36, 48};
        QTest::newRow("55 is no tooth") << QList<int>{55} << QList<int>{} << QList<int>{};
        // Numbers that name no tooth are dropped silently, without an exception.
        QTest::newRow("10 is no tooth") << QList<int>{10, 29} << QList<int>{} << QList<int>{};
        // The order given is not kept: 48 is id 31 and 11 is id 7, so 11 is reported first.
        QTest::newRow("drawing order") << QList<int>{48, 11} << QList<int>{7, 31} << QList<int>{11, 48};
    }
    void opensWithTheGivenSelection()
    {
        QFETCH(QList<int>, given);
        QFETCH(QList<int>, ids);
        QFETCH(QList<int>, reported);
        DentalChart chart(given, {});
        // The drawing is read after the constructor has returned, so the event loop has to run
        // before drawing() is used.
        QTRY_VERIFY(chart.isLoaded());
        QList<int> selected;
        for (const auto &[id, shape] : chart.drawing()->teeth)
            if (shape.selected)
                selected << id;
        QCOMPARE(selected, ids);
        QCOMPARE(chart.selectedTeeth(), reported);
    }

    void tapsToggleTheToothUnderThePointer()
    {
        QList<QList<int>> reports;
        // The callback writes to the list by reference, so the list is declared first and outlives
        // the chart.
        DentalChart chart({}, [&](const QList<int> &teeth) { reports << teeth; });
        chart.resize(500, 650);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QTRY_VERIFY(chart.isLoaded());
        auto tap = [&](int fdi) {
            // The outline is in the widget's own coordinates, hence usable as a click position,
            // and is asked for at each tap so that it fits the current size.
            const QPainterPath outline = chart.toothOutline(*fdiToToothId(fdi));
            const QPoint at = outline.boundingRect().center().toPoint();
            // Rounding to whole pixels, or a concave tooth, could put the centre outside the
            // outline; the tap would then prove nothing.
            QVERIFY(outline.contains(at));
            QTest::mouseClick(&chart, Qt::LeftButton, {}, at);
        };
        tap(21);
        tap(18);
        tap(21);
        // Each report carries the whole selection, not the tooth tapped. 18 comes before 21
        // because its id is 0 against 8, and the second tap on 21 takes it out again.
        QCOMPARE(reports, (QList<QList<int>>{{21}, {18, 21}, {18}}));

        // Inside a rectangle, outside every outline: nothing.
        const std::optional<QPointF> corner = cornerOutsideEveryTooth(chart, *fdiToToothId(11));
        QVERIFY(corner);
        QTest::mouseClick(&chart, Qt::LeftButton, {}, corner->toPoint());
        // Still the three reports of the taps above: a miss neither changes the selection nor
        // calls back.
        QCOMPARE(reports.size(), 3);
        QCOMPARE(chart.selectedTeeth(), QList<int>{18});
    }

    void beforeLoadingTapsDoNothing()
    {
        QList<QList<int>> reports;
        DentalChart chart({11}, [&](const QList<int> &teeth) { reports << teeth; });
        chart.resize(500, 650);
        // Before the event loop turns, the drawing is not read yet.
        QVERIFY(!chart.isLoaded());
        QTest::mouseClick(&chart, Qt::LeftButton, {}, QPoint(250, 60));
        QVERIFY(reports.isEmpty());
        // The tooth given to the constructor is not reported yet either: the selection is read
        // from the drawing, and is there once the drawing is.
        QVERIFY(chart.selectedTeeth().isEmpty());
        QTRY_VERIFY(chart.isLoaded());
        // The early click neither added a tooth nor lost the given one.
        QCOMPARE(chart.selectedTeeth(), QList<int>{11});
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestDentalChart)
#include "tst_dental_chart.moc"
