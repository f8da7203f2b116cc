#!/usr/bin/python3
"""Writes a synthetic site for timing the engine's grid run.

The same arguments always give the same bytes: the random generator has a
fixed seed and every number is formatted explicitly, so two runs of the bench
(or two machines) time exactly the same input.

    bench/make_site.py OUTPUT.inp [--grid N] [--seed S]
                       [--free-field | --far-district] [--calc-radius M]

--grid is the number of receptors along each side of the square grid; a
small value gives a smoke-test site that still has every kind of element.

The variants differ from the built-up site only where they say, so that
timing them side by side isolates one cost:

--free-field    the same sources, grid and settings without a single
                obstacle (no ZEPT, ZFAL, ZMBF, ZNOV or ZVIF line): what the
                obstacles cost.
--far-district  the same site plus a district of as many buildings and walls
                again, a copy of the site's own moved FAR_OFFSET away and
                beyond the calculation radius of every source and receptor:
                it changes no level, so any time it adds is spent on
                obstacles that lie near no path. Needs --calc-radius.
--calc-radius   writes a ZFRT line; the built-up site it is compared with
                must get the same radius.
--band          gives every source a 31-band spectrum peaking at its level,
                so that the run is in band mode (what band mode costs).
"""

import argparse
import math
import random
import sys

# Local coordinates: below 100000 m the reader does not treat pairs as
# national-grid values, so nothing depends on where in the country we are.
CENTRE_X = 5000.0
CENTRE_Y = 5000.0
SPACING_M = 10.0
RECEPTOR_HEIGHT_M = 4.0

BUILDING_COUNT = 300
ROAD_LENGTH_M = 2000.0
ROAD_PIECES = 20
BARRIER_WALLS = 40
GARDEN_WALLS = 60
POINT_SOURCES = 20
AREA_CELL_M = 5

# Where the far district lies, relative to the site: 20 km off, on a
# diagonal so that the whole site's extent grows along both axes.
FAR_OFFSET_X = 16000.0
FAR_OFFSET_Y = 12000.0
FAR_PREFIX = "T"

# Below the quick site's grid (30 x 30) the yards find no room beside the
# road; a smaller grid keeps the quick site's layout and covers less of it.
SMALLEST_LAYOUT_HALF_M = 145.0

# Clearances that keep the layout plausible: nothing is built on the road
# or on a yard, and buildings keep a gap between each other.
ROAD_CLEARANCE_M = 25.0
BUILDING_GAP_M = 4.0


def number(value, decimals=2):
    """Hungarian style: decimal comma, trailing zeros dropped."""
    text = f"{value:.{decimals}f}".rstrip("0").rstrip(".")
    if text in ("-0", ""):
        text = "0"
    return text.replace(".", ",")


def point_text(x, y):
    return f"{number(x)} {number(y)}"


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0.0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


class Box:
    """Plan extent of what the site contains."""

    def __init__(self):
        self.x0 = self.y0 = math.inf
        self.x1 = self.y1 = -math.inf

    def add(self, x, y):
        self.x0, self.x1 = min(self.x0, x), max(self.x1, x)
        self.y0, self.y1 = min(self.y0, y), max(self.y1, y)

    def shifted(self, dx, dy):
        box = Box()
        box.add(self.x0 + dx, self.y0 + dy)
        box.add(self.x1 + dx, self.y1 + dy)
        return box

    def gap(self, other):
        """Shortest plan distance between the two boxes (0 when they meet)."""
        gx = max(0.0, other.x0 - self.x1, self.x0 - other.x1)
        gy = max(0.0, other.y0 - self.y1, self.y0 - other.y1)
        return math.hypot(gx, gy)


class Obstacles:
    """Obstacle lines go through here rather than straight into the file.

    The free-field site drops them but still places them, so the random
    generator and the layout advance exactly as for the built-up site and
    every source lands in the same place. The far district is written from
    what was recorded here.
    """

    def __init__(self, out, free_field):
        self.out = out
        self.free_field = free_field
        self.buildings = []  # (id, height text, ring)
        self.walls = []  # (id, (x0, y0), (x1, y1), height text, absorption, linked id)
        self.box = Box()

    def building(self, ident, height, ring):
        self.buildings.append((ident, height, ring))
        for x, y in ring:
            self.box.add(x, y)
        if not self.free_field:
            self.out(building_line(ident, height, ring))

    def wall(self, ident, a, b, height, absorption, linked=""):
        self.walls.append((ident, a, b, height, absorption, linked))
        self.box.add(*a)
        self.box.add(*b)
        if not self.free_field:
            self.out(wall_line(ident, a, b, height, absorption, linked))


def building_line(ident, height, ring):
    corners = " ".join(point_text(x, y) for x, y in ring)
    return f"ZEPT {ident} {height} 4 {corners}"


def wall_line(ident, a, b, height, absorption, linked):
    link = f" {linked}" if linked else ""
    return f"ZFAL {ident} {point_text(*a)} {point_text(*b)} {height} {absorption}{link}"


def far_district(obstacles, out):
    """The site's own buildings and walls once more, FAR_OFFSET away.

    A copy has the same density and the same mix as the site, so a pair's
    neighbourhood looks alike in either; only the number of obstacles and
    the extent of the site grow.
    """

    def moved(point):
        return (point[0] + FAR_OFFSET_X, point[1] + FAR_OFFSET_Y)

    def renamed(ident):
        return FAR_PREFIX + ident if ident else ""

    out("# far district: the buildings and walls above, moved "
        f"{number(math.hypot(FAR_OFFSET_X, FAR_OFFSET_Y) / 1000.0, 1)} km away")
    for ident, height, ring in obstacles.buildings:
        out(building_line(renamed(ident), height, [moved(p) for p in ring]))
    for ident, a, b, height, absorption, linked in obstacles.walls:
        out(wall_line(renamed(ident), moved(a), moved(b), height, absorption, renamed(linked)))
    out("")


class Layout:
    """Occupied discs: a cheap, conservative test against overlaps."""

    def __init__(self):
        self.discs = []

    def free(self, x, y, radius):
        return all(math.hypot(x - cx, y - cy) >= radius + r for cx, cy, r in self.discs)

    def take(self, x, y, radius):
        self.discs.append((x, y, radius))


def road_polyline(rng, half_extent):
    """A gently winding road that crosses the grid from south-west to north-east."""
    piece_m = ROAD_LENGTH_M / ROAD_PIECES
    x = CENTRE_X - 0.75 * half_extent
    y = CENTRE_Y - 0.55 * half_extent
    heading = math.radians(35.0)
    points = [(x, y)]
    for _ in range(ROAD_PIECES):
        heading += math.radians(rng.uniform(-6.0, 6.0))
        x += piece_m * math.cos(heading)
        y += piece_m * math.sin(heading)
        points.append((x, y))
    return points


def near_road(road, x, y, clearance):
    return any(
        segment_distance(x, y, *road[i], *road[i + 1]) < clearance for i in range(len(road) - 1)
    )


def rectangle(x, y, width, depth, angle, clockwise):
    c, s = math.cos(angle), math.sin(angle)
    corners = []
    for u, v in ((-0.5, -0.5), (0.5, -0.5), (0.5, 0.5), (-0.5, 0.5)):
        corners.append((x + u * width * c - v * depth * s, y + u * width * s + v * depth * c))
    # Both orientations occur in real inputs; the engine turns them itself.
    return corners[::-1] if clockwise else corners


# The 31 bands of an industrial spectrum relative to its loudest band (dB),
# for --band: each source keeps its level's place, its shape this one's.
BAND_SHAPE_DB = [-44, -37, -29, -21, -13, -9, -7, -5, -4, -3, -2, -2, -1, -1, 0, 0,
                 -1, -1, -2, -3, -4, -5, -7, -9, -11, -14, -17, -21, -26, -31, -37]


def level_text(lw, band):
    """A sound power level, or with --band a spectrum peaking at it."""
    if not band:
        return number(lw, 1)
    return "TA " + " ".join(number(lw + offset, 1) for offset in BAND_SHAPE_DB)


def generate(grid_points, seed, free_field=False, far=False, calc_radius=None, band=False):
    rng = random.Random(seed)
    extent = int(round((grid_points - 1) * SPACING_M))
    half = max(extent / 2.0, SMALLEST_LAYOUT_HALF_M)
    # Elements are placed a little beyond the grid too: a map edge sees the
    # neighbourhood behind it.
    site_half = half + 60.0
    # A smaller grid keeps the smoke site small in every respect.
    scale = min(1.0, (grid_points / 200.0) ** 2)
    lines = []
    out = lines.append

    variant = "free field" if free_field else "far district" if far else "built-up"
    out("# Synthetic benchmark site, generated by bench/make_site.py")
    out(f"# grid {grid_points} x {grid_points}, seed {seed}, {variant}")
    out("ZPRN bench-site")
    out("ZTAM igen 0,5")
    out("ZLEV igen")
    if calc_radius is not None:
        out(f"ZFRT {number(calc_radius)}")
    out("")

    # Everything that radiates or listens, for placing the far district.
    reach = Box()
    obstacles = Obstacles(out, free_field)
    layout = Layout()
    road = road_polyline(rng, half)

    # Yards first: they are large and must find room before the buildings.
    out("# area sources (yards, car parks)")
    yards = [
        ("PARKOLO", 70.0, 45.0, 0.5, 88.0),
        ("RAKODO", 90.0, 55.0, 1.0, 95.0),
        ("TELEP", 60.0, 60.0, 1.5, 92.0),
    ]
    for index, (name, width, depth, height, lw) in enumerate(yards):
        for _ in range(10000):
            x = CENTRE_X + rng.uniform(-0.7, 0.7) * half
            y = CENTRE_Y + rng.uniform(-0.7, 0.7) * half
            radius = math.hypot(width, depth) / 2.0
            if layout.free(x, y, radius + 10.0) and not near_road(road, x, y, radius + ROAD_CLEARANCE_M):
                break
        else:
            sys.exit("make_site: no room for the yards")
        layout.take(x, y, radius + 5.0)
        angle = rng.uniform(0.0, math.pi)
        corners = rectangle(x, y, width, depth, angle, False)
        if index == 2:
            # One yard with a cut corner, so not every area source is a box.
            (ax, ay), (bx, by) = corners[2], corners[3]
            corners = corners[:3] + [((ax + bx) / 2.0, (ay + by) / 2.0)] + [
                ((bx + corners[0][0]) / 2.0, (by + corners[0][1]) / 2.0)
            ]
        for cx, cy in corners:
            reach.add(cx, cy)
        ring = " ".join(point_text(cx, cy) for cx, cy in corners)
        out(f"ZVFF {name} {len(corners)} {ring} {number(height)} {level_text(lw, band)} 100 {AREA_CELL_M}")
    out("")

    out("# road, one line source per straight piece")
    for i in range(ROAD_PIECES):
        (ax, ay), (bx, by) = road[i], road[i + 1]
        lw = rng.uniform(78.0, 82.0)
        reach.add(ax, ay)
        reach.add(bx, by)
        out(f"ZVOF UT{i + 1:02d} {point_text(ax, ay)} {point_text(bx, by)} 0,5 {level_text(lw, band)} 0 100")
    out("")

    out("# noise barriers along the road, linked into chains of four")
    barrier_count = max(4, int(BARRIER_WALLS * scale))
    barrier_start = ROAD_PIECES // 4
    made = 0
    offset = ROAD_CLEARANCE_M * 0.6
    piece = barrier_start
    while made < barrier_count and piece < ROAD_PIECES:
        (ax, ay), (bx, by) = road[piece], road[piece + 1]
        length = math.hypot(bx - ax, by - ay)
        nx, ny = -(by - ay) / length, (bx - ax) / length
        parts = 4
        for k in range(parts):
            if made >= barrier_count:
                break
            t0, t1 = k / parts, (k + 1) / parts
            x0, y0 = ax + t0 * (bx - ax) + offset * nx, ay + t0 * (by - ay) + offset * ny
            x1, y1 = ax + t1 * (bx - ax) + offset * nx, ay + t1 * (by - ay) + offset * ny
            made += 1
            link = f"ZF{made - 1:03d}" if k > 0 else ""
            height = rng.choice(["3", "3,5", "4", "0,5-4"])
            obstacles.wall(f"ZF{made:03d}", (x0, y0), (x1, y1), height, "4", link)
            layout.take((x0 + x1) / 2.0, (y0 + y1) / 2.0, length / parts / 2.0)
        piece += 1
    out("")

    out("# point sources (fans, compressors, chimneys)")
    made = 0
    while made < POINT_SOURCES:
        x = CENTRE_X + rng.uniform(-site_half, site_half)
        y = CENTRE_Y + rng.uniform(-site_half, site_half)
        if not layout.free(x, y, 6.0) or near_road(road, x, y, 10.0):
            continue
        layout.take(x, y, 3.0)
        made += 1
        height = rng.uniform(1.0, 15.0)
        lw = rng.uniform(85.0, 105.0)
        ratio = rng.choice(["", " 100", " 60", " 25"])
        reach.add(x, y)
        out(f"ZPOF GEP{made:02d} {point_text(x, y)} {number(height, 1)} {level_text(lw, band)}{ratio}")
    out("")

    out("# buildings")
    building_count = max(10, int(BUILDING_COUNT * scale))
    made = 0
    attempts = 0
    while made < building_count:
        attempts += 1
        if attempts > 200000:
            sys.exit("make_site: no room for the buildings")
        width = rng.uniform(8.0, 30.0)
        depth = rng.uniform(8.0, 20.0)
        radius = math.hypot(width, depth) / 2.0
        x = CENTRE_X + rng.uniform(-site_half, site_half)
        y = CENTRE_Y + rng.uniform(-site_half, site_half)
        if not layout.free(x, y, radius + BUILDING_GAP_M):
            continue
        if near_road(road, x, y, radius + ROAD_CLEARANCE_M):
            continue
        layout.take(x, y, radius)
        made += 1
        corners = rectangle(x, y, width, depth, rng.uniform(0.0, math.pi), rng.random() < 0.3)
        height = rng.uniform(4.0, 20.0)
        obstacles.building(f"EP{made:03d}", number(height, 1), corners)
    out("")

    out("# garden and yard walls, some in pairs")
    wall_count = max(4, int(GARDEN_WALLS * scale))
    made = 0
    while made < wall_count:
        length = rng.uniform(10.0, 30.0)
        x = CENTRE_X + rng.uniform(-site_half, site_half)
        y = CENTRE_Y + rng.uniform(-site_half, site_half)
        if not layout.free(x, y, length / 2.0 + 1.0) or near_road(road, x, y, length / 2.0 + 5.0):
            continue
        layout.take(x, y, length / 2.0 + 1.0)
        angle = rng.uniform(0.0, math.pi)
        dx, dy = math.cos(angle) * length / 2.0, math.sin(angle) * length / 2.0
        made += 1
        wall_id = f"KF{made:03d}"
        height = number(rng.uniform(1.5, 3.0), 1)
        obstacles.wall(wall_id, (x - dx, y - dy), (x + dx, y + dy), height, "2")
        if made < wall_count and rng.random() < 0.4:
            # A corner: the next wall starts where this one ends and names it.
            ex, ey = x + dx, y + dy
            turn = angle + math.pi / 2.0
            fx, fy = ex + math.cos(turn) * length / 2.0, ey + math.sin(turn) * length / 2.0
            mx, my = (ex + fx) / 2.0, (ey + fy) / 2.0
            if layout.free(mx, my, length / 4.0 + 1.0) and not near_road(road, mx, my, length / 4.0 + 5.0):
                made += 1
                obstacles.wall(f"KF{made:03d}", (ex, ey), (fx, fy), height, "2", wall_id)
                layout.take(mx, my, length / 4.0 + 1.0)
    out("")

    for corner_x in (-extent / 2.0, extent / 2.0):
        for corner_y in (-extent / 2.0, extent / 2.0):
            reach.add(CENTRE_X + corner_x, CENTRE_Y + corner_y)
    if far:
        # Levels must not change: no source or receptor may have any part of
        # the district within its radius, so neither a direct nor a
        # reflected path gets there, however an obstacle search cuts it.
        gap = reach.gap(obstacles.box.shifted(FAR_OFFSET_X, FAR_OFFSET_Y))
        if gap <= calc_radius:
            sys.exit(f"make_site: the far district lies {gap:.0f} m from the site, "
                     f"within the calculation radius of {calc_radius:g} m")
        far_district(obstacles, out)

    out("# receptor grid")
    out(f"ZREC {extent} {extent} {number(SPACING_M)} {number(SPACING_M)} "
        f"{number(RECEPTOR_HEIGHT_M)} {point_text(CENTRE_X, CENTRE_Y)}")
    return lines


def main():
    parser = argparse.ArgumentParser(description="Synthetic site for the grid-run benchmark.")
    parser.add_argument("output", help="input file to write (Windows-1250, CR LF)")
    parser.add_argument("--grid", type=int, default=200,
                        help="receptors along each side of the grid (default 200)")
    parser.add_argument("--seed", type=int, default=20261212, help="random seed")
    variant = parser.add_mutually_exclusive_group()
    variant.add_argument("--free-field", action="store_true",
                         help="the same sources, grid and settings without obstacles")
    variant.add_argument("--far-district", action="store_true",
                         help="add a copy of the buildings and walls 20 km away, "
                              "beyond the calculation radius (needs --calc-radius)")
    parser.add_argument("--calc-radius", type=float, metavar="M",
                        help="calculation radius in metres (a ZFRT line)")
    parser.add_argument("--band", action="store_true",
                        help="every source with a 31-band spectrum: the run in band mode")
    args = parser.parse_args()
    if args.grid < 2:
        parser.error("--grid must be at least 2")
    if args.calc_radius is not None and not 0.0 < args.calc_radius <= 100000.0:
        parser.error("--calc-radius must be above 0 and at most 100000")
    if args.far_district and args.calc_radius is None:
        # Without a radius every path reaches 100 km, the district included.
        parser.error("--far-district needs --calc-radius")
    lines = generate(args.grid, args.seed, args.free_field, args.far_district, args.calc_radius,
                     args.band)
    with open(args.output, "w", encoding="cp1250", newline="\r\n") as handle:
        handle.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
