#!/usr/bin/env python3
"""Writes the application's vector animations (animation JSON) into assets/lotties.

Each animation is a few flat shapes in the application's colours, looping
smoothly: a magnifier searching over a page (not_found), a form with a
pulsing add badge (add_new_form), a pulsing vaccine shield (vaccine), an
empty card floating gently (empty_card) and the assistant's speech bubble
with its thinking dots and a twinkling spark (assistant_ai).
"""
import json
import os
import sys

FRAMES = 90
PRIMARY = [0x10 / 255, 0x7A / 255, 0xCA / 255, 1]
PRIMARY_DARK = [0x0B / 255, 0x5E / 255, 0x9E / 255, 1]
SKY = [0xE3 / 255, 0xF0 / 255, 0xFA / 255, 1]
LINE = [0xCF / 255, 0xE0 / 255, 0xF0 / 255, 1]
WHITE = [1, 1, 1, 1]
MINT = [0x4D / 255, 0xB6 / 255, 0xAC / 255, 1]
GREY = [0x90 / 255, 0xA4 / 255, 0xAE / 255, 1]


def static(value):
    return {"a": 0, "k": value}


def animated(keys):
    """keys: list of (frame, value); eased in and out."""
    frames = []
    for i, (t, v) in enumerate(keys):
        key = {"t": t, "s": v if isinstance(v, list) else [v]}
        if i < len(keys) - 1:
            n = len(key["s"])
            key["i"] = {"x": [0.45] * n, "y": [1] * n}
            key["o"] = {"x": [0.55] * n, "y": [0] * n}
        frames.append(key)
    return {"a": 1, "k": frames}


def transform(position=(0, 0), scale=None, rotation=None, opacity=None):
    return {
        "ty": "tr",
        "p": position if isinstance(position, dict) else static(list(position)),
        "a": static([0, 0]),
        "s": scale or static([100, 100]),
        "r": rotation or static(0),
        "o": opacity or static(100),
    }


def rect(w, h, x=0, y=0, r=0):
    return {"ty": "rc", "d": 1, "s": static([w, h]), "p": static([x, y]), "r": static(r)}


def ellipse(w, h, x=0, y=0):
    return {"ty": "el", "d": 1, "s": static([w, h]), "p": static([x, y])}


def fill(colour):
    # The colour's alpha is the fill's opacity: the player ignores a fourth component.
    return {"ty": "fl", "c": static(colour[:3] + [1]), "o": static(round(colour[3] * 100)), "r": 1}


def stroke(colour, width):
    return {"ty": "st", "c": static(colour), "o": static(100), "w": static(width), "lc": 2, "lj": 2}


def path(points, closed=False):
    zeros = [[0, 0] for _ in points]
    return {"ty": "sh", "ks": static({"i": zeros, "o": zeros, "v": points, "c": closed})}


def group(items, **tr):
    return {"ty": "gr", "it": items + [transform(**tr)]}


def layer(index, name, shapes, position=(200, 200), scale=None, rotation=None, opacity=None):
    return {
        "ddd": 0, "ind": index, "ty": 4, "nm": name, "sr": 1,
        "ks": {
            "o": opacity or static(100),
            "r": rotation or static(0),
            "p": position if isinstance(position, dict) else static(list(position) + [0]),
            "a": static([0, 0, 0]),
            "s": scale or static([100, 100, 100]),
        },
        "ao": 0, "shapes": shapes, "ip": 0, "op": FRAMES, "st": 0, "bm": 0,
    }


def animation(name, layers):
    return {"v": "5.7.4", "fr": 30, "ip": 0, "op": FRAMES, "w": 400, "h": 400, "nm": name, "ddd": 0,
            "assets": [], "layers": layers}


def page_shapes():
    lines = [group([rect(w, 12, x, y, 6), fill(LINE)]) for (w, x, y) in
             [(120, -20, -70), (150, -5, -35), (110, -25, 0), (140, -10, 35)]]
    return lines + [group([rect(200, 250, 0, 0, 22), fill(WHITE)]),
                    group([rect(208, 258, 0, 4, 24), fill([0, 0, 0, 0.06])])]


def not_found():
    magnifier = layer(1, "loupe", [
        group([path([[38, 38], [78, 78]]), stroke(PRIMARY_DARK, 18)]),
        group([ellipse(86, 86), stroke(PRIMARY, 14)]),
        group([ellipse(86, 86), fill([1, 1, 1, 0.55])]),
    ], position=animated([(0, [170, 170, 0]), (30, [235, 200, 0]), (60, [185, 240, 0]), (90, [170, 170, 0])]),
        rotation=animated([(0, 0), (30, 8), (60, -6), (90, 0)]))
    page = layer(2, "page", page_shapes(), position=(190, 205))
    halo = layer(3, "halo", [group([ellipse(330, 330), fill(SKY)])],
                 scale=animated([(0, [96, 96, 100]), (45, [102, 102, 100]), (90, [96, 96, 100])]))
    return animation("not_found", [magnifier, page, halo])


def add_new_form():
    badge = layer(1, "add", [
        group([path([[0, -22], [0, 22]]), path([[-22, 0], [22, 0]]), stroke(WHITE, 10)]),
        group([ellipse(84, 84), fill(PRIMARY)]),
    ], position=(275, 290),
        scale=animated([(0, [100, 100, 100]), (20, [116, 116, 100]), (40, [100, 100, 100]), (90, [100, 100, 100])]))
    page = layer(2, "form", page_shapes(), position=(185, 195))
    halo = layer(3, "halo", [group([ellipse(330, 330), fill(SKY)])],
                 scale=animated([(0, [96, 96, 100]), (45, [102, 102, 100]), (90, [96, 96, 100])]))
    return animation("add_new_form", [badge, page, halo])


def vaccine():
    shield = layer(1, "shield", [
        group([path([[0, -30], [0, 30]]), path([[-30, 0], [30, 0]]), stroke(WHITE, 16)]),
        group([path([[0, -110], [90, -75], [80, 30], [0, 110], [-80, 30], [-90, -75]], True), fill(MINT)]),
    ], scale=animated([(0, [100, 100, 100]), (45, [108, 108, 100]), (90, [100, 100, 100])]))
    halo = layer(2, "halo", [group([ellipse(330, 330), fill(SKY)])])
    return animation("vaccine", [shield, halo])


def empty_card():
    card = layer(1, "card", [
        group([rect(150, 14, -10, -30, 7), fill(LINE)]),
        group([rect(100, 14, -35, 5, 7), fill(LINE)]),
        group([ellipse(40, 40, -75, -60), fill(SKY)]),
        group([rect(240, 170, 0, 0, 22), fill(WHITE)]),
        group([rect(246, 176, 0, 5, 24), fill([0, 0, 0, 0.06])]),
    ], position=animated([(0, [200, 195, 0]), (45, [200, 210, 0]), (90, [200, 195, 0])]))
    shadow = layer(2, "shadow", [group([ellipse(200, 26, 0, 0), fill([0, 0, 0, 0.08])])], position=(200, 320),
                   scale=animated([(0, [100, 100, 100]), (45, [88, 88, 100]), (90, [100, 100, 100])]))
    halo = layer(3, "halo", [group([ellipse(330, 330), fill(SKY)])])
    return animation("empty_card", [card, shadow, halo])


def assistant_ai():
    def dot(index, x):
        start = index * 12
        return layer(index + 1, "dot%d" % index, [group([ellipse(34, 34), fill(PRIMARY)])], position=(x, 195),
                     scale=animated([(0, [80, 80, 100]), (start, [80, 80, 100]), (start + 15, [125, 125, 100]),
                                     (start + 30, [80, 80, 100]), (90, [80, 80, 100])]))
    dots = [dot(0, 140), dot(1, 200), dot(2, 260)]
    spark = layer(4, "spark", [
        group([path([[0, -46], [12, -12], [46, 0], [12, 12], [0, 46], [-12, 12], [-46, 0], [-12, -12]], True),
               fill(MINT)]),
    ], position=(318, 88),
        scale=animated([(0, [70, 70, 100]), (45, [110, 110, 100]), (90, [70, 70, 100])]),
        rotation=animated([(0, 0), (90, 90)]))
    bubble = layer(5, "bubble", [
        group([path([[-70, 70], [-100, 118], [-20, 78]], True), fill(WHITE)]),
        group([rect(250, 170, 0, 0, 60), fill(WHITE)]),
        group([rect(258, 178, 0, 5, 64), fill([0, 0, 0, 0.07])]),
    ], position=animated([(0, [200, 200, 0]), (45, [200, 192, 0]), (90, [200, 200, 0])]))
    halo = layer(6, "halo", [group([ellipse(360, 360), fill(SKY)])],
                 scale=animated([(0, [96, 96, 100]), (45, [102, 102, 100]), (90, [96, 96, 100])]))
    return animation("assistant_ai", dots + [spark, bubble, halo])


def medical_animation():
    cross = layer(1, "cross", [
        group([rect(26, 78, 0, 0, 6), rect(78, 26, 0, 0, 6), fill(WHITE)]),
        group([ellipse(110, 110), fill(MINT)]),
    ], position=(270, 130),
        scale=animated([(0, [100, 100, 100]), (15, [114, 114, 100]), (30, [100, 100, 100]), (90, [100, 100, 100])]))
    pulse = layer(2, "pulse", [
        group([path([[-80, 0], [-35, 0], [-20, -38], [0, 40], [18, -20], [30, 0], [80, 0]]), stroke(PRIMARY, 9)]),
    ], position=(190, 235),
        opacity=animated([(0, 55), (15, 100), (45, 100), (90, 55)]))
    board = layer(3, "clipboard", [
        group([rect(90, 26, 0, -128, 10), fill(PRIMARY_DARK)]),
    ] + page_shapes()[2:], position=(190, 215))
    halo = layer(4, "halo", [group([ellipse(330, 330), fill(SKY)])],
                 scale=animated([(0, [96, 96, 100]), (45, [102, 102, 100]), (90, [96, 96, 100])]))
    return animation("medical_animation", [cross, pulse, board, halo])


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/lotties"
    os.makedirs(out, exist_ok=True)
    for name, build in [("not_found", not_found), ("add_new_form", add_new_form), ("vaccine", vaccine),
                        ("empty_card", empty_card), ("assistant_ai", assistant_ai),
                        ("medical_animation", medical_animation)]:
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(build(), f, separators=(",", ":"))


if __name__ == "__main__":
    main()
