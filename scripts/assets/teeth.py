#!/usr/bin/env python3
"""Writes assets/svgs/teeth.svg: the 32 permanent teeth seen from above, on two
arches, each tooth a closed curve shaped by its kind (broad molars, premolars,
pointed canines, narrow incisors). Path ids follow the chart's numbering:
0-7 are 18..11 on the upper arch from the viewer's left to the midline, 8-15
are 21..28 onwards to the right, 16-23 are 38..31 on the lower arch from the
right to the midline, 24-31 are 41..48 onwards to the left."""
import math
import sys

WIDTH, HEIGHT = 400, 520
GAP = 6.0

# (width along the arch, depth across it, kind) from the midline outwards.
UPPER = [(24, 26, "incisor"), (19, 24, "incisor"), (23, 30, "canine"), (23, 29, "premolar"),
         (22, 29, "premolar"), (32, 36, "molar"), (31, 35, "molar"), (28, 32, "molar")]
LOWER = [(17, 22, "incisor"), (18, 23, "incisor"), (21, 28, "canine"), (22, 27, "premolar"),
         (23, 28, "premolar"), (34, 35, "molar"), (33, 34, "molar"), (30, 32, "molar")]


def outline(kind, w, d, steps=28):
    """Points of a tooth outline in its own frame: u along the arch, v outwards."""
    points = []
    for i in range(steps):
        phi = 2 * math.pi * i / steps
        c, s = math.cos(phi), math.sin(phi)
        n = {"molar": 3.2, "premolar": 2.6, "canine": 2.2, "incisor": 2.8}[kind]
        u = (w / 2) * math.copysign(abs(c) ** (2 / n), c)
        v = (d / 2) * math.copysign(abs(s) ** (2 / n), s)
        if kind == "molar":
            # Four cusps: the rim waves gently.
            k = 1 + 0.05 * math.cos(4 * phi)
            u, v = u * k, v * k
        elif kind == "premolar":
            k = 1 + 0.04 * math.cos(2 * phi) - 0.03 * math.cos(4 * phi)
            u, v = u * k, v * k
        elif kind == "canine":
            # The cusp points outwards, the root side narrows.
            v += 0.16 * d * max(0.0, s) ** 6
            u *= 1 - 0.18 * max(0.0, -s)
        else:
            # A shovel: broad cutting edge outside, narrow inside.
            u *= 1 + 0.12 * (v / (d / 2)) if d else 1
        points.append((u, v))
    return points


def ellipse_samples(cx, cy, a, b, t0, t1, sign, count=4000):
    """Points and cumulative lengths along an arc of the ellipse from t0 to t1."""
    pts, lengths = [], [0.0]
    for i in range(count + 1):
        t = t0 + (t1 - t0) * i / count
        pts.append((cx + a * math.cos(t), cy - sign * b * math.sin(t)))
        if i:
            lengths.append(lengths[-1] + math.dist(pts[-1], pts[-2]))
    return pts, lengths


def place(arch, cx, cy, a, b, t_side, sign, mirror):
    """Centres, tangents and outward normals of one half arch, midline first."""
    pts, lengths = ellipse_samples(cx, cy, a, b, math.pi / 2, t_side, sign)
    total = lengths[-1]
    need = sum(w for w, _, _ in arch) + GAP * len(arch)
    scale = (total - GAP) / need
    placed = []
    s = GAP / 2
    for w, d, kind in arch:
        w *= scale
        mid = s + w / 2
        j = min(range(len(lengths)), key=lambda k: abs(lengths[k] - mid))
        p = pts[j]
        q = pts[min(j + 1, len(pts) - 1)] if j + 1 < len(pts) else pts[j]
        r = pts[max(j - 1, 0)]
        tx, ty = q[0] - r[0], q[1] - r[1]
        norm = math.hypot(tx, ty)
        tx, ty = tx / norm, ty / norm
        # Outwards: away from the arch's centre.
        nx, ny = p[0] - cx, p[1] - cy
        nn = math.hypot(nx / a ** 2, ny / b ** 2)
        nx, ny = (nx / a ** 2) / nn, (ny / b ** 2) / nn
        x, y = p
        if mirror:
            x, tx, nx = 2 * cx - x, -tx, -nx
        placed.append(((x, y), (tx, ty), (nx, ny), w, d, kind))
        s += w + GAP
    return placed


def to_path(centre, tangent, normal, w, d, kind):
    pts = [(centre[0] + u * tangent[0] + v * normal[0], centre[1] + u * tangent[1] + v * normal[1])
           for u, v in outline(kind, w, d)]
    n = len(pts)
    f = lambda v: f"{v:.2f}".rstrip("0").rstrip(".")
    parts = [f"M{f(pts[0][0])} {f(pts[0][1])}"]
    for i in range(n):
        p0, p1, p2, p3 = pts[(i - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        parts.append(f"C{f(c1[0])} {f(c1[1])} {f(c2[0])} {f(c2[1])} {f(p2[0])} {f(p2[1])}")
    parts.append("Z")
    return " ".join(parts)


def main(target):
    side = math.radians(183)
    # Upper arch: incisors at the top; the half from the midline to the viewer's left.
    upper_left = place(UPPER, 200, 232, 148, 196, side, 1, False)   # 11..18
    upper_right = place(UPPER, 200, 232, 148, 196, side, 1, True)   # 21..28
    lower_right = place(LOWER, 200, 288, 142, 190, side, -1, True)  # 31..38
    lower_left = place(LOWER, 200, 288, 142, 190, side, -1, False)  # 41..48
    teeth = []
    teeth += list(reversed(upper_left))   # ids 0-7: 18..11
    teeth += upper_right                  # ids 8-15: 21..28
    teeth += list(reversed(lower_right))  # ids 16-23: 38..31
    teeth += lower_left                   # ids 24-31: 41..48
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {WIDTH} {HEIGHT}" width="{WIDTH}" height="{HEIGHT}">',
             '  <!-- Velmor odontogram: the 32 permanent teeth, ids 0-31 in FDI order. -->']
    for i, tooth in enumerate(teeth):
        lines.append(f'  <path id="{i}" fill="#FFFFFF" stroke="#000000" stroke-opacity="0.54" stroke-width="2" d="{to_path(*tooth)}"/>')
    lines.append("</svg>")
    with open(target, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets/svgs/teeth.svg")
