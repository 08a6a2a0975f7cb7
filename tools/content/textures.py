#!/usr/bin/env python3
"""Writes the surface images under content/textures/ (PNG, drawn here with Pillow; the GL
backend builds their mipmaps on load). A material names one by its file stem in `mainTexture`.

Every image is made from a fixed seed, so running the script again gives the same files.
Sizes are powers of two; the world textures tile seamlessly. Scales (metres per tile) live in
the materials, written by make_gameplay.py.

Run from anywhere: tools/content/textures.py (needs python3-pil).
"""

import os
import random

from PIL import Image, ImageDraw, ImageFilter

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "textures")


def noise(size, base, spread, seed, blur=1.0):
    """A tileable speckle around a base colour."""
    rnd = random.Random(seed)
    img = Image.new("RGB", (size, size))
    px = img.load()
    for y in range(size):
        for x in range(size):
            d = rnd.uniform(-spread, spread)
            px[x, y] = tuple(max(0, min(255, int(c + d))) for c in base)
    if blur:
        # Blur on a 3x3 tiling and cut the middle, so the edges still meet.
        big = Image.new("RGB", (size * 3, size * 3))
        for i in range(3):
            for j in range(3):
                big.paste(img, (i * size, j * size))
        big = big.filter(ImageFilter.GaussianBlur(blur))
        img = big.crop((size, size, 2 * size, 2 * size))
    return img


def blotches(img, colours, count, radius, seed):
    """Soft patches (clover in grass, oil on asphalt), wrapped at the edges."""
    rnd = random.Random(seed)
    size = img.size[0]
    layer = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for _ in range(count):
        x, y = rnd.uniform(0, size), rnd.uniform(0, size)
        r = rnd.uniform(radius * 0.4, radius)
        c = rnd.choice(colours)
        for ox in (-size, 0, size):
            for oy in (-size, 0, size):
                d.ellipse([x + ox - r, y + oy - r, x + ox + r, y + oy + r], fill=c)
    layer = layer.filter(ImageFilter.GaussianBlur(radius * 0.5))
    return Image.alpha_composite(img.convert("RGBA"), layer).convert("RGB")


def grass():
    img = noise(256, (92, 138, 58), 34, 1, blur=0.8)
    img = blotches(img, [(70, 112, 40, 90), (120, 158, 70, 80), (104, 120, 52, 70)], 60, 18, 2)
    return img


def asphalt(seed=3):
    img = noise(256, (70, 70, 74), 26, seed, blur=0.6)
    return blotches(img, [(52, 52, 56, 70), (86, 86, 88, 50)], 30, 20, seed + 1)


def road():
    """One tile is 12 m across (the whole road) and 12 m along: edge lines and a dashed centre
    line, 21.3 pixels to the metre."""
    img = asphalt(5)
    d = ImageDraw.Draw(img)
    m = 256 / 12.0
    white, yellow = (232, 232, 226), (236, 196, 60)
    for x in (0.45, 12 - 0.45 - 0.15):
        d.rectangle([x * m, 0, (x + 0.15) * m, 255], fill=white)
    # Centre: 3 m dashes every 6 m.
    for start in (0.0, 6.0):
        d.rectangle([(6 - 0.08) * m, start * m, (6 + 0.08) * m, (start + 3) * m], fill=yellow)
    return img.filter(ImageFilter.GaussianBlur(0.4))


def junction():
    """A junction's square: plain asphalt with stop lines along every edge, one tile per
    junction (12 m)."""
    img = asphalt(7)
    d = ImageDraw.Draw(img)
    m = 256 / 12.0
    white = (232, 232, 226)
    w = 0.4 * m
    d.rectangle([0, 0, 255, w], fill=white)
    d.rectangle([0, 255 - w, 255, 255], fill=white)
    d.rectangle([0, 0, w, 255], fill=white)
    d.rectangle([255 - w, 0, 255, 255], fill=white)
    return img.filter(ImageFilter.GaussianBlur(0.4))


def pavement():
    """Paving slabs, 0.6 m square; one tile is 2.4 m."""
    img = noise(256, (168, 164, 156), 18, 9, blur=0.5)
    d = ImageDraw.Draw(img)
    step = 64
    for i in range(0, 257, step):
        d.line([(i, 0), (i, 255)], fill=(118, 114, 108), width=3)
        d.line([(0, i), (255, i)], fill=(118, 114, 108), width=3)
    rnd = random.Random(10)
    for _ in range(6):
        x, y = rnd.randrange(4) * step, rnd.randrange(4) * step
        d.rectangle([x + 3, y + 3, x + step - 3, y + step - 3], fill=(150, 146, 140))
    return img.filter(ImageFilter.GaussianBlur(0.5))


def concrete():
    """Cast slabs with expansion joints every 4 m (one tile)."""
    img = noise(256, (160, 160, 154), 22, 11, blur=0.7)
    img = blotches(img, [(140, 140, 134, 60), (176, 176, 170, 50)], 25, 26, 12)
    d = ImageDraw.Draw(img)
    d.line([(0, 0), (255, 0)], fill=(110, 110, 106), width=4)
    d.line([(0, 0), (0, 255)], fill=(110, 110, 106), width=4)
    return img


def kerb():
    """Kerb stones, 1 m long, alternately red and white (one tile 2 m)."""
    img = Image.new("RGB", (128, 32))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, 63, 31], fill=(200, 198, 190))
    d.rectangle([64, 0, 127, 31], fill=(176, 60, 52))
    d.line([(63, 0), (63, 31)], fill=(90, 90, 90), width=2)
    d.line([(127, 0), (127, 31)], fill=(90, 90, 90), width=2)
    return img


def water():
    """Ripples; the water shader moves and lights it."""
    rnd = random.Random(13)
    img = noise(256, (36, 88, 128), 10, 13, blur=2.0)
    d = ImageDraw.Draw(img)
    for _ in range(140):
        x, y = rnd.uniform(0, 256), rnd.uniform(0, 256)
        w = rnd.uniform(10, 28)
        c = rnd.choice([(70, 130, 170), (28, 70, 108), (90, 150, 186)])
        for ox in (-256, 0, 256):
            for oy in (-256, 0, 256):
                d.arc([x + ox - w, y + oy - w / 4, x + ox + w, y + oy + w / 4], 200, 340,
                      fill=c, width=2)
    return img.filter(ImageFilter.GaussianBlur(0.8))


def facade(wall, frame, seed):
    """Two windows across (4 m each) and two floors (3.5 m each) per tile."""
    img = noise(256, wall, 14, seed, blur=0.6)
    d = ImageDraw.Draw(img)
    rnd = random.Random(seed)
    for col in range(2):
        for row in range(2):
            x0, y0 = col * 128, row * 128
            d.rectangle([x0 + 26, y0 + 30, x0 + 102, y0 + 104], fill=frame)
            lit = rnd.random() < 0.3
            glass = (236, 214, 150) if lit else (60 + rnd.randrange(30), 84 + rnd.randrange(30),
                                                 110 + rnd.randrange(30))
            d.rectangle([x0 + 31, y0 + 35, x0 + 97, y0 + 99], fill=glass)
            # Reflection streak and the mullion.
            d.polygon([(x0 + 35, y0 + 95), (x0 + 55, y0 + 39), (x0 + 66, y0 + 39),
                       (x0 + 46, y0 + 95)], fill=tuple(min(255, c + 40) for c in glass))
            d.rectangle([x0 + 62, y0 + 35, x0 + 66, y0 + 99], fill=frame)
            # Sill and the floor band.
            d.rectangle([x0 + 22, y0 + 104, x0 + 106, y0 + 110], fill=(200, 196, 186))
        d.rectangle([0, row * 128 + 122, 255, row * 128 + 127],
                    fill=tuple(int(c * 0.8) for c in wall))
    return img


def roof():
    """Gravel with a few vents, 8 m a tile."""
    img = noise(256, (104, 100, 96), 40, 17, blur=0.4)
    d = ImageDraw.Draw(img)
    rnd = random.Random(18)
    for _ in range(3):
        x, y = rnd.randrange(20, 220), rnd.randrange(20, 220)
        d.rectangle([x, y, x + 26, y + 20], fill=(150, 150, 150), outline=(70, 70, 70),
                    width=2)
    return img


def bay():
    """A parking bay: a yellow frame and diagonal hatching; the trailer point scrolls it."""
    img = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    yellow = (250, 206, 40, 255)
    for i in range(-256, 512, 48):
        d.polygon([(i, 0), (i + 20, 0), (i + 20 + 256, 256), (i + 256, 256)],
                  fill=(250, 206, 40, 150))
    d.rectangle([0, 0, 255, 255], outline=yellow, width=14)
    return img


def props():
    """The colour atlas of the street furniture models: a 4 x 4 grid of flat cells, in the
    order of props.PROP_CELLS."""
    cells = [(70, 72, 78), (40, 40, 44), (255, 244, 200), (120, 84, 52),
             (58, 112, 46), (84, 140, 60), (40, 92, 40), (250, 250, 250),
             (30, 90, 170), (200, 40, 40), (230, 190, 40), (150, 150, 150),
             (210, 210, 205), (20, 20, 20), (176, 60, 52), (96, 64, 40)]
    img = Image.new("RGB", (64, 64))
    d = ImageDraw.Draw(img)
    for i, c in enumerate(cells):
        x, y = (i % 4) * 16, (i // 4) * 16
        d.rectangle([x, y, x + 15, y + 15], fill=c)
    return img


TEXTURES = {
    "Grass": grass, "Asphalt": asphalt, "Road": road, "Junction": junction,
    "Pavement": pavement, "Concrete": concrete, "Kerb": kerb, "Water": water,
    "Facade1": lambda: facade((196, 178, 150), (90, 80, 70), 21),
    "Facade2": lambda: facade((150, 160, 176), (60, 66, 80), 22),
    "Facade3": lambda: facade((176, 116, 96), (240, 236, 226), 23),
    "Roof": roof, "Bay": bay, "Props": props,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in TEXTURES.items():
        path = os.path.join(OUT, name + ".png")
        make().save(path, optimize=True)
    with open(os.path.join(OUT, "README.md"), "w") as f:
        f.write("# content/textures\n\nSurface images named by the materials' `mainTexture`, "
                "drawn by `tools/content/textures.py` (Pillow); regenerate, never edit.\n")
    print("wrote", len(TEXTURES), "textures to", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
