"""Street furniture along the city's roads, written as one model per city block
(content/models/CityProps<c><r>.obj) so each block draws in one call: street lights on the
pavements, trees on the verges, stop signs at the junctions without signals, benches and
bins. Every part is a box whose faces take one colour cell of the "Props" atlas
(textures.py draws it).

Model files are right-handed (the mesh reader mirrors x); the boxes are built in the world's
left-handed axes and converted on writing.
"""

import os


ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
MODELS = os.path.join(ROOT, "content", "models")


# Cell indices of props(), for the model writers.
PROP_CELLS = {"pole": 0, "dark": 1, "lamp": 2, "bark": 3, "leaf": 4, "leaf2": 5, "leaf3": 6,
              "white": 7, "blue": 8, "red": 9, "yellow": 10, "grey": 11, "concrete": 12,
              "black": 13, "brick": 14, "wood": 15}


def prop_uv(cell):
    """The centre of a cell of the atlas, as OBJ texture coordinates (v up)."""
    i = PROP_CELLS[cell]
    return ((i % 4) * 0.25 + 0.125, 1 - ((i // 4) * 0.25 + 0.125))



class Model:
    def __init__(self):
        self.v, self.vt, self.vn, self.f = [], [], [], []

    def box(self, centre, size, cell, yaw=0.0):
        """An axis-aligned box (turned by yaw degrees about y around its centre)."""
        import math
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))

        def rot(x, z):
            return x * c + z * s, -x * s + z * c

        u, v = prop_uv(cell)
        self.vt.append((u, v))
        t = len(self.vt)
        # Faces as (normal, four corners counter-clockwise seen from outside in these
        # left-handed axes, so that Cross(b - a, c - a) is the normal).
        faces = [
            ((0, 1, 0), [(-1, 1, -1), (-1, 1, 1), (1, 1, 1), (1, 1, -1)]),
            ((0, -1, 0), [(-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1)]),
            ((1, 0, 0), [(1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)]),
            ((-1, 0, 0), [(-1, -1, -1), (-1, -1, 1), (-1, 1, 1), (-1, 1, -1)]),
            ((0, 0, 1), [(-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)]),
            ((0, 0, -1), [(-1, -1, -1), (-1, 1, -1), (1, 1, -1), (1, -1, -1)]),
        ]
        for n, corners in faces:
            nx, nz = rot(n[0], n[2])
            self.vn.append((nx, n[1], nz))
            ni = len(self.vn)
            ids = []
            for (a, b, d) in corners:
                x, z = rot(a * hx, d * hz)
                self.v.append((cx + x, cy + b * hy, cz + z))
                ids.append(len(self.v))
            self.f.append([(i, t, ni) for i in ids])

    def write(self, path):
        with open(path, "w") as f:
            f.write("# written by tools/content/props.py\n")
            for x, y, z in self.v:
                f.write(f"v {-x:.3f} {y:.3f} {z:.3f}\n")
            for u, v in self.vt:
                f.write(f"vt {u:.4f} {v:.4f}\n")
            for x, y, z in self.vn:
                f.write(f"vn {-x:.3f} {y:.3f} {z:.3f}\n")
            for face in self.f:
                # The reader mirrors x and swaps corners back: write them reversed.
                corners = [face[0]] + face[:0:-1]
                f.write("f " + " ".join(f"{a}/{b}/{c}" for a, b, c in corners) + "\n")


def street_light(m, x, z, facing):
    """A 7 m pole with its arm and lamp reaching over the road (facing: yaw to the road)."""
    import math
    m.box((x, 3.5, z), (0.22, 7.0, 0.22), "pole")
    dx, dz = math.sin(math.radians(facing)), math.cos(math.radians(facing))
    m.box((x + dx * 1.0, 6.9, z + dz * 1.0), (0.14, 0.14, 2.0), "pole", yaw=facing)
    m.box((x + dx * 1.9, 6.75, z + dz * 1.9), (0.5, 0.2, 0.9), "lamp", yaw=facing)
    m.box((x, 0.25, z), (0.45, 0.5, 0.45), "dark")


def tree(m, x, z, kind):
    h = 2.4 + kind * 0.5
    m.box((x, h / 2, z), (0.45, h, 0.45), "bark")
    leaf = ["leaf", "leaf2", "leaf3"][kind % 3]
    m.box((x, h + 1.4, z), (3.6, 2.8, 3.6), leaf, yaw=kind * 25)
    m.box((x, h + 3.0, z), (2.4, 1.6, 2.4), leaf, yaw=kind * 25 + 45)


def stop_sign(m, x, z, facing):
    m.box((x, 1.3, z), (0.1, 2.6, 0.1), "grey")
    m.box((x, 2.75, z), (0.75, 0.75, 0.06), "red", yaw=facing)
    m.box((x, 2.75, z), (0.5, 0.16, 0.08), "white", yaw=facing)


def bench(m, x, z, facing):
    m.box((x, 0.45, z), (1.8, 0.08, 0.5), "wood", yaw=facing)
    m.box((x, 0.22, z), (1.6, 0.44, 0.1), "dark", yaw=facing)


def bin_(m, x, z):
    m.box((x, 0.45, z), (0.5, 0.9, 0.5), "blue")


def block(c, r, roads, road_width, is_lot, with_signals):
    """One block's furniture between road lines c..c+1 and r..r+1."""
    m = Model()
    x0, x1 = roads[c] + road_width / 2, roads[c + 1] - road_width / 2
    z0, z1 = roads[r] + road_width / 2, roads[r + 1] - road_width / 2
    inset = 1.2  # from the kerb
    step = 24.0
    # Lights face the road they light; lots keep their edges free for the trucks and light
    # only their corners.
    edges = [((x0 + inset, z0 + 8), (x0 + inset, z1 - 8), 270),   # west side, over road c
             ((x1 - inset, z0 + 8), (x1 - inset, z1 - 8), 90),
             ((x0 + 8, z0 + inset), (x1 - 8, z0 + inset), 180),
             ((x0 + 8, z1 - inset), (x1 - 8, z1 - inset), 0)]
    k = 0
    for (ax, az), (bx, bz), facing in edges:
        length = abs(bx - ax) + abs(bz - az)
        n = int(length // step)
        picks = [0, n] if is_lot else range(n + 1)
        for i in picks:
            t = i / n if n else 0
            x, z = ax + (bx - ax) * t, az + (bz - az) * t
            street_light(m, x, z, facing)
            if not is_lot and i % 2 == 1:
                # Trees between the lights, a little further in.
                back = 3.2
                tx = x + (back if facing == 270 else -back if facing == 90 else 0)
                tz = z + (back if facing == 180 else -back if facing == 0 else 0)
                tree(m, tx, tz, k)
                k += 1
            if not is_lot and i == 1:
                bench(m, x + (1.5 if facing in (0, 180) else 0), z + (1.5 if facing in (90, 270)
                                                                       else 0), facing)
                bin_(m, x + (3 if facing in (0, 180) else 0), z + (3 if facing in (90, 270) else 0))
    # Stop signs at the block's south-west corner, for junctions without signals.
    if not with_signals:
        stop_sign(m, x0 + 0.6, z0 + 0.6, 180)
    return m


def write_blocks(roads, road_width, lots, light_junctions):
    os.makedirs(MODELS, exist_ok=True)
    names = []
    lot_blocks = set(lots.values())
    for c in range(len(roads) - 1):
        for r in range(len(roads) - 1):
            m = block(c, r, roads, road_width, (c, r) in lot_blocks, (c, r) in light_junctions)
            name = f"CityProps{c}{r}"
            m.write(os.path.join(MODELS, name + ".obj"))
            names.append(name)
    with open(os.path.join(MODELS, "README.md"), "w") as f:
        f.write("# content/models\n\nMeshes in OBJ files (right-handed; the reader mirrors x). "
                "`CityProps<c><r>`: each city block's street furniture, written by "
                "`tools/content/props.py`; regenerate, never edit.\n")
    return names
