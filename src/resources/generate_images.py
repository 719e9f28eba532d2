#!/usr/bin/env python3
"""Draws the program's pictures as SVG files and writes vortane.qrc and the
file table of README.md from the same list, so the three never disagree.

The SVGs are committed; the build does not run this script. Run it again
after changing a picture:  python3 src/resources/generate_images.py

Only SVG Tiny 1.2 features are used (no filters, masks or CSS), because the
program renders these files with QSvgRenderer.
"""

import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(HERE, "imagenes")

# The program's own colours, and a few calm companions.
NAVY = "#1c4577"       # 2015 colour, title colour
BAND = "#34547b"       # header band of reports and windows
GREY_2011 = "#e0e0e0"  # 2011 colour
ALT = "#f4f7fb"        # alternate rows; the toolbar band
BADGE = "#3776bd"      # counted-percentage badge
TAB = "#2d5a8e"        # tab not selected
AMBER = "#e39b2d"      # the one warm accent
INK = "#111a26"        # dark text (selected tab caption is black)
MUTED = "#7b8ba1"

FONT = 'font-family="Liberation Sans"'

SCHEMES = {
    "normal": dict(main=NAVY, accent=BADGE, light="#8db0da", paper="#ffffff", y2011="#c4cbd4"),
    "disabled": dict(main="#b7c0cc", accent="#c6cdd7", light="#d5dae1", paper="#f9fafc", y2011="#dadfe5"),
    "selected": dict(main="#ffffff", accent="#a9c8ee", light="#6e97cb", paper=NAVY, y2011="#8fa6c3"),
}


def svg(w, h, body):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
        f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}</svg>\n'
    )


def f(x):
    return f"{x:.2f}".rstrip("0").rstrip(".")


# ---------------------------------------------------------------- map outline
# The silhouette of Catalonia and its four provinces, from the real boundaries
# the sample data set is built from, projected and simplified for each size.

def _load_provinces():
    path = os.path.join(ROOT, "data", "source", "geo", "cat_provincies.geojson")
    with open(path, encoding="utf-8") as fh:
        data = json.load(fh)
    provinces = {}
    for feat in data["features"]:
        polys = feat["geometry"]["coordinates"]
        if feat["geometry"]["type"] == "Polygon":
            polys = [polys]
        # Keep the mainland ring of each province; the islets vanish at these sizes.
        rings = sorted((p[0] for p in polys), key=len, reverse=True)
        provinces[feat["properties"]["provincia"]] = rings[0]
    return provinces


PROVINCES = _load_provinces()
COS_LAT = math.cos(math.radians(41.7))


def _project(lon, lat):
    return lon * COS_LAT, -lat


def _bounds():
    pts = [_project(*p) for ring in PROVINCES.values() for p in ring]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def _simplify(pts, tol):
    # Douglas-Peucker on an open polyline.
    if len(pts) < 3:
        return pts
    (x1, y1), (x2, y2) = pts[0], pts[-1]
    dx, dy = x2 - x1, y2 - y1
    norm = math.hypot(dx, dy) or 1e-9
    best, idx = -1.0, 0
    for i in range(1, len(pts) - 1):
        d = abs(dy * (pts[i][0] - x1) - dx * (pts[i][1] - y1)) / norm
        if d > best:
            best, idx = d, i
    if best <= tol:
        return [pts[0], pts[-1]]
    return _simplify(pts[: idx + 1], tol)[:-1] + _simplify(pts[idx:], tol)


def fit_point(lon, lat, x, y, w, h):
    """Where a place falls on a map drawn by province_paths in the same box."""
    bx0, by0, bx1, by1 = _bounds()
    s = min(w / (bx1 - bx0), h / (by1 - by0))
    px, py = _project(lon, lat)
    return (x + (w - (bx1 - bx0) * s) / 2 + (px - bx0) * s,
            y + (h - (by1 - by0) * s) / 2 + (py - by0) * s)


def province_paths(x, y, w, h, tol=0.5):
    """Path data of each province ("08", "17", "25", "43") fitted into a box."""
    bx0, by0, bx1, by1 = _bounds()
    s = min(w / (bx1 - bx0), h / (by1 - by0))
    ox = x + (w - (bx1 - bx0) * s) / 2
    oy = y + (h - (by1 - by0) * s) / 2
    out = {}
    for code, ring in PROVINCES.items():
        pts = [((px - bx0) * s + ox, (py - by0) * s + oy) for px, py in map(lambda p: _project(*p), ring)]
        half = len(pts) // 2
        pts = _simplify(pts[: half + 1], tol)[:-1] + _simplify(pts[half:], tol)
        out[code] = "M" + " L".join(f"{f(px)},{f(py)}" for px, py in pts) + " Z"
    return out


def catalonia(x, y, w, h, fills, stroke, stroke_w, tol=0.5, opacity=None):
    """Provinces filled with fills[code], outlined in stroke."""
    paths = province_paths(x, y, w, h, tol)
    op = f' fill-opacity="{opacity}"' if opacity is not None else ""
    return "".join(
        f'<path d="{paths[c]}" fill="{fills[c]}"{op} stroke="{stroke}" stroke-width="{stroke_w}" '
        f'stroke-linejoin="round"/>\n'
        for c in ("25", "43", "08", "17")
    )


# ---------------------------------------------------------------- glyphs
# Each glyph is drawn in a 32 x 32 box and placed with a transform.

def g_print(c):
    return (
        f'<rect x="9" y="4" width="14" height="9" fill="{c["paper"]}" stroke="{c["main"]}" stroke-width="1.8"/>'
        f'<rect x="4" y="12" width="24" height="11" rx="2.5" fill="{c["main"]}"/>'
        f'<circle cx="24.3" cy="15.6" r="1.2" fill="{c["light"]}"/>'
        f'<rect x="9" y="18.5" width="14" height="10" fill="{c["paper"]}" stroke="{c["main"]}" stroke-width="1.8"/>'
        f'<path d="M12,22.5 H20 M12,25.5 H18" stroke="{c["accent"]}" stroke-width="1.5" stroke-linecap="round"/>'
    )


def g_preview(c):
    return (
        f'<path d="M6,3 H19 L25,9 V28 H6 Z" fill="{c["paper"]}" stroke="{c["main"]}" stroke-width="1.8" stroke-linejoin="round"/>'
        f'<path d="M19,3 V9 H25" fill="none" stroke="{c["main"]}" stroke-width="1.8" stroke-linejoin="round"/>'
        f'<path d="M9.5,11 H16 M9.5,14.5 H13" stroke="{c["light"]}" stroke-width="1.5" stroke-linecap="round"/>'
        f'<line x1="22" y1="24" x2="28.5" y2="30.5" stroke="{c["main"]}" stroke-width="3.4" stroke-linecap="round"/>'
        f'<circle cx="18" cy="20" r="5.6" fill="{c["paper"]}" stroke="{c["accent"]}" stroke-width="2.4"/>'
    )


def g_copy(c):
    return (
        f'<rect x="4" y="3" width="15" height="19" rx="1.5" fill="{c["paper"]}" stroke="{c["light"]}" stroke-width="1.8"/>'
        f'<rect x="12" y="10" width="15" height="19" rx="1.5" fill="{c["paper"]}" stroke="{c["main"]}" stroke-width="1.8"/>'
        f'<path d="M15.5,16 H23.5 M15.5,19.5 H23.5 M15.5,23 H20.5" stroke="{c["accent"]}" stroke-width="1.5" stroke-linecap="round"/>'
    )


def g_save(c):
    return (
        f'<path d="M6.5,4 H23 L28,9 V26.5 Q28,28 26.5,28 H6.5 Q5,28 5,26.5 V5.5 Q5,4 6.5,4 Z" fill="{c["main"]}"/>'
        f'<rect x="9" y="4" width="12" height="8" fill="{c["paper"]}"/>'
        f'<rect x="17" y="5.5" width="2.5" height="5" fill="{c["main"]}"/>'
        f'<rect x="9" y="16.5" width="15" height="11.5" rx="1" fill="{c["paper"]}"/>'
        f'<path d="M12,20.5 H21 M12,24 H19" stroke="{c["accent"]}" stroke-width="1.5" stroke-linecap="round"/>'
    )


def g_tables(c):
    return (
        f'<rect x="4" y="6" width="24" height="21" rx="2" fill="{c["paper"]}" stroke="{c["main"]}" stroke-width="1.8"/>'
        f'<path d="M4,8 Q4,6 6,6 H26 Q28,6 28,8 V12 H4 Z" fill="{c["main"]}"/>'
        f'<rect x="4.9" y="17" width="22.2" height="4.5" fill="{c["light"]}" fill-opacity="0.45"/>'
        f'<path d="M4,17 H28 M4,21.5 H28 M12,12 V27 M20,12 V27" stroke="{c["main"]}" stroke-width="1.2"/>'
    )


def _sector(cx, cy, r_out, r_in, a1, a2):
    """Ring sector from angle a1 down to a2 (degrees, 0 = east, 90 = north)."""
    def pt(r, a):
        return f(cx + r * math.cos(math.radians(a))), f(cy - r * math.sin(math.radians(a)))
    x1, y1 = pt(r_out, a1)
    x2, y2 = pt(r_out, a2)
    x3, y3 = pt(r_in, a2)
    x4, y4 = pt(r_in, a1)
    return (f"M{x1},{y1} A{f(r_out)},{f(r_out)} 0 0 1 {x2},{y2} "
            f"L{x3},{y3} A{f(r_in)},{f(r_in)} 0 0 0 {x4},{y4} Z")


def g_hemicycle(c):
    colours = [c["main"], c["accent"], c["light"], c["y2011"]]
    spans = [(180, 118), (116, 66), (64, 30), (28, 0)]
    body = "".join(
        f'<path d="{_sector(16, 25, 13.5, 6.5, a1, a2)}" fill="{col}"/>' for (a1, a2), col in zip(spans, colours)
    )
    return body + f'<path d="M2,27.5 H30" stroke="{c["main"]}" stroke-width="1.8" stroke-linecap="round"/>'


def g_map(c):
    fills = {"08": c["main"], "17": c["accent"], "25": c["light"], "43": c["accent"]}
    return catalonia(2, 2, 28, 28, fills, c["paper"], 0.8, tol=0.35)


def g_bars(c):
    body = f'<path d="M4.5,3.5 V27.5 H29.5" fill="none" stroke="{c["main"]}" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round"/>'
    pairs = [(8, 13, 10), (15.5, 20, 16), (23, 9, 12)]
    for x, h15, h11 in pairs:
        body += f'<rect x="{x}" y="{26 - h15}" width="3" height="{h15}" fill="{c["main"]}"/>'
        body += f'<rect x="{x + 3}" y="{26 - h11}" width="3" height="{h11}" fill="{c["y2011"]}"/>'
    return body


def g_help(c):
    return (
        f'<circle cx="16" cy="16" r="13" fill="{c["main"]}"/>'
        f'<path d="M11.8,12.6 A4.3,4.3 0 1 1 18.4,16.2 C16.9,17.1 16,17.9 16,19.8 V20.6" fill="none" '
        f'stroke="{c["paper"]}" stroke-width="2.9" stroke-linecap="round"/>'
        f'<circle cx="16" cy="24.6" r="1.8" fill="{c["paper"]}"/>'
    )


def g_chevron(direction, fill, arrow):
    d = "M13.5,7 L8.5,12 L13.5,17" if direction == "left" else "M10.5,7 L15.5,12 L10.5,17"
    return (
        f'<circle cx="12" cy="12" r="10.5" fill="{fill}"/>'
        f'<path d="{d}" fill="none" stroke="{arrow}" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>'
    )


GLYPHS = [g_print, g_preview, g_copy, g_save, g_tables, g_hemicycle, g_map, g_bars, g_help]


def place(glyph, x, y, size=32):
    s = size / 32
    scale = "" if s == 1 else f" scale({f(s)})"
    return f'<g transform="translate({f(x)},{f(y)}){scale}">{glyph}</g>\n'


# ---------------------------------------------------------------- pictures

def toolbar_icon(index, state):
    """A toolbar tile: 63 x 46 (the help tile is 71 x 46) on the toolbar band."""
    w, h = (71 if index == 8 else 63), 46
    body = f'<rect width="{w}" height="{h}" fill="{ALT}"/>\n'
    if state == "normal":
        body += f'<rect x="5.5" y="3.5" width="{w - 11}" height="39" rx="7" fill="#ffffff" stroke="#cfd9e6"/>\n'
    elif state == "selected":
        body += f'<rect x="5" y="3" width="{w - 10}" height="40" rx="7" fill="{NAVY}"/>\n'
        body += f'<rect x="{w / 2 - 9}" y="39" width="18" height="2" rx="1" fill="{AMBER}"/>\n'
    body += place(GLYPHS[index](SCHEMES[state]), (w - 32) / 2, 7)
    return svg(w, h, body)


def tab(caption, w, selected):
    h = 37
    body = f'<rect width="{w}" height="{h}" fill="{NAVY}"/>\n'
    if selected:
        top, fill, colour, base = 1, ALT, INK, 24.5
    else:
        top, fill, colour, base = 5, TAB, "#ffffff", 27
    r = 6
    body += (f'<path d="M1,{h} V{top + r} Q1,{top} {1 + r},{top} H{w - 1 - r} Q{w - 1},{top} {w - 1},{top + r} '
             f'V{h} Z" fill="{fill}"/>\n')
    if selected:
        body += f'<path d="M{1 + r},{top} H{w - 1 - r} Q{w - 1},{top} {w - 1},{top + 3} H1 Q1,{top} {1 + r},{top} Z" fill="{AMBER}"/>\n'
    body += (f'<text x="{w / 2}" y="{base}" {FONT} font-size="12" font-weight="bold" '
             f'fill="{colour}" text-anchor="middle">{caption}</text>\n')
    return svg(w, h, body)


def back_button(word):
    w, h = 65, 27
    body = (f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="5" fill="{NAVY}" stroke="{BAND}"/>\n'
            f'<path d="M13,8.5 L8.5,13.5 L13,18.5" fill="none" stroke="{AMBER}" stroke-width="2.4" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'<text x="39" y="18" {FONT} font-size="12" font-weight="bold" fill="#ffffff" '
            f'text-anchor="middle">{word}</text>\n')
    return svg(w, h, body)


def scope_button():
    w, h = 214, 46
    body = (f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{TAB}"/><stop offset="1" stop-color="{NAVY}"/></linearGradient></defs>\n'
            f'<rect width="{w}" height="{h}" fill="{ALT}"/>\n'
            f'<rect x="3.5" y="4.5" width="{w - 7}" height="37" rx="7" fill="url(#g)" stroke="{NAVY}"/>\n'
            # location pin
            f'<path d="M22,33 C17,26.5 14.5,22.5 14.5,19 A7.5,7.5 0 0 1 29.5,19 C29.5,22.5 27,26.5 22,33 Z" fill="{AMBER}"/>\n'
            f'<circle cx="22" cy="19" r="2.8" fill="{NAVY}"/>\n'
            f'<text x="37" y="27.5" {FONT} font-size="13" font-weight="bold" fill="#ffffff">Ámbito / Candidatura</text>\n'
            f'<path d="M190,20 L195,25 L200,20" fill="none" stroke="#ffffff" stroke-width="2" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n')
    return svg(w, h, body)


def main_background():
    w, h = 1024, 720
    fills = {c: "#ffffff" for c in PROVINCES}
    body = (f'<rect width="{w}" height="{h}" fill="#e4eaf2"/>\n'
            f'<rect width="{w}" height="107" fill="{NAVY}"/>\n'
            f'<g opacity="0.13">{catalonia(880, 6, 110, 96, fills, "#ffffff", 0.6, tol=0.6)}</g>\n'
            f'<rect x="29" y="17" width="34" height="3" rx="1.5" fill="{AMBER}"/>\n'
            f'<text x="28" y="44" {FONT} font-size="23" font-weight="bold" fill="#ffffff">VORTANE2015</text>\n'
            f'<text x="29" y="61" {FONT} font-size="12" fill="#bcd0e8">Elecciones municipales 2015</text>\n'
            f'<rect y="107" width="{w}" height="46" fill="{ALT}"/>\n'
            f'<rect y="153" width="{w}" height="1" fill="#c8d3e1"/>\n'
            # frame of the result windows, which sit at (83, 180), 856 x 500
            f'<rect x="84" y="182" width="858" height="502" rx="2" fill="#000000" fill-opacity="0.05"/>\n'
            f'<rect x="82.5" y="179.5" width="857" height="501" fill="#ffffff" stroke="#bfcbda"/>\n'
            f'<text x="83" y="700" {FONT} font-size="10" fill="{MUTED}">Fuente de los datos: Ministerio del Interior</text>\n')
    return svg(w, h, body)


def splash():
    w, h = 656, 411
    fills = {"08": "#ffffff", "17": "#ffffff", "25": "#ffffff", "43": "#ffffff"}
    shade = {"08": 0.34, "17": 0.24, "25": 0.14, "43": 0.2}
    paths = province_paths(392, 22, 240, 256, tol=0.45)
    bcn = fit_point(2.17, 41.39, 392, 22, 240, 256)
    provinces = "".join(
        f'<path d="{paths[c]}" fill="{fills[c]}" fill-opacity="{shade[c]}" stroke="#ffffff" '
        f'stroke-opacity="0.7" stroke-width="1" stroke-linejoin="round"/>\n'
        for c in ("25", "43", "08", "17")
    )
    body = (f'<defs><linearGradient id="cielo" x1="0" y1="0" x2="1" y2="1">'
            f'<stop offset="0" stop-color="{NAVY}"/><stop offset="1" stop-color="{TAB}"/></linearGradient></defs>\n'
            f'<rect width="{w}" height="{h}" fill="#ffffff"/>\n'
            f'<rect width="{w}" height="300" fill="url(#cielo)"/>\n'
            f'{provinces}'
            f'<circle cx="{f(bcn[0])}" cy="{f(bcn[1])}" r="3.5" fill="{AMBER}"/>\n'
            f'<rect x="36" y="78" width="52" height="4" rx="2" fill="{AMBER}"/>\n'
            f'<text x="33" y="136" {FONT} font-size="46" font-weight="bold" fill="#ffffff">VORTANE2015</text>\n'
            f'<text x="36" y="170" {FONT} font-size="22" fill="#d3e2f4">Elecciones municipales 2015</text>\n'
            f'<text x="36" y="198" {FONT} font-size="14" fill="#9fbbdd">Catalunya · 24 de mayo de 2015</text>\n'
            f'<rect y="300" width="{w}" height="3" fill="{AMBER}"/>\n'
            f'<text x="36" y="339" {FONT} font-size="14" font-weight="bold" fill="{NAVY}">Resultados provisionales</text>\n'
            f'<text x="36" y="358" {FONT} font-size="11" fill="{MUTED}">Fuente: Ministerio del Interior</text>\n'
            # the videos hot spot of the window lies over this button: (322, 325), 117 x 36
            f'<rect x="322.5" y="325.5" width="116" height="35" rx="17.5" fill="{AMBER}"/>\n'
            f'<circle cx="342" cy="343" r="10" fill="#ffffff"/>\n'
            f'<path d="M339,337.5 L347,343 L339,348.5 Z" fill="{AMBER}"/>\n'
            f'<text x="392" y="348" {FONT} font-size="14" font-weight="bold" fill="#ffffff" text-anchor="middle">VÍDEOS</text>\n'
            f'<text x="452" y="339" {FONT} font-size="11" fill="{MUTED}">Vídeos de la</text>\n'
            f'<text x="452" y="353" {FONT} font-size="11" fill="{MUTED}">jornada electoral</text>\n'
            f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" stroke="{NAVY}"/>\n')
    return svg(w, h, body)


def cursor_hand():
    # Black outline on white, so it shows on the navy bands and on white windows.
    d = ("M10,3.5 A2.5,2.5 0 0 1 15,3.5 V12.6 A2.4,2.4 0 0 1 19.6,13.2 A2.4,2.4 0 0 1 24.2,14 "
         "A2.4,2.4 0 0 1 28.5,15.2 V22.5 C28.5,27 25.8,30.5 21.5,30.5 H16.8 C13.8,30.5 12.2,29.2 10.4,27 "
         "L4.6,19.6 C3.4,18 5.2,15.8 7.2,17 L10,19.4 Z")
    # Shifted so the fingertip's outline starts on row 1: the hot spot is (12, 1).
    body = (f'<g transform="translate(0,0.7)">'
            f'<path d="{d}" fill="#ffffff" stroke="#000000" stroke-width="1.3" stroke-linejoin="round"/>'
            f'<path d="M15,12.6 V19 M19.6,13.2 V19 M24.2,14 V19.5" stroke="#000000" stroke-width="1" stroke-linecap="round"/>'
            f'</g>\n')
    return svg(32, 32, body)


def close_cross():
    body = ('<rect x="0.5" y="0.5" width="12" height="12" rx="2.5" fill="#ffffff" fill-opacity="0.18"/>\n'
            '<path d="M4,4 L9,9 M9,4 L4,9" stroke="#ffffff" stroke-width="1.7" stroke-linecap="round"/>\n')
    return svg(13, 13, body)


def app_icon():
    fills = {"08": "#ffffff", "17": "#a9c8ee", "25": "#6e97cb", "43": "#a9c8ee"}
    body = (f'<rect x="2" y="2" width="60" height="60" rx="12" fill="{NAVY}"/>\n'
            f'{catalonia(9, 8, 46, 46, fills, NAVY, 1, tol=0.4)}'
            f'<rect x="12" y="54" width="16" height="3" rx="1.5" fill="{AMBER}"/>\n')
    return svg(64, 64, body)


def accept_picture():
    body = (f'<path d="M6,11 L10,15 L17.5,6.5" fill="none" stroke="{NAVY}" stroke-width="2.6" '
            f'stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'<text x="57" y="15" {FONT} font-size="12" font-weight="bold" fill="{INK}" text-anchor="middle">Aceptar</text>\n')
    return svg(98, 21, body)


def small_icon(index):
    return svg(24, 24, place(GLYPHS[index](SCHEMES["normal"]), 0, 0, 24))


def chevron_icon(direction, enabled):
    fill = NAVY if enabled else "#c6cdd7"
    return svg(24, 24, g_chevron(direction, fill, "#ffffff"))


def resize_grip():
    body = "".join(
        f'<path d="M{14 - k},{14} L14,{14 - k}" stroke="#9aa8ba" stroke-width="1.2" stroke-linecap="round"/>\n'
        for k in (4, 8, 12))
    return svg(15, 15, body)


def election_logo():
    fills = {"08": "#ffffff", "17": "#d6e3f2", "25": "#a9c8ee", "43": "#d6e3f2"}
    body = (f'{catalonia(3, 6, 50, 54, fills, BAND, 0.8, tol=0.4)}'
            f'<text x="58" y="33" {FONT} font-size="16" font-weight="bold" fill="#ffffff">VORTANE2015</text>\n'
            f'<rect x="59" y="39" width="26" height="2.5" rx="1.2" fill="{AMBER}"/>\n'
            f'<text x="58" y="55" {FONT} font-size="11.5" fill="#d6e3f2">Municipales 2015</text>\n')
    return svg(180, 66, body)


def client_logo():
    body = ('<rect x="13" y="5" width="18" height="20" rx="1" fill="#d6e3f2" transform="rotate(-8 22 15)"/>\n'
            f'<path d="M16.5,12 H25.5 M16.5,16 H23" stroke="{BAND}" stroke-width="1.4" '
            f'stroke-linecap="round" transform="rotate(-8 22 15)"/>\n'
            '<rect x="5" y="20" width="34" height="25" rx="2.5" fill="#ffffff"/>\n'
            f'<rect x="11" y="19" width="22" height="3.5" rx="1.5" fill="{BAND}"/>\n'
            f'<rect x="5" y="37" width="34" height="3" fill="{AMBER}"/>\n'
            f'<text x="48" y="24" {FONT} font-size="15" font-weight="bold" fill="#ffffff">CATALUNYA</text>\n'
            f'<text x="48" y="40" {FONT} font-size="11" fill="#d6e3f2">Resultados 2015</text>\n')
    return svg(159, 50, body)


# ---------------------------------------------------------------- the list

TOOL_NAMES = ["print", "preview", "copy", "save", "back to the tables",
              "hemicycle", "map", "bar chart", "help"]
TABS = [("PARTICIPACIÓN", 133), ("ESCRUTINIO", 130), ("CANDIDATURAS", 130), ("ANÁLISIS", 137)]


def catalogue():
    """(resource path under :/imagenes, file on disk or None for an alias of
    another entry, svg text, description, user) for every picture."""
    items = []

    def add(res, text, what, who, disk=None):
        items.append((res, disk or res, text, what, who))

    for i, (cap, w) in enumerate(TABS):
        add(f"ListaMenu/{i + 1}.svg", tab(cap, w, False), f"tab {cap}, not selected",
            f"`frmMenu.MenuFichas({i})`")
    for i, (cap, w) in enumerate(TABS):
        add(f"ListaMenu/{i + 5}.svg", tab(cap, w, True), f"tab {cap}, selected",
            f"`frmMenu.MenuFichas({i})`")
    add("ListaMenu/9.svg", back_button("Volver"), "back button \"Volver\" (Spanish)", "`volver` of the map and chart windows")
    add("ListaMenu/10.svg", back_button("Tornar"), "back button \"Tornar\" (Catalan)", "`volver` of the map and chart windows")

    for i in range(9):
        add(f"listaIconos/{i + 1}.svg", toolbar_icon(i, "normal"), f"{TOOL_NAMES[i]}, enabled",
            f"`frmMenu.menuIconos({i})`")
    for i in range(9):
        add(f"listaIconos/{i + 10}.svg", toolbar_icon(i, "disabled"), f"{TOOL_NAMES[i]}, disabled",
            f"`frmMenu.menuIconos({i})`")
    for k, i in enumerate((4, 5, 6, 7)):
        add(f"listaIconos/{19 + k}.svg", toolbar_icon(i, "selected"), f"{TOOL_NAMES[i]}, its view in front",
            f"`frmMenu.menuIconos({i})`")

    add("frmMenu/fondo.svg", main_background(), "background of the main window", "`frmMenu`")
    add("frmMenu/btSelAmbito.svg", scope_button(), "scope button", "`frmMenu.btSelAmbito`")
    add("frmEntrada/fondo.svg", splash(), "splash background; the videos button lies under `lb(1)`",
        "`frmEntrada`")
    add("comun/mano.svg", cursor_hand(), "hand pointer, hot spot (12, 1)",
        "mouse icon of `frmMenu.menuIconos(1)` and of every control that copies it")
    add("comun/cerrar.svg", close_cross(), "close cross, white, for the navy caption bar",
        "`Cerrar` of `frmSeleccion`, `F_Escrutinio_Anterior`, `F_Diputacion`, `F_SelecDip`")
    add("comun/icono.svg", app_icon(), "program icon", "window icon")
    add("comun/volver.svg", None, "= `ListaMenu/9.svg`", "`volver` (Spanish)", disk="ListaMenu/9.svg")

    add("F_Escrutinio_Anterior/btAceptar.svg", accept_picture(), "\"Aceptar\" with a tick",
        "`F_Escrutinio_Anterior.btAceptar`")
    for i in range(4):
        add(f"F_Diputacion/menuIconos({i}).svg", small_icon(i), TOOL_NAMES[i],
            f"`F_Diputacion.menuIconos({i})`", disk=f"F_Diputacion/menuIconos{i}.svg")

    add("F_Imprimir/Cmd(0).svg", small_icon(0), "print", "`F_Imprimir.Cmd(0)`", disk="F_Imprimir/Cmd0.svg")
    add("listaMapas/1.svg", chevron_icon("left", False), "previous page, disabled", "`F_Imprimir.Cmd(1)`")
    add("listaMapas/2.svg", chevron_icon("left", True), "previous page, enabled", "`F_Imprimir.Cmd(1)`")
    add("listaMapas/3.svg", chevron_icon("right", False), "next page, disabled", "`F_Imprimir.Cmd(2)`")
    add("listaMapas/4.svg", chevron_icon("right", True), "next page, enabled", "`F_Imprimir.Cmd(2)`")
    add("F_Imprimir/logoElecciones.svg", election_logo(), "election logo, for the blue report band",
        "`F_Imprimir.logoElecciones`")
    add("F_Imprimir/logoEleccionesImpresora.svg", None, "= `F_Imprimir/logoElecciones.svg`",
        "`F_Imprimir.logoEleccionesImpresora`", disk="F_Imprimir/logoElecciones.svg")
    add("F_Imprimir/logoCliente.svg", client_logo(), "client logo, for the blue report band",
        "`F_Imprimir.logoCliente`")
    add("F_Imprimir/logoClienteImpresora.svg", None, "= `F_Imprimir/logoCliente.svg`",
        "`F_Imprimir.logoClienteImpresora`", disk="F_Imprimir/logoCliente.svg")

    add("F_BarrasEscrutinio/MenuIconos(3).svg", None, "= `listaMapas/2.svg` (page 1)",
        "`F_BarrasEscrutinio.MenuIconos(3)`", disk="listaMapas/2.svg")
    add("F_BarrasEscrutinio/MenuIconos(4).svg", None, "= `listaMapas/4.svg` (page 2)",
        "`F_BarrasEscrutinio.MenuIconos(4)`", disk="listaMapas/4.svg")
    add("ctlResizer/grip.svg", resize_grip(), "resize grip", "`ctlResizer`")
    return items


def size_of(text):
    import re
    m = re.search(r'<svg [^>]*width="(\d+)" height="(\d+)"', text)
    return int(m.group(1)), int(m.group(2))


def main():
    items = catalogue()
    by_disk = {}
    for res, disk, text, _what, _who in items:
        if text is not None:
            path = os.path.join(OUT, disk)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(text)
            by_disk[disk] = text

    # The two window backgrounds also as PNG, drawn by Qt's SVG renderer at
    # their size: the windows load the bitmap, so start-up does not rasterise
    # the SVG (tst_recursos checks that each copy matches its SVG).
    render = os.environ.get("VT_SVG_RENDER")
    png_rows = []
    for folder, w, h, what in (("frmEntrada", 656, 411, "the splash background as a bitmap"),
                               ("frmMenu", 1024, 720, "the main window's background as a bitmap")):
        disk = os.path.join(OUT, folder, "fondo.png")
        if render:
            subprocess.run([render, os.path.join(OUT, folder, "fondo.svg"), disk], check=True)
        if os.path.exists(disk):
            png_rows.append((f"{folder}/fondo.png", f"{folder}/fondo.png", w, h, what, f"`{folder}`"))

    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/imagenes">']
    rows = []
    for res, disk, _text, what, who in items:
        lines.append(f'  <file alias="{res}">imagenes/{disk}</file>')
        w, h = size_of(by_disk[disk])
        rows.append((res, w, h, what, who))
    for res, disk, w, h, what, who in png_rows:
        lines.append(f'  <file alias="{res}">imagenes/{disk}</file>')
        rows.append((res, w, h, what, who))
    lines += ['</qresource>', '</RCC>', '']
    with open(os.path.join(HERE, "vortane.qrc"), "w", encoding="utf-8") as fh:
        fh.write("\n".join(lines))

    table = ["| resource | px | shows | used by |", "|---|---|---|---|"]
    table += [f"| `:/imagenes/{r}` | {w} × {h} | {what} | {who} |" for r, w, h, what, who in rows]
    readme = os.path.join(HERE, "README.md")
    with open(readme, encoding="utf-8") as fh:
        text = fh.read()
    start, end = "<!-- table -->", "<!-- /table -->"
    a, b = text.index(start) + len(start), text.index(end)
    with open(readme, "w", encoding="utf-8") as fh:
        fh.write(text[:a] + "\n" + "\n".join(table) + "\n" + text[b:])
    print(f"{len(items)} pictures written", file=sys.stderr)


if __name__ == "__main__":
    main()
