"""The 36 story missions: for each mode the same nine-step story (deliver a trailer, load cars
onto it twice, fly the helicopter to a pad, unload its cars, shift a car onto a helicopter,
deliver the loaded trailer, fly again, unload again) in places of its own, with budgets and
rewards growing through the mode.

Mission holders follow the component fields of NMissionController; each holds its two
checkpoint paths as children 0 and 1, then its spawn and parking points.
"""

import math

import life
import world

MODES = ["Sports", "Limo", "Bike", "Dog"]

# The trailer and helicopter templates and where their decks are, in their own space (the
# trailer's origin is its kingpin).
TRAILER = "KestroAssets/CarCarrierTrailer"
TRUCK_LENGTH = 7.0             # truck origin to its hitch, roughly: where the truck waits
CARRIER_DECK_FRONT = -3.2      # the low deck starts here behind the kingpin
CARRIER_DECK_Y = 1.0
CAR_LENGTH = {"Sports": 4.3, "Limo": 5.6, "Bike": 2.2, "Dog": 4.8}
# Cars loaded by the first and second loading mission of each mode: long cars fill the deck
# with one each, short ones with two and one.
LOADS = {"Sports": (2, 1), "Limo": (1, 1), "Bike": (2, 1), "Dog": (1, 1)}


def carrier_spots(mode):
    """Deck spots, front to rear, along the trailer's z."""
    length = CAR_LENGTH[mode]
    return [CARRIER_DECK_FRONT - 0.3 - length / 2 - k * (length + 0.4) for k in range(3)]
HELI = "Helicopters/Helicopter"
DUMMY_HELI = "Helicopters/DummyHelicopter"
HELI_SPOTS = [0.8, -3.2]       # deck spots, front to rear, along the helicopter's z
HELI_DECK_Y = 0.55

# Places per mode: (lot, u, v) cells with a heading. Every mode gets its own cells so nothing
# that stays behind (look-alikes, dummy helicopters) stands where a later mission needs room.
LAYOUT = {
    "Sports": dict(depot=("Depot", 0.35, 0.3, 90), deliver=[("Port", 0.3, 0.35, 90),
                                                              ("EastLot", 0.3, 0.7, 90)],
                   cars_from=("Depot", 0.25, 0.75, 90), heli_start=("Heliport", 0.3, 0.3, 0),
                   pads=[("NorthHelipad", 0.3, 0.3, 0), ("Market", 0.25, 0.3, 0)],
                   unload=[("WestLot", 0.2, 0.2, 0), ("Market", 0.7, 0.2, 0)],
                   shift=("Heliport", 0.3, 0.7, 0)),
    "Limo": dict(depot=("SouthLot", 0.35, 0.3, 90), deliver=[("Port", 0.3, 0.75, 90),
                                                              ("EastLot", 0.7, 0.3, 0)],
                 cars_from=("SouthLot", 0.25, 0.8, 90), heli_start=("Heliport", 0.7, 0.3, 0),
                 pads=[("NorthHelipad", 0.7, 0.3, 0), ("Market", 0.25, 0.75, 0)],
                 unload=[("WestLot", 0.5, 0.2, 0), ("Market", 0.75, 0.75, 0)],
                 shift=("Heliport", 0.75, 0.75, 0)),
    "Bike": dict(depot=("Depot", 0.35, 0.65, 90), deliver=[("Port", 0.75, 0.35, 0),
                                                            ("EastLot", 0.3, 0.3, 90)],
                 cars_from=("Depot", 0.75, 0.85, 270), heli_start=("Heliport", 0.5, 0.5, 0),
                 pads=[("NorthHelipad", 0.3, 0.7, 0), ("WestLot", 0.75, 0.75, 0)],
                 unload=[("WestLot", 0.2, 0.5, 0), ("WestLot", 0.75, 0.45, 0)],
                 shift=("SouthLot", 0.75, 0.3, 0)),
    "Dog": dict(depot=("SouthLot", 0.35, 0.6, 90), deliver=[("Port", 0.75, 0.75, 0),
                                                            ("EastLot", 0.7, 0.7, 0)],
                cars_from=("SouthLot", 0.75, 0.85, 270), heli_start=("Heliport", 0.5, 0.85, 0),
                pads=[("NorthHelipad", 0.7, 0.7, 0), ("WestLot", 0.25, 0.8, 0)],
                unload=[("WestLot", 0.5, 0.8, 0), ("NorthHelipad", 0.5, 0.5, 90)],
                shift=("SouthLot", 0.75, 0.65, 0)),
}

STORY = ["TruckTransport", "CarLoading", "CarLoading", "HeliFlying", "HeliUnloading",
         "HeliShifting", "TruckTransport", "HeliFlying", "HeliUnloading"]

OBJECTIVES = {
    "TruckTransport": "Back the truck up to the car carrier, couple it and deliver it to the "
                      "marked bay.",
    "CarLoading": "Drive each car up the ramp onto the car carrier and park it on the marked "
                  "spot.",
    "HeliFlying": "Take off and land the helicopter on the marked helipad.",
    "HeliUnloading": "Drive the cars off the helicopter and park them on the marked spots.",
    "HeliShifting": "Drive the car up the ramp onto the helicopter's cargo deck.",
}


def cell(spec):
    lot, u, v, heading = spec
    return world.lot_point(lot, u, v), heading


def ahead(pos, heading, d, y=None):
    h = math.radians(heading)
    out = [round(pos[0] + math.sin(h) * d, 2), pos[1] if y is None else y,
           round(pos[2] + math.cos(h) * d, 2)]
    return out


def side(pos, heading, d):
    return ahead(pos, heading + 90, d)


def point(name, pos, heading):
    return {"name": name, "position": pos, "rotation": [0, heading % 360, 0]}


def route_length(a, b):
    return math.dist([a[0], a[2]], [b[0], b[2]]) * 1.35 + 40  # roads are not straight


def budget(metres, level, speed):
    seconds = metres / speed + 45 + 6 * level
    seconds = int(math.ceil(seconds / 10.0) * 10)
    return seconds // 60, seconds % 60


class Holder:
    def __init__(self, number, mode, level, kind):
        self.number, self.mode, self.level, self.kind = number, mode, level, kind
        self.name = f"Mission{number}"
        self.points = []
        self.fields = {"currentMissionType": kind, "objective": OBJECTIVES[kind],
                       "cinimaticDelay": 5}
        self.path1, self.path2 = [], []

    def add(self, name, pos, heading):
        self.points.append(point(name, pos, heading))
        return f"Missions/{self.name}/Points/{name}"

    def obj(self, parking):
        def path(name, pts):
            kids = [point(f"WP{i}", p, 0) for i, p in enumerate(pts)]
            return {"name": name, "children": kids, "components": [{
                "type": "MissionPath",
                "fields": {"wayPoints": [f"Missions/{self.name}/{name}/WP{i}"
                                         for i in range(len(pts))]}}]}
        return {"name": self.name, "active": False,
                "components": [{"type": "NMissionController", "fields": self.fields}],
                "children": [path("Path1", self.path1), path("Path2", self.path2),
                             {"name": "Points", "children": self.points}, parking]
                + self.guides(parking)}

    def guides(self, parking):
        """The mission's own guidance, started when the holder becomes active: a line from the
        helicopter to its pad, or from the driven vehicle to where it goes next (the checkpoint
        marker while a truck is routed, else the parking target), and the screen-edge marker
        of that place."""
        me = f"Missions/{self.name}"
        target = f"{me}/{parking['name']}"
        if self.kind == "HeliFlying":
            return [life.heli_line("Guide", f"{me}/Guide", target),
                    life.on_screen("OnScreenTarget", f"{me}/OnScreenTarget", target,
                                   "HeliCamera")]
        goal = "CheckPoint" if self.kind == "TruckTransport" else target
        return [life.navigation("Guide", f"{me}/Guide", goal),
                life.on_screen("OnScreenTarget", f"{me}/OnScreenTarget", goal, "KestroCamera")]


def car_parking(holder, pos, heading, size):
    return {"name": "CarParking", "active": False, "position": pos,
            "rotation": [0, heading, 0],
            "components": [{"type": "BoxCollider", "fields": {"size": size, "isTrigger": True,
                                                              "center": [0, size[1] / 2, 0]}},
                           {"type": "CarParkingPoint",
                            "fields": {"parkingProgress": "HUD/ParkingProgress"}}],
            "children": [{"name": "Marker", "position": [0, 0.03, 0], "scale": [size[0], 0.02,
                                                                                  size[2]],
                          "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                         {"type": "MeshRenderer",
                                          "fields": {"materials": ["ParkingMarker"]}}]},
                         bay_glow(size)]}


def trailer_parking(holder, pos, heading, size, is_trailer):
    return {"name": "TrailerParking", "active": False, "position": pos,
            "rotation": [0, heading, 0],
            "components": [{"type": "BoxCollider", "fields": {"size": size, "isTrigger": True,
                                                              "center": [0, size[1] / 2, 0]}},
                           {"type": "MeshRenderer", "fields": {"materials": ["ParkingScroll"]}},
                           {"type": "ParkingPoint", "fields": {"scrollSpeed": 0.5,
                                                               "parkingTime": 3,
                                                               "isTrailer": is_trailer}}],
            "children": [{"name": "Marker", "position": [0, 0.03, 0], "scale": [size[0], 0.02,
                                                                                  size[2]],
                          "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                                         {"type": "MeshRenderer",
                                          "fields": {"materials": ["ParkingScroll"]}}]},
                         bay_glow(size)]}


def build_mode(mi, mode):
    L = LAYOUT[mode]
    holders = []
    depot, dh = cell(L["depot"])
    trailer_pos = depot
    truck_pos = ahead(depot, dh, TRUCK_LENGTH + 3)
    cars_from, ch = cell(L["cars_from"])
    heli_start, hh = cell(L["heli_start"])
    shift_pos, sh = cell(L["shift"])
    speed_drive, speed_fly = 7.0, 9.0
    for level, kind in enumerate(STORY):
        number = mi * 9 + level
        h = Holder(number, mode, level, kind)
        h.fields["reward"] = 400 + 150 * level + 600 * mi
        car = lambda i: {"template": f"Cars/{mode}Car{i}"}
        parked = lambda i: {"template": f"Cars/{mode}Parked{i}"}
        waiting = lambda i: {"template": f"Cars/{mode}Waiting{i}"}
        f = h.fields
        f["trailer"] = {"template": TRAILER}
        f["heli"] = {"template": HELI}
        f["startingTrailerPosition"] = h.add("TrailerStart", trailer_pos, dh)
        f["endingTrailerPosition"] = f["startingTrailerPosition"]
        f["heliPosition"] = h.add("HeliStart", heli_start, hh)
        if kind == "TruckTransport":
            dest, deh = cell(L["deliver"][0 if level < 5 else 1])
            f["carSpawnPositions"] = [h.add("TruckStart", truck_pos, dh)]
            f["carParkingPoints"] = [h.add("Delivery", dest, deh)]
            f["cars"] = []
            parking = trailer_parking(h, dest, deh, [7, 4, 22], True)
            h.path1 = [ahead(trailer_pos, dh, 2)]
            h.path2 = [ahead(dest, deh, -30), dest]
            metres = route_length(trailer_pos, dest) + 30
        elif kind == "CarLoading":
            # The first loading fills the front spots, the second the next one behind.
            first, second = LOADS[mode]
            all_spots = carrier_spots(mode)
            spots = all_spots[:first] if level == 1 else all_spots[first:first + second]
            n = len(spots)
            cars = [1, 2][:n] if level == 1 else [3]
            f["cars"] = [car(i) for i in cars]
            f["parkedCars"] = [parked(i) for i in cars]
            # Cars wait side by side; the first drives from the first place.
            starts = [side(cars_from, ch, 6 * k) for k in range(n)]
            f["carSpawnPositions"] = [h.add(f"CarStart{k}", p, ch) for k, p in enumerate(starts)]
            f["alreadyParkedCarsPositions"] = [h.add(f"Waiting{k}", starts[k + 1], ch)
                                               for k in range(n - 1)]
            f["alreadyParkedCars"] = [waiting(cars[n - 1 - k]) for k in range(n - 1)]
            f["carParkingPoints"] = [h.add(f"Deck{k}", ahead(trailer_pos, dh, z, CARRIER_DECK_Y),
                                           dh) for k, z in enumerate(spots)]
            parking = car_parking(h, ahead(trailer_pos, dh, spots[0], CARRIER_DECK_Y), dh,
                                  [2.6, 1.6, 3.0])
            h.path1 = [ahead(trailer_pos, dh, -25), ahead(trailer_pos, dh, spots[0])]
            h.path2 = h.path1
            metres = route_length(cars_from, trailer_pos) * n
        elif kind == "HeliFlying":
            pad, ph = cell(L["pads"][0 if level < 5 else 1])
            start = heli_start if level < 5 else shift_pos
            f["heliPosition"] = h.add("HeliStart2", start, hh if level < 5 else sh)
            f["cars"] = []
            f["carParkingPoints"] = [h.add("Pad", pad, ph)]
            parking = trailer_parking(h, pad, ph, [10, 8, 14], False)
            h.path1 = [pad]
            h.path2 = [pad]
            metres = math.dist([start[0], start[2]], [pad[0], pad[2]]) + 60
        elif kind == "HeliUnloading":
            pad, ph = cell(L["pads"][0 if level < 5 else 1])
            lot, lh = cell(L["unload"][0 if level < 5 else 1])
            f["trailer"] = {"template": DUMMY_HELI}
            f["heliPosition"] = h.add("DummyHeli", pad, ph)
            cars = [3, 1]
            n = len(cars)
            f["cars"] = [car(i) for i in cars]
            f["parkedCars"] = [parked(i) for i in cars]
            # Cars stand on the dummy's deck facing its ramp; the rear one drives off first.
            back = (ph + 180) % 360
            deck = [ahead(pad, ph, z, HELI_DECK_Y + 0.1) for z in reversed(HELI_SPOTS)]
            f["carSpawnPositions"] = [h.add(f"CarStart{k}", deck[k], back) for k in range(n)]
            f["alreadyParkedCarsPositions"] = [h.add(f"Waiting{k}", deck[k + 1], back)
                                               for k in range(n - 1)]
            f["alreadyParkedCars"] = [waiting(cars[n - 1 - k]) for k in range(n - 1)]
            spots = [side(lot, lh, 7 * k) for k in range(n)]
            f["carParkingPoints"] = [h.add(f"Bay{k}", p, lh) for k, p in enumerate(spots)]
            parking = car_parking(h, spots[0], lh, [3.0, 2.0, 5.5])
            h.path1 = [spots[0]]
            h.path2 = h.path1
            metres = (route_length(pad, lot) + 20) * n
        else:  # HeliShifting
            f["heliPosition"] = h.add("ShiftHeli", shift_pos, sh)
            cars = [2]
            f["cars"] = [car(i) for i in cars]
            f["parkedCars"] = [parked(i) for i in cars]
            start = ahead(shift_pos, sh, -40)
            f["carSpawnPositions"] = [h.add("CarStart0", start, sh)]
            f["alreadyParkedCarsPositions"] = []
            f["alreadyParkedCars"] = []
            spot = ahead(shift_pos, sh, HELI_SPOTS[0], HELI_DECK_Y)
            f["carParkingPoints"] = [h.add("Deck0", spot, sh)]
            parking = car_parking(h, spot, sh, [2.8, 1.6, 3.0])
            h.path1 = [ahead(shift_pos, sh, -12), spot]
            h.path2 = h.path1
            metres = 80
        f.setdefault("parkedCars", [])
        f.setdefault("alreadyParkedCars", [])
        f.setdefault("alreadyParkedCarsPositions", [])
        f["carParkingPrefab"] = f"Missions/{h.name}/" + parking["name"]
        speed = speed_fly if kind == "HeliFlying" else speed_drive
        f["minutes"], f["seconds"] = budget(metres, level, speed)
        holders.append(h.obj(parking))
    return holders


def holders():
    out = []
    for mi, mode in enumerate(MODES):
        out += build_mode(mi, mode)
    return out


MATERIALS = {
    # Painted bays: a frame and hatching over the whole marker (the trailer's one scrolls).
    "ParkingMarker": {"color": [0.35, 1.0, 0.45, 0.95], "mainTexture": "Bay",
                      "shader": "Unlit/Texture"},
    "ParkingScroll": {"color": [1.0, 1.0, 1.0, 0.95], "mainTexture": "Bay",
                      "shader": "Unlit/Texture"},
    # A waist-high glowing fence round the bay, to find it from the road.
    "BayGlow": {"color": [1.0, 0.85, 0.2, 0.35], "shader": "Unlit/Color"},
}


def bay_glow(size, colour="BayGlow"):
    """Four translucent walls round a bay (looks only)."""
    w, d, h = size[0], size[2], 1.4
    walls = [("N", [0, h / 2, d / 2], [w, h, 0.06]), ("S", [0, h / 2, -d / 2], [w, h, 0.06]),
             ("E", [w / 2, h / 2, 0], [0.06, h, d]), ("W", [-w / 2, h / 2, 0], [0.06, h, d])]
    return {"name": "Glow", "children": [
        {"name": f"Glow{n}", "position": p, "scale": s,
         "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                        {"type": "MeshRenderer", "fields": {"materials": [colour],
                                                            "shadowCastingMode": "Off"}}]}
        for n, p, s in walls]}
