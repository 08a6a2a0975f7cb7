"""The city the gameplay scene is set in: ground, sea and quay, roads on a grid, city blocks
with buildings, open lots where missions happen, the lane network traffic drives on and the
autopilot plans routes over, and the junctions' light groups.

Coordinates: y up, z north, x east (left-handed, like the engine). Headings are degrees
clockwise from north.
"""

import math

# Road centre lines (metres). Blocks lie between neighbouring lines.
ROADS = [-300, -150, 0, 150, 300]
ROAD_WIDTH = 12.0
LANE_OFFSET = 3.0  # right-hand traffic: lane centre to the right of the road centre
SHORE_Z = 335.0  # the quay edge; the sea lies north of it
WORLD_HALF = 450.0

# Blocks by (column, row) of their south-west corner index in ROADS. Open lots have no
# buildings: every mission spawns, parks and lands in one of these.
LOTS = {
    "Depot": (1, 1),         # x -150..0,  z -150..0
    "Port": (2, 3),          # x 0..150,   z 150..300
    "WestLot": (0, 2),       # x -300..-150, z 0..150
    "EastLot": (3, 1),       # x 150..300, z -150..0
    "Heliport": (2, 0),      # x 0..150,   z -300..-150
    "NorthHelipad": (0, 3),  # x -300..-150, z 150..300
    "Market": (3, 3),        # x 150..300, z 150..300
    "SouthLot": (1, 0),      # x -150..0,  z -300..-150
}

# Junctions with signals (indices into ROADS, x then z).
LIGHT_JUNCTIONS = [(1, 2), (2, 2), (2, 1), (3, 2)]


def lot_origin(name):
    """South-west corner of a lot."""
    c, r = LOTS[name]
    return ROADS[c], ROADS[r]


def lot_point(name, u, v, y=0.0):
    """A point in a lot by fractions of its inner square (0..1 west to east, south to north)."""
    x0, z0 = lot_origin(name)
    inner = 150.0 - ROAD_WIDTH
    return [round(x0 + ROAD_WIDTH / 2 + u * inner, 2), y,
            round(z0 + ROAD_WIDTH / 2 + v * inner, 2)]


def box(name, pos, size, material, collider=True, tag=None, layer=None, trigger=False,
        mesh=True, rotation=None, shadows=True):
    o = {"name": name, "position": list(pos), "components": []}
    if rotation:
        o["rotation"] = list(rotation)
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if collider:
        c = {"type": "BoxCollider", "fields": {"size": list(size)}}
        if trigger:
            c["fields"]["isTrigger"] = True
        o["components"].append(c)
    if mesh:
        o["children"] = [{
            "name": "Mesh", "scale": list(size),
            "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                           {"type": "MeshRenderer", "fields": dict(
                               {"materials": [material]},
                               **({} if shadows else {"shadowCastingMode": "Off"}))}]}]
    return o


def ground_and_sea():
    land_depth = SHORE_Z + WORLD_HALF
    water = box("Water", [0, -4.5, (SHORE_Z + WORLD_HALF) / 2 + 1],
                [2 * WORLD_HALF, 7, WORLD_HALF - SHORE_Z - 2], "Water", tag="Water", trigger=True,
                mesh=False)
    # A car sinking into it opens the drowned dialog.
    water["components"].append({"type": "WaterCollision"})
    objs = [
        box("Ground", [0, -0.5, (SHORE_Z - WORLD_HALF) / 2], [2 * WORLD_HALF, 1, land_depth],
            "Grass", shadows=False),
        # The sea floor lies deep enough that a vehicle driven off the quay sinks into the
        # water volume above it.
        box("SeaBed", [0, -8.5, (SHORE_Z + WORLD_HALF) / 2 + 2],
            [2 * WORLD_HALF, 1, WORLD_HALF - SHORE_Z + 4], "SeaBed"),
        box("QuayWall", [0, -4, SHORE_Z + 0.5], [2 * WORLD_HALF, 8, 1], "Concrete"),
        water,
        {"name": "WaterSurface", "position": [0, -0.6, (SHORE_Z + WORLD_HALF) / 2 + 1],
         "scale": [2 * WORLD_HALF, 0.05, WORLD_HALF - SHORE_Z - 2],
         "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                        {"type": "MeshRenderer", "fields": {"materials": ["Water"],
                                                            "shadowCastingMode": "Off"}},
                        # The sea drifts slowly.
                        {"type": "DomeTextureMovement",
                         "fields": {"speed": 0.02, "rend": "World/WaterSurface"}}]},
    ]
    # Walls at the land's edges keep vehicles on the map.
    for name, pos, size in [
        ("EdgeSouth", [0, 2, -WORLD_HALF], [2 * WORLD_HALF, 4, 1]),
        ("EdgeWest", [-WORLD_HALF, 2, 0], [1, 4, 2 * WORLD_HALF]),
        ("EdgeEast", [WORLD_HALF, 2, 0], [1, 4, 2 * WORLD_HALF]),
    ]:
        objs.append(box(name, pos, size, "Concrete", mesh=False))
    return objs


def roads():
    lo, hi = ROADS[0] - 40, ROADS[-1] + 20
    length = hi - lo
    mid = (lo + hi) / 2
    out = []
    # One road box per line, its local x across the road (the east-west ones turned), so the
    # road texture's lines run along every road; junction squares cover the crossings.
    for x in ROADS:
        out.append(box(f"RoadNS{x}", [x, 0.01, mid], [ROAD_WIDTH, 0.02, length], "Road",
                       collider=False, shadows=False))
    for z in ROADS:
        out.append(box(f"RoadEW{z}", [mid, 0.012, z], [ROAD_WIDTH, 0.02, length], "Road",
                       collider=False, rotation=[0, 90, 0], shadows=False))
    for x in ROADS:
        for z in ROADS:
            out.append(box(f"Junction{x}_{z}", [x, 0.016, z], [ROAD_WIDTH, 0.02, ROAD_WIDTH],
                           "Junction", collider=False, shadows=False))
    # Lots are paved too.
    for name in LOTS:
        x0, z0 = lot_origin(name)
        out.append(box(f"Pavement{name}", [x0 + 75, 0.008, z0 + 75], [150 - ROAD_WIDTH, 0.016,
                                                                    150 - ROAD_WIDTH],
                       "LotConcrete", collider=False, shadows=False))
    return {"name": "Roads", "children": out}


# Pavement width beside the roads of built-up blocks, and the kerb at its road edge.
WALK_WIDTH = 5.0
KERB_HEIGHT = 0.15


def pavements():
    """Raised pavements with kerbs round the built-up blocks (looks only: vehicles keep to the
    roads and lots, so nothing here collides)."""
    out = []
    lot_blocks = set(LOTS.values())
    inner = 150 - ROAD_WIDTH
    for c in range(len(ROADS) - 1):
        for r in range(len(ROADS) - 1):
            if (c, r) in lot_blocks:
                continue
            x0, z0 = ROADS[c] + ROAD_WIDTH / 2, ROADS[r] + ROAD_WIDTH / 2
            cx, cz = x0 + inner / 2, z0 + inner / 2
            h = KERB_HEIGHT
            w = WALK_WIDTH
            strips = [("S", [cx, h / 2, z0 + w / 2], [inner, h, w]),
                      ("N", [cx, h / 2, z0 + inner - w / 2], [inner, h, w]),
                      ("W", [x0 + w / 2, h / 2, cz], [w, h, inner - 2 * w]),
                      ("E", [x0 + inner - w / 2, h / 2, cz], [w, h, inner - 2 * w])]
            for side, pos, size in strips:
                out.append(box(f"Walk{c}{r}{side}", pos, size, "Pavement", collider=False,
                               shadows=False))
            kerbs = [("S", [cx, h / 2 + 0.01, z0 + 0.15], [inner, h + 0.02, 0.3]),
                     ("N", [cx, h / 2 + 0.01, z0 + inner - 0.15], [inner, h + 0.02, 0.3]),
                     ("W", [x0 + 0.15, h / 2 + 0.01, cz], [0.3, h + 0.02, inner]),
                     ("E", [x0 + inner - 0.15, h / 2 + 0.01, cz], [0.3, h + 0.02, inner])]
            for side, pos, size in kerbs:
                out.append(box(f"Kerb{c}{r}{side}", pos, size, "Kerb", collider=False,
                               shadows=False))
    return {"name": "Pavements", "children": out}


def furniture():
    """Street lights, trees, signs and benches, one model per block."""
    import props
    names = props.write_blocks(ROADS, ROAD_WIDTH, LOTS, LIGHT_JUNCTIONS)
    return {"name": "StreetFurniture", "children": [
        # Layer 8: street detail, which the overhead map leaves out.
        {"name": n, "layer": 8, "components": [{"type": "MeshFilter", "fields": {"mesh": n}},
                                   {"type": "MeshRenderer", "fields": {"materials": ["Props"]}}]}
        for n in names]}


def buildings():
    out = []
    lot_blocks = set(LOTS.values())
    # Deterministic variety without randomness: heights from a small table.
    heights = [14, 22, 9, 30, 18, 12, 26, 16]
    k = 0
    for c in range(len(ROADS) - 1):
        for r in range(len(ROADS) - 1):
            if (c, r) in lot_blocks:
                continue
            x0, z0 = ROADS[c], ROADS[r]
            for i, (u, v) in enumerate([(0.28, 0.28), (0.72, 0.28), (0.28, 0.72), (0.72, 0.72)]):
                h = heights[k % len(heights)]
                k += 1
                size = [44, h, 44]
                b = box(f"Building{c}{r}{i}", [x0 + u * 150, h / 2, z0 + v * 150], size,
                        ["Building1", "Building2", "Building3"][k % 3])
                # A flat roof with a parapet, and a plant room on the taller ones.
                b["children"].append({
                    "name": "Roof", "position": [0, h / 2 + 0.3, 0], "scale": [44.8, 0.6, 44.8],
                    "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                   {"type": "MeshRenderer", "fields": {"materials": ["Roof"]}}]})
                if h >= 18:
                    b["children"].append({
                        "name": "PlantRoom", "position": [6, h / 2 + 2, -5],
                        "scale": [10, 3, 8],
                        "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                       {"type": "MeshRenderer",
                                        "fields": {"materials": ["Concrete"]}}]})
                out.append(b)
    return {"name": "Buildings", "children": out}


# --- Lanes -----------------------------------------------------------------------------------

def _lane_points():
    """Waypoints of every lane: for each road line and direction, one point before and one
    after every junction, plus one mid-block. Returns (points, links) with points as dicts."""
    pts = []
    index = {}

    def add(key, pos, spawn=True):
        index[key] = len(pts)
        pts.append({"key": key, "pos": pos, "spawn": spawn, "next": []})

    stop = ROAD_WIDTH / 2 + 4  # stop line before the junction
    n = len(ROADS)
    for axis in ("NS", "EW"):
        for li, line in enumerate(ROADS):
            for d in (1, -1):  # +1 north/east, -1 south/west
                off = LANE_OFFSET * (1 if d == 1 else -1)
                for j in range(n):
                    c = ROADS[j]
                    # Arrive at junction j (stop line) and leave it.
                    for kind, s in (("in", -stop), ("out", stop)):
                        along = c + d * s
                        if axis == "NS":
                            pos = [line + off, 0, along]
                        else:
                            pos = [along, 0, line - off]
                        add((axis, li, d, j, kind), pos, spawn=False)
                    if j < n - 1:
                        # Mid-block point between junction j and j+1 (in driving order).
                        m = (ROADS[j] + ROADS[j + 1]) / 2
                        pos = [line + off, 0, m] if axis == "NS" else [m, 0, line - off]
                        add((axis, li, d, j, "mid"), pos)

    def link(a, b):
        if a in index and b in index:
            pts[index[a]]["next"].append(index[b])

    for axis in ("NS", "EW"):
        other = "EW" if axis == "NS" else "NS"
        for li in range(n):
            for d in (1, -1):
                order = range(n) if d == 1 else range(n - 1, -1, -1)
                order = list(order)
                for t, j in enumerate(order):
                    if t + 1 < len(order):
                        j2 = order[t + 1]
                        mid_j = min(j, j2)
                        link((axis, li, d, j, "out"), (axis, li, d, mid_j, "mid"))
                        link((axis, li, d, mid_j, "mid"), (axis, li, d, j2, "in"))
                    # Through the junction: straight on, or turn into the crossing road.
                    if t + 1 < len(order):
                        link((axis, li, d, j, "in"), (axis, li, d, j, "out"))
                    # Crossing road index is j, this road's index li is the junction on it.
                    for d2 in (1, -1):
                        link((axis, li, d, j, "in"), (other, j, d2, li, "out"))
    return pts


def lanes():
    pts = _lane_points()
    names = [f"WP{i}" for i in range(len(pts))]
    children = []
    light_names = {}
    for (jx, jz) in LIGHT_JUNCTIONS:
        light_names[(jx, jz)] = f"TrafficLights/Junction{jx}{jz}"
    for i, p in enumerate(pts):
        f = {"next": [f"TrafficLanes/{names[k]}" for k in p["next"]]}
        if not p["spawn"]:
            f["allowSpawn"] = False
        axis, li, d, j, kind = p["key"]
        if kind == "in":
            jx, jz = (li, j) if axis == "NS" else (j, li)
            if (jx, jz) in light_names:
                f["lightGroup"] = light_names[(jx, jz)]
                # The signal heads' order: northbound, westbound, southbound, eastbound.
                f["lightDirection"] = {("NS", 1): 0, ("EW", -1): 1, ("NS", -1): 2,
                                       ("EW", 1): 3}[(axis, d)]
        if kind == "mid":
            f["speedLimit"] = 11
        children.append({"name": names[i], "position": p["pos"],
                         "components": [{"type": "TrafficWaypoint", "fields": f}]})
    return {"name": "TrafficLanes", "children": children}, pts


def light_groups():
    out = []
    for k, (jx, jz) in enumerate(LIGHT_JUNCTIONS):
        # Four approaches in turn, 10 s green and 2 s amber each: the same 48 s cycle the
        # signal heads (Props/TrafficLight) show, both counted from the scene's start.
        out.append({"name": f"Junction{jx}{jz}", "position": [ROADS[jx], 0, ROADS[jz]],
                    "components": [{"type": "TrafficLightGroup",
                                    "fields": {"directions": 4, "greenTime": 10,
                                               "yellowTime": 2, "allRedTime": 0,
                                               "offset": 0}}],
                    "children": [{"name": "Signals", "template": "Props/TrafficLight"}]})
    return {"name": "TrafficLights", "children": out}


def heading_to(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2])) % 360


def sky_and_sun():
    """The sun (it casts the shadows) and the scene's haze and ambient light."""
    return {"name": "Sun", "rotation": [48, -35, 0], "components": [
        {"type": "Light", "fields": {"type": "Directional", "intensity": 1.0}},
        {"type": "SceneLighting", "fields": {
            "fog": True, "fogMode": "Linear", "fogColor": [0.72, 0.80, 0.88, 1],
            "fogStartDistance": 180, "fogEndDistance": 900,
            "ambientLight": [0.42, 0.45, 0.50, 1]}}]}


def all_objects():
    lane_obj, _ = lanes()
    return [sky_and_sun(), {"name": "World", "children": ground_and_sea() + [roads(), pavements(),
                                                               buildings(), furniture()]},
            lane_obj, light_groups()]
