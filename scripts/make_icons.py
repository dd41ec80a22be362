#!/usr/bin/env python3
"""Draws the look-and-feel icon set and writes it as path-stream byte arrays
(src/gui/laf/VxIcons.cpp). Each icon is built from simple shapes on a small grid, holes wound
against their outline (non-zero rule), then stretched to its exact width-to-height ratio.
Run again after changing a shape: python3 scripts/make_icons.py"""
import math
import os
import struct

K = 0.5522847498  # cubic handle length of a quarter circle

# A sub-path: start point, segments ('l', p) / ('q', c, p) / ('b', c1, c2, p), always closed.
class Sub:
    def __init__(self, start):
        self.start = start
        self.segs = []

    def line(self, p):
        self.segs.append(('l', p))
        return self

    def quad(self, c, p):
        self.segs.append(('q', c, p))
        return self

    def cubic(self, c1, c2, p):
        self.segs.append(('b', c1, c2, p))
        return self

    def points(self):
        pts = [self.start]
        for s in self.segs:
            pts.extend(s[1:])
        return pts

    def area(self):
        pts = [self.start] + [s[-1] for s in self.segs]
        return 0.5 * sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
                         for i in range(len(pts)))

    def reversed(self):
        ends = [self.start] + [s[-1] for s in self.segs]
        r = Sub(ends[-1])
        for i in range(len(self.segs) - 1, -1, -1):
            s, to = self.segs[i], ends[i]
            if s[0] == 'l':
                r.line(to)
            elif s[0] == 'q':
                r.quad(s[1], to)
            else:
                r.cubic(s[2], s[1], to)
        return r

    def mapped(self, f):
        r = Sub(f(self.start))
        for s in self.segs:
            r.segs.append((s[0],) + tuple(f(p) for p in s[1:]))
        return r


def solid(sub):
    return sub if sub.area() >= 0 else sub.reversed()


def hole(sub):
    return sub.reversed() if sub.area() > 0 else sub


def poly(pts):
    s = Sub(pts[0])
    for p in pts[1:]:
        s.line(p)
    return s


def rect(x, y, w, h):
    return poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)])


def rrect(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    k = r * (1 - K)
    s = Sub((x + r, y))
    s.line((x + w - r, y)).cubic((x + w - k, y), (x + w, y + k), (x + w, y + r))
    s.line((x + w, y + h - r)).cubic((x + w, y + h - k), (x + w - k, y + h), (x + w - r, y + h))
    s.line((x + r, y + h)).cubic((x + k, y + h), (x, y + h - k), (x, y + h - r))
    s.line((x, y + r)).cubic((x, y + k), (x + k, y), (x + r, y))
    return s


def ellipse(cx, cy, rx, ry):
    s = Sub((cx + rx, cy))
    s.cubic((cx + rx, cy + K * ry), (cx + K * rx, cy + ry), (cx, cy + ry))
    s.cubic((cx - K * rx, cy + ry), (cx - rx, cy + K * ry), (cx - rx, cy))
    s.cubic((cx - rx, cy - K * ry), (cx - K * rx, cy - ry), (cx, cy - ry))
    s.cubic((cx + K * rx, cy - ry), (cx + rx, cy - K * ry), (cx + rx, cy))
    return s


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def ring(cx, cy, R, r):
    return [solid(circle(cx, cy, R)), hole(circle(cx, cy, r))]


def arc_pts(cx, cy, r, a0, a1, step=math.radians(8)):
    n = max(2, int(abs(a1 - a0) / step) + 1)
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / (n - 1)), cy + r * math.sin(a0 + (a1 - a0) * i / (n - 1)))
            for i in range(n)]


def band(cx, cy, R, r, a0, a1, round_caps=False):
    """Annular sector from angle a0 to a1 (radians, y downwards, so growing angles turn clockwise)."""
    outer, inner = arc_pts(cx, cy, R, a0, a1), arc_pts(cx, cy, r, a1, a0)
    pts = outer[:]
    if round_caps:
        pts += cap_pts(outer[-1], inner[0])
    pts += inner
    if round_caps:
        pts += cap_pts(inner[-1], outer[0])
    return solid(poly(pts))


def cap_pts(a, b):
    """Half circle from a to b, bulging to the left of a->b (outwards for a clockwise outline)."""
    cx, cy = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    r = math.hypot(b[0] - a[0], b[1] - a[1]) / 2
    a0 = math.atan2(a[1] - cy, a[0] - cx)
    return arc_pts(cx, cy, r, a0, a0 + math.pi, math.radians(20))[1:-1]


def stroke_sides(pts, width, cap='butt'):
    """Left and right edges of a polyline of the given width, mitred joins."""
    hw = width / 2
    n = len(pts)

    def normal(i):
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        d = math.hypot(x1 - x0, y1 - y0)
        return (-(y1 - y0) / d, (x1 - x0) / d)

    def side(sign):
        out = []
        for i in range(n):
            if i in (0, n - 1):
                nx, ny = normal(0 if i == 0 else n - 2)
                m = 1
            else:
                (ax, ay), (bx, by) = normal(i - 1), normal(i)
                nx, ny = ax + bx, ay + by
                ln = math.hypot(nx, ny)
                nx, ny = nx / ln, ny / ln
                m = 1 / max(0.25, nx * ax + ny * ay)
            out.append((pts[i][0] + sign * nx * hw * m, pts[i][1] + sign * ny * hw * m))
        return out

    left, right = side(1), side(-1)
    if cap == 'square':
        for end, prev in ((0, 1), (n - 1, n - 2)):
            ln = math.hypot(pts[end][0] - pts[prev][0], pts[end][1] - pts[prev][1])
            dx, dy = (pts[end][0] - pts[prev][0]) / ln * hw, (pts[end][1] - pts[prev][1]) / ln * hw
            left[end] = (left[end][0] + dx, left[end][1] + dy)
            right[end] = (right[end][0] + dx, right[end][1] + dy)
    return left, right


def stroke(pts, width, cap='butt'):
    left, right = stroke_sides(pts, width, cap)
    return solid(poly(left + right[::-1]))


def round_end(c, a, b):
    """The two half circles round centre c from a to b."""
    a0 = math.atan2(a[1] - c[1], a[0] - c[0])
    r = math.hypot(a[0] - c[0], a[1] - c[1])
    return [arc_pts(c[0], c[1], r, a0, a0 + d, math.radians(20))[1:-1] for d in (math.pi, -math.pi)]


def arrow(tail, tip, shaft, head_w, head_len):
    """Seven-point arrow from tail to tip."""
    dx, dy = tip[0] - tail[0], tip[1] - tail[1]
    ln = math.hypot(dx, dy)
    ux, uy = dx / ln, dy / ln
    nx, ny = -uy, ux
    bx, by = tip[0] - ux * head_len, tip[1] - uy * head_len
    s, h = shaft / 2, head_w / 2
    return solid(poly([(tail[0] + nx * s, tail[1] + ny * s), (bx + nx * s, by + ny * s), (bx + nx * h, by + ny * h),
                       tip, (bx - nx * h, by - ny * h), (bx - nx * s, by - ny * s),
                       (tail[0] - nx * s, tail[1] - ny * s)]))


def cross(cx, cy, arm, thick, angle=45):
    """Plus of four arms (rotated by `angle` degrees: 45 gives an X)."""
    a, t = arm, thick / 2
    pts = [(t, -a), (t, -t), (a, -t), (a, t), (t, t), (t, a), (-t, a), (-t, t), (-a, t), (-a, -t), (-t, -t), (-t, -a)]
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    return solid(poly([(cx + x * c - y * s, cy + x * s + y * c) for x, y in pts]))


def merge(subs):
    """One sub-path holding several: zero-area bridges join them, so the non-zero rule still
    fills each as if it stood alone (holes stay holes)."""
    out = Sub(subs[0].start)
    out.segs = list(subs[0].segs) + [('l', subs[0].start)]
    for s in subs[1:]:
        out.line(s.start)
        out.segs += s.segs
        out.line(s.start)
        out.line(subs[0].start)
    return out


def mirror_x(subs):
    return [s.mapped(lambda p: (-p[0], p[1])).reversed() for s in subs]


def flip_y(subs):
    return [s.mapped(lambda p: (p[0], -p[1])).reversed() for s in subs]


def rotate(subs, deg, cx=0, cy=0):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return [sub.mapped(lambda p: (cx + (p[0] - cx) * c - (p[1] - cy) * s, cy + (p[0] - cx) * s + (p[1] - cy) * c))
            for sub in subs]


# A stroke with round caps: each end gets the half circle that points away from the line.
def stroke_round(pts, width):
    left, right = stroke_sides(pts, width)

    def cap(c, a, b, away):
        return max(round_end(c, a, b),
                   key=lambda arc: (arc[len(arc) // 2][0] - c[0]) * away[0] + (arc[len(arc) // 2][1] - c[1]) * away[1])

    def unit(p, q):
        ln = math.hypot(p[0] - q[0], p[1] - q[1])
        return ((p[0] - q[0]) / ln, (p[1] - q[1]) / ln)

    full = left + cap(pts[-1], left[-1], right[-1], unit(pts[-1], pts[-2])) + right[::-1] + \
        cap(pts[0], right[0], left[0], unit(pts[0], pts[1]))
    return solid(poly(full))


#==============================================================================
def power(thick):
    gap = math.radians(60)
    top = -math.pi / 2
    return [band(12, 13, 10, 10 - thick, top + gap / 2, top + 2 * math.pi - gap / 2, True),
            solid(rrect(12 - thick / 2, 1, thick, 12, thick / 2))]


def lock(open_):
    parts = []
    if open_:
        shackle = [(7, 12), (7, 7)] + arc_pts(12, 7, 5, math.pi, 2 * math.pi)[1:-1] + [(17, 7), (17, 9)]
        shackle = [(x, y - 3) for x, y in shackle]
    else:
        shackle = [(7, 12), (7, 7)] + arc_pts(12, 7, 5, math.pi, 2 * math.pi)[1:-1] + [(17, 7), (17, 12)]
    parts.append(stroke(shackle, 2))
    parts += [solid(rrect(3, 11, 18, 13, 2)), hole(rrect(5, 13, 14, 9, 1)), solid(circle(12, 17, 1.6))]
    if not open_:
        parts.append(solid(rect(11.4, 17.5, 1.2, 2.8)))
    return parts


def toggle(knob_right):
    cx = 17 if knob_right else 7
    return [solid(rrect(0, 2, 24, 12, 6)), hole(rrect(1.5, 3.5, 21, 9, 4.5))] + ring(cx, 8, 4, 2.6)


def folder_silhouette():
    return [(0, 1), (7, 1), (9, 3.5), (20, 3.5), (20, 16), (0, 16)]


def arrow_pair(dashed):
    if not dashed:
        return [arrow((0, 4), (20, 4), 2, 7, 5), arrow((20, 13), (0, 13), 2, 7, 5)]
    parts = []
    for y, d in ((4, 1), (13, -1)):
        x0 = 0 if d == 1 else 20
        parts += [solid(rect(min(x0, x0 + d * 4), y - 1, 4, 2)), solid(rect(min(x0 + d * 6, x0 + d * 10), y - 1, 4, 2))]
        tipx = 20 if d == 1 else 0
        parts.append(solid(poly([(tipx - d * 7, y - 3.5), (tipx, y), (tipx - d * 7, y + 3.5)])))
    return parts


def two():
    pts = arc_pts(19, 3.2, 2.2, math.radians(200), math.radians(380)) + [(16.8, 8.5), (21.6, 8.5)]
    return stroke(pts, 1.2)


def question():
    hook = arc_pts(6, 6, 5, math.radians(180), math.radians(400)) + [(6, 13), (6, 16)]
    return [stroke_round(hook, 2.4), solid(circle(6, 21, 1.6))]


def pingpong():
    # Blade with a rim, the handle down to the left, the ball up to the right.
    return [solid(circle(13, 10, 9)), hole(circle(13, 10, 7.8)), solid(circle(13, 10, 6.8)),
            stroke([(7.5, 15.5), (1.5, 21.5)], 4.2), solid(circle(22.5, 2.5, 2.5))]


def metronome():
    body = solid(poly([(7, 0), (13, 0), (17, 26), (3, 26)]))
    inner = hole(poly([(8.2, 1.8), (11.8, 1.8), (15, 22), (5, 22)]))
    pendulum = stroke([(10, 22), (3.2, 4)], 1.6, 'butt')
    weight = solid(rect(4.5, 8, 3, 2.5))
    return [merge([body, inner, pendulum, weight])]


def edit_pencil():
    body = solid(poly([(0, 24), (2, 17), (16, 3), (21, 8), (7, 22)]))
    cap = solid(poly([(17.5, 1.5), (19.5, -0.5), (24.5, 4.5), (22.5, 6.5)]))
    return [body, cap]


def refresh():
    a0, a1 = math.radians(-60), math.radians(-60 + 300)
    cx, cy, R, r = 12, 12, 10, 7.4
    outer, inner = arc_pts(cx, cy, R, a0, a1), arc_pts(cx, cy, r, a1, a0)
    # head at the end (a1), pointing along the clockwise tangent
    tx, ty = -math.sin(a1), math.cos(a1)
    mx, my = cx + (R + r) / 2 * math.cos(a1), cy + (R + r) / 2 * math.sin(a1)
    ox, oy = math.cos(a1), math.sin(a1)
    head = [(mx + ox * 5, my + oy * 5), (mx + tx * 5, my + ty * 5), (mx - ox * 5, my - oy * 5)]
    return [solid(poly(outer + head + inner))]


def redo():
    cx, cy, R, r = 10, 12, 9, 5.5
    outer = arc_pts(cx, cy, R, math.pi, 2 * math.pi)
    inner = arc_pts(cx, cy, r, 2 * math.pi, math.pi)
    head = [(cx + R + 3, cy), ((cx + (R + r) / 2), cy + 6), (cx + r - 3, cy)]
    return [solid(poly([(cx - R, cy + 3)] + outer + head + inner + [(cx - r, cy + 3)]))]


def interp_lin():
    pts = [(2, 12), (9, 3), (16, 10), (22, 2)]
    parts = [stroke(pts, 1.2)] + [solid(circle(x, y, 2)) for x, y in pts]
    return [merge(parts)]


def fuel_pump():
    hose = [(14, 6), (17, 6), (19, 9), (19, 19), (17.5, 21), (16, 19), (16, 13), (14, 13)]
    return [solid(rrect(0, 2, 14, 22, 1.5)), hole(rect(2.5, 5, 9, 6)), stroke(hose, 1.5)]


def connect():
    line = stroke([(20, 0), (20, 14), (6, 14)], 2.4)
    head = solid(poly([(7, 8.5), (1, 14), (7, 19.5)]))
    return [merge([line, head])]


def load_box():
    pts = [(1.5, 6)] + [(1.5, 3)] + arc_pts(4, 3, 2.5, math.pi, 1.5 * math.pi)[1:] + [(20, 0.5)] + \
          arc_pts(20, 3, 2.5, 1.5 * math.pi, 2 * math.pi)[1:] + [(22.5, 16)] + \
          arc_pts(20, 16, 2.5, 0, 0.5 * math.pi)[1:] + [(4, 18.5)] + arc_pts(4, 16, 2.5, 0.5 * math.pi, math.pi)[1:] + \
          [(1.5, 13)]
    return [stroke(pts, 1.6), arrow((-3, 9.5), (13, 9.5), 2, 7, 5)]


def grid():
    parts = []
    w, h, g = 6.5, 9, 1.5
    for row in range(2):
        for col in range(3):
            x, y = col * (w + g), row * (h + g)
            if (row + col) % 2 == 0:
                parts.append(solid(rect(x, y, w, h)))
            else:
                parts += [solid(rect(x, y, w, h)), hole(rect(x + 1.2, y + 1.2, w - 2.4, h - 2.4))]
    return parts


def ring_in_thirds(cx, cy, R, r):
    return [band(cx, cy, R, r, math.radians(a), math.radians(a + 120)) for a in (-90, 30, 150)]


def tag_del():
    tag = solid(poly([(0, 8), (7, 0), (20, 0), (20, 16), (7, 16)]))
    return [tag, hole(cross(12.5, 8, 4.5, 1.8))]


def phi():
    return ring(12, 12, 10, 8) + [stroke([(4, 21), (20, 3)], 2.2)]


def slider_tracks():
    parts = []
    for y, k in ((4, 7), (12, 16), (20, 10)):
        parts += [solid(rrect(0, y - 1, 24, 2, 1)), solid(circle(k, y, 2.8))]
    return parts


def unit_bars():
    return [solid(rrect(x, 12 - h / 2, 2.6, h, 1.3)) for x, h in ((0, 8), (5, 16), (10, 24), (15, 12), (20, 6))]


def sound_bars():
    return [solid(rrect(x, 12 - h / 2, 1.6, h, 0.8)) for x, h in ((0, 10), (4.7, 24), (9.4, 16), (14.1, 6))]


def info_disc():
    return [solid(circle(12, 12, 12)), hole(circle(12.8, 6.2, 1.8)),
            hole(poly([(11.4, 10), (14, 10), (12.6, 19), (10, 19)]))]


def brw_info():
    return ring(12, 12, 11, 9.4) + [solid(circle(12, 7, 1.5)), solid(rect(11, 10, 2, 7.5)), solid(rect(9.5, 16.5, 5, 1.5))]


def add2():
    # A plus with round arm ends: each arm is a stroke with round caps, merged.
    return [merge([stroke_round([(12, 2), (12, 22)], 3.2), stroke_round([(2, 12), (22, 12)], 3.2)])]


ICONS = [
    # name, width : height, parts, shapes
    ('svgPop', 1.00, lambda: [stroke([(13, 4), (4, 4), (4, 20), (20, 20), (20, 11)], 2),
                               arrow((11, 13), (21, 3), 2, 7, 5)]),
    ('infoSvgData', 1.00, info_disc),
    ('redoSvgData', 1.33, redo),
    ('undoSvgData', 1.33, lambda: mirror_x(redo())),
    ('menuSvgData', 1.40, lambda: [solid(rrect(0, y, 14, 2, 1)) for y in (0, 4.5, 9)]),
    ('arrowRightSvgData', 0.59, lambda: [stroke_round([(0, 0), (6, 6), (0, 12)], 2)]),
    ('arrowLeftSvgData', 0.60, lambda: [stroke_round([(6, 0), (0, 6), (6, 12)], 2)]),
    ('svgLockClose', 0.77, lambda: lock(False)),
    ('svgLockOpen', 0.77, lambda: lock(True)),
    ('svgStepOnOff', 0.99, lambda: power(1.4)),
    ('svgInterpLin', 1.83, interp_lin),
    ('svgSat', 0.80, fuel_pump),
    ('svgExp', 1.07, lambda: [cross(8, 13, 9, 2.4), two()]),
    ('svgDwn2', 1.59, lambda: [stroke([(0, 0), (8, 5), (16, 0)], 1.6)]),
    ('svgUp2', 1.59, lambda: [stroke([(0, 5), (8, 0), (16, 5)], 1.6)]),
    ('svgBrwRead', 1.23, load_box),
    ('svgBrwUp', 0.97, lambda: [arrow((10, 20), (10, 0), 2.6, 12, 8)]),
    ('svgBrwMenu', 1.47, lambda: [solid(rect(0, y, 22, 1.2)) for y in (0, 7, 14)]),
    ('svgBrwRefresh', 1.00, refresh),
    ('svgBrwInfo', 1.00, brw_info),
    ('svgBrwStp', 1.00, lambda: ring(12, 12, 11, 9.4) + [solid(rect(8, 8, 4, 8)), solid(rect(12, 8, 4, 8))]),
    ('svgBrwPly', 1.00, lambda: ring(12, 12, 11, 9.4) + [solid(poly([(9, 7), (17, 12), (9, 12)])),
                                                          solid(poly([(9, 12), (17, 12), (9, 17)]))]),
    ('svgFolder2', 1.31, lambda: [solid(poly(folder_silhouette())), hole(rect(1.5, 5, 17, 9.5)),
                                   hole(poly([(1.5, 2.5), (6.4, 2.5), (7.2, 3.5), (1.5, 3.5)]))]),
    ('svgSound', 0.70, sound_bars),
    ('svgModTarget', 1.00, lambda: ring(12, 12, 11, 9.4) + [cross(12, 12, 6, 2, 0)]),
    ('svgDown2', 1.00, lambda: [arrow((2, 2), (20, 20), 2.4, 9, 7)]),
    ('svgUp', 1.00, lambda: [arrow((2, 20), (20, 2), 2.4, 9, 7)]),
    ('svgFlat', 1.36, lambda: [arrow((0, 6), (20, 6), 2.4, 11, 7)]),
    ('svgBar', 1.00, lambda: [solid(rect(0, 8, 4, 8)), solid(rect(6, 0, 4, 16)), solid(rect(12, 4, 4, 12))]),
    ('svgDel', 1.25, tag_del),
    ('svgPwr', 1.00, lambda: power(2.8)),
    ('svgTglOf', 1.81, lambda: toggle(False)),
    ('svgTglOn', 1.81, lambda: toggle(True)),
    ('svgBack', 0.58, lambda: [stroke_round([(6, 0), (0, 6), (6, 12)], 1.2)]),
    ('svgPhi', 1.01, phi),
    ('svgDice', 1.00, lambda: [solid(rrect(0, 0, 24, 24, 4))] +
                               [hole(circle(x, y, 2.2)) for x, y in ((6, 6), (18, 6), (12, 12), (6, 18), (18, 18))]),
    ('svgChart', 1.00, lambda: [solid(rrect(0, 0, 24, 24, 3)), hole(rrect(2, 2, 20, 20, 1.5)),
                                solid(rect(6, 11, 3, 7)), solid(rect(10.5, 6, 3, 12)), solid(rect(15, 9, 3, 9))]
                               + [solid(rect(5, 18.5, 14, 1))]),
    ('svgFolder', 1.25, lambda: [solid(poly(folder_silhouette()))]),
    ('svgGrid', 1.11, grid),
    ('svgRule', 8.00, lambda: [solid(rect(0, 0, 16, 2))]),
    ('svgEdit', 1.00, edit_pencil),
    ('svgMenu2', 1.56, lambda: [solid(rect(0, y, 14, 1.6)) for y in (0, 3.7, 7.4)]),
    ('svgAdd2', 1.00, add2),
    ('svgArrow', 1.24, lambda: [solid(poly([(0, 10), (6.2, 0), (12.4, 10)]))]),
    ('svgConnect', 0.88, connect),
    ('svgArrowLeft', 0.59, lambda: [stroke([(6, 0), (0, 6), (6, 12)], 1, 'square')]),
    ('svgMenu', 1.00, lambda: [solid(rrect(0, 0, 24, 24, 3)), hole(rrect(2, 2, 20, 20, 1.5))] +
                              [solid(rect(6, y, 12, 1.8)) for y in (7, 11.1, 15.2)]),
    ('svgAdd', 1.00, lambda: [solid(rrect(0, 0, 24, 24, 4)), hole(cross(12, 12, 7, 2.6, 0))]),
    ('svgForeBackArrow2', 1.12, lambda: arrow_pair(True)),
    ('svgForeBackArrow', 1.29, lambda: arrow_pair(False)),
    ('svgQuestion', 0.60, question),
    ('svgCross', 1.00, lambda: [cross(12, 12, 11, 3)]),
    ('svgLeft', 0.62, lambda: [stroke([(7, 0), (0, 6), (7, 12)], 2.6, 'square')]),
    ('svgClose', 1.00, lambda: [cross(12, 12, 11, 1.2)]),
    ('svgRev', 0.59, lambda: [stroke_round([(6, 0), (0, 6), (6, 12)], 1.2)]),
    ('svgPingPong', 1.02, pingpong),
    ('svgMetronome', 0.56, metronome),
    ('svgUnit', 1.10, unit_bars),
    ('svgStep', 1.00, slider_tracks),
    ('svgMenu3', 1.50, lambda: [solid(rect(0, y, 15, 1.2)) for y in (0, 4.4, 8.8)]),
    ('svgMenu4', 4.00, lambda: [solid(circle(x, 1.5, 1.5)) for x in (1.5, 6, 10.5)]),
    ('svgCrcl', 1.00, lambda: ring_in_thirds(12, 12, 11, 9.4)),
]

# Sub-path counts the look-and-feels rely on.
PARTS = dict(svgPop=2, infoSvgData=3, redoSvgData=1, undoSvgData=1, menuSvgData=3, arrowRightSvgData=1,
             arrowLeftSvgData=1, svgLockClose=5, svgLockOpen=4, svgStepOnOff=2, svgInterpLin=1, svgSat=3, svgExp=2,
             svgDwn2=1, svgUp2=1, svgBrwRead=2, svgBrwUp=1, svgBrwMenu=3, svgBrwRefresh=1, svgBrwInfo=5, svgBrwStp=4,
             svgBrwPly=4, svgFolder2=3, svgSound=4, svgModTarget=3, svgDown2=1, svgUp=1, svgFlat=1, svgBar=3,
             svgDel=2, svgPwr=2, svgTglOf=4, svgTglOn=4, svgBack=1, svgPhi=3, svgDice=6, svgChart=6, svgFolder=1,
             svgGrid=9, svgRule=1, svgEdit=2, svgMenu2=3, svgAdd2=1, svgArrow=1, svgConnect=1, svgArrowLeft=1,
             svgMenu=5, svgAdd=2, svgForeBackArrow2=6, svgForeBackArrow=2, svgQuestion=2, svgCross=1, svgLeft=1,
             svgClose=1, svgRev=1, svgPingPong=5, svgMetronome=1, svgUnit=5, svgStep=6, svgMenu3=3, svgMenu4=3,
             svgCrcl=3)

GRID = 24.0


def normalise(subs, ratio):
    pts = [p for s in subs for p in s.points()]
    x0, x1 = min(p[0] for p in pts), max(p[0] for p in pts)
    y0, y1 = min(p[1] for p in pts), max(p[1] for p in pts)
    w, h = x1 - x0, y1 - y0
    # Stretch to the exact ratio, then fit the larger side to the grid.
    sx = ratio * h / w
    scale = GRID / max(w * sx, h)
    return [s.mapped(lambda p: (round((p[0] - x0) * sx * scale, 3), round((p[1] - y0) * scale, 3))) for s in subs]


def stream(subs):
    out = bytearray(b'n')
    f = lambda *v: struct.pack('<%df' % len(v), *v)
    for s in subs:
        out += b'm' + f(*s.start)
        for seg in s.segs:
            out += seg[0].encode() + f(*[c for p in seg[1:] for c in p])
        out += b'c'
    out += b'e\0\0'
    return bytes(out)


def main():
    assert len(ICONS) == 62 and len(PARTS) == 62
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    lines = ['// Written by scripts/make_icons.py: edit the shapes there, not the bytes here.',
             '#include "gui/laf/VxIcons.h"', '', 'namespace VxIcons::data', '{']
    table = []
    for name, ratio, make in ICONS:
        subs = normalise(make(), ratio)
        assert len(subs) == PARTS[name], (name, len(subs))
        data = stream(subs)
        body = ', '.join('0x%02x' % b for b in data)
        lines.append('const unsigned char %s[] = { %s };' % (name, body))
        table.append('    { "%s", data::%s, (int) sizeof (data::%s), %.2ff, %d },' % (name, name, name, ratio, PARTS[name]))
    lines += ['} // namespace VxIcons::data', '', 'namespace VxIcons', '{', 'const Entry all[numIcons] = {'] + table + \
             ['};', '} // namespace VxIcons', '']
    text = '\n'.join(lines)
    # Keep the generated lines readable in diffs: wrap the long byte lists.
    wrapped = []
    for line in text.split('\n'):
        while len(line) > 118:
            cut = line.rfind(', ', 0, 118) + 1
            wrapped.append(line[:cut])
            line = '    ' + line[cut:].lstrip()
        wrapped.append(line)
    with open(os.path.join(root, 'src/gui/laf/VxIcons.cpp'), 'w') as out:
        out.write('\n'.join(wrapped))


if __name__ == '__main__':
    main()
