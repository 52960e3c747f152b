/*
 * Reads path data in one pass, with a cursor over the text and a loop that handles one command and
 * its numbers per turn. The loop keeps the current point, the subpath's start and the last control
 * point, since relative, closing and smooth commands depend on what came before. The reader
 * reports a missing number or flag as an empty optional, and the parser then gives up the whole
 * path instead of returning a part of it. Arcs go through appendArc, which adds them as cubic
 * curves.
 */
#include "patients/dental/SvgPathParser.h"

#include <QtMath>

#include <cmath>

namespace {

class PathDataReader
{
public:
    explicit PathDataReader(const QString &text) : m_text(text) {}

    void skipSeparators()
    {
        while (m_pos < m_text.size() && (m_text.at(m_pos).isSpace() || m_text.at(m_pos) == QLatin1Char(',')))
            ++m_pos;
    }
    void skipSpaces()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    bool atEnd()
    {
        // Commas are not skipped here, so one left at the end of the data is still seen by the
        // loop and makes the path malformed.
        skipSpaces();
        return m_pos >= m_text.size();
    }
    // Past the end this gives a null character, which is no digit, sign or letter, so the scanning
    // loops stop without a bounds check of their own.
    QChar peek() const { return m_pos < m_text.size() ? m_text.at(m_pos) : QChar(); }
    void advance() { ++m_pos; }

    // Whether a number starts here (after separators).
    bool numberAhead()
    {
        // This moves the cursor past separators even when the answer is no.
        skipSeparators();
        const QChar c = peek();
        return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.');
    }

    std::optional<double> number()
    {
        skipSeparators();
        // Takes the longest run that forms one number, which lets numbers touch: ".5.5" stops at
        // the second point and gives 0.5 twice, and "10-5" gives 10 and then -5.
        const qsizetype start = m_pos;
        if (peek() == QLatin1Char('+') || peek() == QLatin1Char('-'))
            ++m_pos;
        bool digits = false;
        while (peek().isDigit()) {
            ++m_pos;
            digits = true;
        }
        if (peek() == QLatin1Char('.')) {
            ++m_pos;
            while (peek().isDigit()) {
                ++m_pos;
                digits = true;
            }
        }
        if (!digits)
            return std::nullopt;
        if (peek() == QLatin1Char('e') || peek() == QLatin1Char('E')) {
            // An "e" without digits after it is not an exponent; the cursor goes back so that the
            // letter is read as a command next.
            const qsizetype mark = m_pos;
            ++m_pos;
            if (peek() == QLatin1Char('+') || peek() == QLatin1Char('-'))
                ++m_pos;
            bool exponent = false;
            while (peek().isDigit()) {
                ++m_pos;
                exponent = true;
            }
            if (!exponent)
                m_pos = mark;
        }
        bool ok = false;
        const double value = m_text.mid(start, m_pos - start).toDouble(&ok);
        // Values too large for a double are refused, so no infinity gets into the path.
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

    // An arc flag: one character, "0" or "1", with no separator needed after it.
    std::optional<bool> flag()
    {
        // Reading one character is what splits "1010 0" into the flags 1 and 0 and the point 10,
        // 0; number() would take 1010 whole.
        skipSeparators();
        const QChar c = peek();
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            return std::nullopt;
        ++m_pos;
        return c == QLatin1Char('1');
    }

private:
    // Held by reference: the string must outlive the reader.
    const QString &m_text;
    qsizetype m_pos = 0;
};

// One elliptical arc as cubic curves, after the endpoint-to-centre
// conversion of the SVG implementation notes.
void appendArc(QPainterPath &path, QPointF from, double rx, double ry, double angleDeg, bool large, bool sweep,
               QPointF to)
{
    if (from == to)
        return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    // An ellipse with a zero radius is flat, so the arc becomes a straight line; the divisions
    // below need both radii above 0.
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = qDegreesToRadians(angleDeg);
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2;
    const double dy = (from.y() - to.y()) / 2;
    // Half the chord, turned into the ellipse's own axes.
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    // Radii too small to reach the end point are scaled up until they do.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // From 0, 0 to 10, 0 with both radii 2.5, x1 is -5 and lambda is 25 / 6.25 = 4, so the radii
    // double to 5 and the arc is an exact half circle.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After scaling, num should be 0, but rounding can leave it slightly negative; the max keeps
    // the square root from giving NaN.
    double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
    // Two ellipses pass through both points, with centres on opposite sides of the chord; the two
    // flags together pick one.
    if (large == sweep)
        coef = -coef;
    const double cx1 = coef * rx * y1 / ry;
    const double cy1 = -coef * ry * x1 / rx;
    // Turns the centre back into the path's axes and adds the chord's midpoint.
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (from.x() + to.x()) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (from.y() + to.y()) / 2;
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta1 = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double delta = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // The angle from atan2 lies between -π and π, so it may run the wrong way round. A full turn
    // is added or taken off to make its sign match the sweep flag: -90° with sweep set becomes
    // 270°.
    if (!sweep && delta > 0)
        delta -= 2 * M_PI;
    else if (sweep && delta < 0)
        delta += 2 * M_PI;
    // A cubic follows at most a quarter turn closely, so 200° takes three curves. The small amount
    // taken off keeps a quarter turn that rounding made slightly too large from being cut in two.
    const int segments = std::max(1, int(std::ceil(std::abs(delta) / (M_PI / 2) - 1e-9)));
    const double step = delta / segments;
    // Length of the control arms relative to the derivative, about 0.5523 for a quarter turn. It
    // is negative with a negative step, so the same formula serves both directions.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto point = [&](double t) {
        return QPointF(cx + rx * std::cos(t) * cosPhi - ry * std::sin(t) * sinPhi,
                       cy + rx * std::cos(t) * sinPhi + ry * std::sin(t) * cosPhi);
    };
    auto derivative = [&](double t) {
        return QPointF(-rx * std::sin(t) * cosPhi - ry * std::cos(t) * sinPhi,
                       -rx * std::sin(t) * sinPhi + ry * std::cos(t) * cosPhi);
    };
    double t = theta1;
    for (int i = 0; i < segments; ++i) {
        const double t2 = t + step;
        const QPointF p1 = point(t);
        // The last curve ends on the exact end point, so rounding leaves no gap before the next
        // command.
        const QPointF p2 = i == segments - 1 ? to : point(t2);
        path.cubicTo(p1 + k * derivative(t), point(t2) - k * derivative(t2), p2);
        t = t2;
    }
}

} // namespace

std::optional<QPainterPath> parseSvgPathData(const QString &data)
{
    QPainterPath path;
    // QPainterPath fills odd-even unless told otherwise, while nonzero is the default in SVG.
    path.setFillRule(Qt::WindingFill);
    PathDataReader in(data);
    QPointF current;
    QPointF subpathStart;
    QPointF lastControl; // of the previous C/S or Q/T, for reflection
    QChar previous;
    bool started = false;
    QChar command;

    while (!in.atEnd()) {
        const QChar c = in.peek();
        // A letter replaces the command; otherwise the last one is repeated with the numbers that
        // follow, as in "L 1 1 2 2".
        if (c.isLetter()) {
            command = c;
            in.advance();
        } else if (command.isNull() || !in.numberAhead()) {
            return std::nullopt; // numbers before any command, or a stray character
        } else if (command == QLatin1Char('Z') || command == QLatin1Char('z')) {
            return std::nullopt; // Z takes no numbers
        }
        const bool relative = command.isLower();
        const QChar upper = command.toUpper();
        if (!started && upper != QLatin1Char('M'))
            return std::nullopt;
        // Fixed before any number is read, so all the pairs of one relative curve are measured
        // from the point where the curve starts.
        const QPointF origin = relative ? current : QPointF();
        auto coordinatePair = [&]() -> std::optional<QPointF> {
            const std::optional<double> x = in.number();
            if (!x)
                return std::nullopt;
            const std::optional<double> y = in.number();
            if (!y)
                return std::nullopt;
            return QPointF(*x, *y) + origin;
        };

        switch (upper.unicode()) {
        case 'M': {
            const std::optional<QPointF> p = coordinatePair();
            if (!p)
                return std::nullopt;
            path.moveTo(*p);
            current = subpathStart = *p;
            started = true;
            // Further pairs after a moveto are linetos.
            command = relative ? QLatin1Char('l') : QLatin1Char('L');
            break;
        }
        case 'L': {
            const std::optional<QPointF> p = coordinatePair();
            if (!p)
                return std::nullopt;
            path.lineTo(*p);
            current = *p;
            break;
        }
        case 'H': {
            const std::optional<double> x = in.number();
            if (!x)
                return std::nullopt;
            // A horizontal line changes x and keeps y: "h5" at x = 10 leads to 15.
            current.setX(*x + (relative ? current.x() : 0));
            path.lineTo(current);
            break;
        }
        case 'V': {
            const std::optional<double> y = in.number();
            if (!y)
                return std::nullopt;
            current.setY(*y + (relative ? current.y() : 0));
            path.lineTo(current);
            break;
        }
        case 'C': {
            const std::optional<QPointF> c1 = coordinatePair();
            // Each pair is read only if the one before it was, so the single test of the last one
            // covers them all.
            const std::optional<QPointF> c2 = c1 ? coordinatePair() : std::nullopt;
            const std::optional<QPointF> p = c2 ? coordinatePair() : std::nullopt;
            if (!p)
                return std::nullopt;
            path.cubicTo(*c1, *c2, *p);
            lastControl = *c2;
            current = *p;
            break;
        }
        case 'S': {
            const bool follows = previous.toUpper() == QLatin1Char('C') || previous.toUpper() == QLatin1Char('S');
            // The first control point mirrors the last one through the current point, which keeps
            // the join smooth: with 10, 10 as current point and 8, 6 as control, it is 12, 14.
            // After anything but a cubic there is nothing to mirror and the current point is used.
            const QPointF c1 = follows ? 2 * current - lastControl : current;
            const std::optional<QPointF> c2 = coordinatePair();
            const std::optional<QPointF> p = c2 ? coordinatePair() : std::nullopt;
            if (!p)
                return std::nullopt;
            path.cubicTo(c1, *c2, *p);
            lastControl = *c2;
            current = *p;
            break;
        }
        case 'Q': {
            const std::optional<QPointF> c1 = coordinatePair();
            const std::optional<QPointF> p = c1 ? coordinatePair() : std::nullopt;
            if (!p)
                return std::nullopt;
            path.quadTo(*c1, *p);
            lastControl = *c1;
            current = *p;
            break;
        }
        case 'T': {
            const bool follows = previous.toUpper() == QLatin1Char('Q') || previous.toUpper() == QLatin1Char('T');
            const QPointF c1 = follows ? 2 * current - lastControl : current;
            const std::optional<QPointF> p = coordinatePair();
            if (!p)
                return std::nullopt;
            path.quadTo(c1, *p);
            // The mirrored point is stored too, so that a row of T commands keeps mirroring from
            // one to the next.
            lastControl = c1;
            current = *p;
            break;
        }
        case 'A': {
            const std::optional<double> rx = in.number();
            const std::optional<double> ry = rx ? in.number() : std::nullopt;
            const std::optional<double> angle = ry ? in.number() : std::nullopt;
            const std::optional<bool> large = angle ? in.flag() : std::nullopt;
            const std::optional<bool> sweep = large ? in.flag() : std::nullopt;
            const std::optional<QPointF> p = sweep ? coordinatePair() : std::nullopt;
            if (!p)
                return std::nullopt;
            appendArc(path, current, *rx, *ry, *angle, *large, *sweep, *p);
            current = *p;
            break;
        }
        case 'Z':
            path.closeSubpath();
            // A relative command after the close counts from the subpath's start, not from the
            // last point drawn.
            current = subpathStart;
            break;
        default:
            return std::nullopt;
        }
        previous = upper == QLatin1Char('M') ? QLatin1Char('M') : command;
        // A command letter must be followed by its numbers; only Z stands alone.
        if (upper == QLatin1Char('Z'))
            command = QLatin1Char('Z');
    }
    // Empty or blank data ends here, as no moveto was read.
    if (!started)
        return std::nullopt;
    return path;
}
