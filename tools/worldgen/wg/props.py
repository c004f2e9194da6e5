"""Props: home furniture, gym equipment, rank tools and decorations.

Each builder returns one node tree standing on y = 0 at its origin and
facing -z (towards the camera of a room whose back wall is at +z), unless
it says otherwise. Sizes are in world units; the cow is about 2.5 tall.
"""
import math

from .core import P, mesh, group, node
from .cow import jump_rope


def cube(name, color, pos, scale, rot=None, **kw):
    return mesh(name, 'box', color, pos, rot, scale, **kw)


def rbox(name, color, pos, scale, rot=None, **kw):
    return mesh(name, 'roundedbox', color, pos, rot, scale, **kw)


def ball(name, color, pos, scale, rot=None, **kw):
    if not isinstance(scale, (list, tuple)):
        scale = (scale, scale, scale)
    return mesh(name, 'sphere', color, pos, rot, scale, **kw)


def cyl(name, color, pos, radius, half_height, rot=None, **kw):
    """Cylinder of the given radius and half height (the mesh is 2 high, 1 wide)."""
    return mesh(name, 'cylinder', color, pos, rot, (radius * 2, half_height, radius * 2), **kw)


def disc(name, color, pos, radius, thick=0.02, rot=None, **kw):
    return cyl(name, color, pos, radius, thick / 2, rot, **kw)


def legs4(prefix, color, w, d, h, r=0.06, inset=0.1):
    out = []
    for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        out.append(cyl('%s%d' % (prefix, i), color, (sx * (w / 2 - inset), h / 2, sz * (d / 2 - inset)),
                       r, h / 2))
    return out


# ------------------------------------------------------------------ home

def bed():
    return group('Bed', [
        rbox('Frame', 'woodMid', (0, 0.3, 0), (2.2, 0.45, 3.0), shadow=True, shadow_scale=0.9),
        rbox('Mattress', 'white', (0, 0.62, 0.05), (2.0, 0.3, 2.8)),
        rbox('Blanket', 'blue', (0, 0.72, -0.45), (2.1, 0.22, 1.9)),
        cube('Stripe', 'yellow', (0, 0.83, -0.45), (2.12, 0.02, 0.25)),
        rbox('Pillow', 'white', (0, 0.86, 1.0), (1.4, 0.26, 0.6)),
        rbox('Headboard', 'woodDark', (0, 0.95, 1.45), (2.3, 1.4, 0.2)),
        ball('KnobL', 'wood', (-1.08, 1.7, 1.45), 0.22),
        ball('KnobR', 'wood', (1.08, 1.7, 1.45), 0.22),
        ball('Heart', 'red', (0, 1.2, 1.33), (0.3, 0.26, 0.08)),
    ])


def rug():
    return group('Rug', [
        disc('Outer', 'red', (0, 0.012, 0), 2.5, 0.02),
        disc('Middle', 'cream', (0, 0.022, 0), 1.9, 0.02),
        disc('Inner', 'orange', (0, 0.032, 0), 1.15, 0.02),
        disc('Core', 'yellow', (0, 0.042, 0), 0.45, 0.02),
    ])


def lamp():
    return group('Lamp', [
        disc('Foot', 'woodDark', (0, 0.05, 0), 0.36, 0.1, shadow=True, shadow_scale=1.2),
        cyl('Pole', 'gold', (0, 1.0, 0), 0.05, 0.95),
        mesh('Shade', 'frustum', 'cream', (0, 2.25, 0), (180, 0, 0), (0.9, 0.7, 0.9)),
        ball('Bulb', '#FFF2B0', (0, 1.72, 0), 0.28, unlit=True),
        mesh('Trim', 'torus', 'red', (0, 1.58, 0), scale=(0.92, 0.2, 0.92)),
    ])


def sofa():
    c = 'teal'
    return group('Sofa', [
        rbox('Base', c, (0, 0.35, 0), (2.8, 0.55, 1.1), shadow=True, shadow_scale=0.8),
        rbox('Back', c, (0, 0.95, 0.42), (2.8, 0.9, 0.32)),
        rbox('ArmL', c, (-1.35, 0.72, 0), (0.34, 0.7, 1.1)),
        rbox('ArmR', c, (1.35, 0.72, 0), (0.34, 0.7, 1.1)),
        rbox('CushionL', '#43D6C8', (-0.62, 0.7, -0.06), (1.2, 0.25, 0.9)),
        rbox('CushionR', '#43D6C8', (0.62, 0.7, -0.06), (1.2, 0.25, 0.9)),
        rbox('Pillow', 'yellow', (0.95, 1.0, 0.15), (0.5, 0.5, 0.18), rot=(0, 0, 12)),
        cyl('FootL', 'woodDark', (-1.2, 0.05, -0.35), 0.08, 0.06),
        cyl('FootR', 'woodDark', (1.2, 0.05, -0.35), 0.08, 0.06),
    ])


def tv():
    return group('TV', [
        rbox('Cabinet', 'woodMid', (0, 0.35, 0), (1.9, 0.7, 0.7), shadow=True, shadow_scale=0.8),
        cube('DrawerL', 'wood', (-0.45, 0.35, -0.36), (0.78, 0.5, 0.02)),
        cube('DrawerR', 'wood', (0.45, 0.35, -0.36), (0.78, 0.5, 0.02)),
        rbox('Body', 'black', (0, 1.35, 0.05), (1.8, 1.15, 0.2)),
        cube('Screen', '#5AC8FA', (0, 1.36, -0.06), (1.6, 0.96, 0.02), unlit=True),
        ball('Sun', 'yellow', (0.45, 1.56, -0.08), (0.3, 0.3, 0.02), unlit=True),
        cube('Hill', 'grass', (-0.25, 1.08, -0.08), (1.1, 0.36, 0.02), unlit=True),
        cyl('AntennaL', 'steelDark', (-0.25, 2.15, 0.05), 0.025, 0.3, rot=(0, 0, 25)),
        cyl('AntennaR', 'steelDark', (0.25, 2.15, 0.05), 0.025, 0.3, rot=(0, 0, -25)),
    ])


def bookshelf():
    books = []
    colors = ['red', 'blue', 'yellow', 'green', 'purple', 'orange', 'teal', 'pink']
    k = 0
    for row, y in enumerate([0.55, 1.35, 2.15]):
        x = -0.62
        while x < 0.6:
            w = 0.14 + 0.05 * ((k * 7) % 3)
            h = 0.5 + 0.08 * ((k * 5) % 3)
            books.append(cube('Book%d' % k, colors[k % len(colors)], (x + w / 2, y + h / 2 - 0.28, 0),
                              (w * 0.92, h, 0.42), rot=(0, 0, -8 if k % 6 == 5 else 0)))
            x += w
            k += 1
    return group('Bookshelf', [
        rbox('Case', 'woodDark', (0, 1.35, 0.05), (1.6, 2.7, 0.6), shadow=True, shadow_scale=0.7),
        cube('Back', 'woodMid', (0, 1.35, 0.12), (1.4, 2.5, 0.4)),
        cube('Shelf1', 'woodDark', (0, 1.0, 0), (1.45, 0.06, 0.5)),
        cube('Shelf2', 'woodDark', (0, 1.8, 0), (1.45, 0.06, 0.5)),
        ball('Globe', 'blue', (0.45, 2.95, 0), 0.34),
        ball('Land', 'green', (0.5, 3.0, -0.08), (0.18, 0.2, 0.2)),
    ] + books)


def fridge():
    return group('Fridge', [
        rbox('Body', '#F4F8FB', (0, 1.25, 0), (1.2, 2.5, 1.0), shadow=True, shadow_scale=0.8),
        cube('Split', 'steel', (0, 1.65, -0.5), (1.1, 0.04, 0.02)),
        rbox('HandleTop', 'steel', (0.42, 2.0, -0.54), (0.08, 0.45, 0.08)),
        rbox('HandleLow', 'steel', (0.42, 1.25, -0.54), (0.08, 0.55, 0.08)),
        ball('MagnetA', 'red', (-0.25, 2.1, -0.51), (0.14, 0.14, 0.04)),
        ball('MagnetB', 'yellow', (-0.05, 1.95, -0.51), (0.12, 0.12, 0.04)),
        cube('Note', 'cream', (-0.2, 1.2, -0.51), (0.34, 0.4, 0.02), rot=(0, 0, 6)),
        ball('Milk', 'white', (0, 2.65, 0), (0.3, 0.4, 0.3)),
        disc('MilkCap', 'blue', (0, 2.86, 0), 0.1, 0.06),
    ])


def plant():
    leaves = []
    for i in range(7):
        a = i * 2 * math.pi / 7
        leaves.append(ball('Leaf%d' % i, 'leaf' if i % 2 else 'leafLight',
                           (0.38 * math.cos(a), 1.35 + 0.12 * (i % 3), 0.38 * math.sin(a)),
                           (0.55, 0.75, 0.55), rot=(0, -math.degrees(a), 25)))
    return group('Plant', [
        mesh('Pot', 'frustum', 'brick', (0, 0.7, 0), (180, 0, 0), (0.9, 0.7, 0.9), shadow=True,
             shadow_scale=0.9),
        mesh('Rim', 'torus', 'brickDark', (0, 0.72, 0), scale=(0.95, 0.3, 0.95)),
        disc('Soil', 'soil', (0, 0.68, 0), 0.4, 0.04),
        ball('Crown', 'leaf', (0, 1.6, 0), (0.8, 0.9, 0.8)),
        ball('Flower', 'pink', (0.2, 2.05, -0.2), 0.22),
    ] + leaves)


def aquarium():
    fish = []
    for i, (x, y, z, col) in enumerate([(-0.35, 1.35, 0, 'orange'), (0.3, 1.6, 0.05, 'yellow'),
                                        (0.05, 1.15, -0.1, 'pink')]):
        fish.append(group('Fish%d' % i, [
            ball('Body', col, (0, 0, 0), (0.26, 0.18, 0.12), unlit=False),
            mesh('Tail', 'cone', col, (-0.17, 0, 0), (0, 0, 90), (0.14, 0.14, 0.06)),
        ], pos=(x, y, z), rot=(0, 180 if i == 1 else 0, 0)))
    return group('Aquarium', [
        rbox('Stand', 'woodDark', (0, 0.4, 0), (1.9, 0.8, 0.8), shadow=True, shadow_scale=0.8),
        cube('Water', '#7FD3F7', (0, 1.38, 0), (1.76, 1.1, 0.66)),
        cube('Sand', 'sand', (0, 0.9, 0), (1.76, 0.12, 0.66)),
        rbox('Lid', 'black', (0, 1.98, 0), (1.9, 0.12, 0.78)),
        cube('FrameL', 'black', (-0.9, 1.38, -0.35), (0.06, 1.2, 0.06)),
        cube('FrameR', 'black', (0.9, 1.38, -0.35), (0.06, 1.2, 0.06)),
        mesh('Weed1', 'cone', 'green', (-0.6, 0.95, 0.1), scale=(0.2, 0.75, 0.2)),
        mesh('Weed2', 'cone', 'greenDark', (0.65, 0.95, 0.15), scale=(0.16, 0.6, 0.16)),
        ball('Bubble1', 'white', (0.5, 1.75, -0.1), 0.07),
        ball('Bubble2', 'white', (0.56, 1.58, -0.1), 0.05),
        ball('Shell', 'pink', (0.1, 0.98, 0.05), (0.2, 0.1, 0.16)),
    ] + fish)


def piano():
    keys = [cube('Keys', 'white', (0, 0.98, -0.42), (1.86, 0.06, 0.3))]
    for i in range(9):
        if i % 7 in (2, 6):
            continue
        keys.append(cube('Black%d' % i, 'black', (-0.8 + i * 0.2, 1.03, -0.36), (0.1, 0.05, 0.18)))
    return group('Piano', [
        rbox('Body', '#2E2A36', (0, 0.95, 0.1), (2.1, 1.9, 0.75), shadow=True, shadow_scale=0.8),
        rbox('Shelf', '#2E2A36', (0, 0.92, -0.35), (2.1, 0.12, 0.55)),
        cube('Music', 'cream', (0, 1.45, -0.28), (0.8, 0.5, 0.04), rot=(-12, 0, 0)),
        cube('Notes', 'black', (0, 1.47, -0.305), (0.5, 0.04, 0.01), rot=(-12, 0, 0)),
        rbox('Stool', 'red', (0, 0.5, -1.05), (0.9, 0.16, 0.5)),
        cyl('StoolLeg', '#2E2A36', (0, 0.24, -1.05), 0.08, 0.22),
        cyl('FootL', 'gold', (-0.85, 0.06, -0.42), 0.06, 0.06),
        cyl('FootR', 'gold', (0.85, 0.06, -0.42), 0.06, 0.06),
    ] + keys)


def fireplace():
    bricks = []
    for row in range(4):
        for col in range(4):
            x = -0.95 + col * 0.63 + (0.3 if row % 2 else 0)
            if x > 1.0:
                continue
            bricks.append(rbox('Brick%d%d' % (row, col), 'brick' if (row + col) % 3 else 'brickDark',
                               (x, 0.3 + row * 0.5, -0.31), (0.58, 0.42, 0.1)))
    return group('Fireplace', [
        rbox('Chimney', 'brick', (0, 1.1, 0.1), (2.4, 2.2, 0.7), shadow=True, shadow_scale=0.7),
        cube('Hole', '#3A1F1A', (0, 0.62, -0.26), (1.2, 1.0, 0.1)),
        rbox('Mantel', 'woodDark', (0, 2.28, -0.05), (2.7, 0.2, 0.9)),
        cyl('Log1', 'woodDark', (0, 0.25, -0.2), 0.12, 0.45, rot=(0, 0, 90)),
        mesh('Flame1', 'cone', 'lava', (-0.15, 0.3, -0.25), scale=(0.4, 0.7, 0.4), unlit=True),
        mesh('Flame2', 'cone', 'lavaHot', (0.15, 0.3, -0.27), scale=(0.3, 0.5, 0.3), unlit=True),
        mesh('Flame3', 'cone', '#FFE98A', (0.0, 0.3, -0.3), scale=(0.2, 0.35, 0.2), unlit=True),
        ball('Clock', 'gold', (-0.7, 2.55, -0.1), (0.32, 0.32, 0.14)),
        cyl('Vase', 'blue', (0.75, 2.58, -0.1), 0.14, 0.2),
        ball('Rose', 'red', (0.75, 2.85, -0.1), 0.16),
    ] + bricks)


FURNITURE = {'Bed': bed, 'Rug': rug, 'Lamp': lamp, 'Sofa': sofa, 'TV': tv,
             'Bookshelf': bookshelf, 'Fridge': fridge, 'Plant': plant, 'Aquarium': aquarium,
             'Piano': piano, 'Fireplace': fireplace}


# ------------------------------------------------------------- the gyms

def water_bottle(name='Water bottle'):
    return group(name, [
        cyl('Bottle', '#5CC8FF', (0, 0.3, 0), 0.14, 0.3, shadow=True, shadow_scale=1.5),
        cyl('Label', 'white', (0, 0.28, 0), 0.145, 0.1),
        cyl('Cap', 'blue', (0, 0.66, 0), 0.09, 0.06),
        cyl('Spout', 'blueDark', (0, 0.75, 0), 0.04, 0.04),
    ])


def towel(name='Towel'):
    return group(name, [
        cyl('Bar', 'steel', (0, 1.3, 0), 0.04, 0.6, rot=(0, 0, 90)),
        cyl('PostL', 'steel', (-0.6, 0.65, 0), 0.04, 0.65),
        cyl('PostR', 'steel', (0.6, 0.65, 0), 0.04, 0.65),
        disc('FootL', 'steelDark', (-0.6, 0.02, 0), 0.2, 0.04),
        disc('FootR', 'steelDark', (0.6, 0.02, 0), 0.2, 0.04),
        rbox('Cloth', 'pink', (0, 0.95, 0), (0.8, 0.75, 0.06), shadow=True),
        cube('Stripe', 'white', (0, 0.75, -0.035), (0.8, 0.1, 0.01)),
    ])


def punching_bag(name='Punching bag', height=3.6):
    # Hangs from whatever is above it at `height`.
    return group(name, [
        cyl('Chain', 'steelDark', (0, height - 0.4, 0), 0.03, 0.4),
        mesh('Bag', 'capsule', 'red', (0, height - 1.5, 0), scale=(0.8, 0.75, 0.8), shadow=True,
             shadow_scale=0.9),
        mesh('Band', 'torus', 'black', (0, height - 1.1, 0), scale=(0.82, 0.3, 0.82)),
        mesh('Band2', 'torus', 'black', (0, height - 1.9, 0), scale=(0.82, 0.3, 0.82)),
        cube('Logo', 'white', (0, height - 1.5, -0.4), (0.3, 0.3, 0.02), rot=(0, 0, 45)),
    ])


def protein_shake(name='Protein shake'):
    return group(name, [
        mesh('Cup', 'frustum', 'purple', (0, 0, 0), (0, 0, 0), (0.38, 0.65, 0.38), shadow=True,
             shadow_scale=1.6),
        disc('Lid', 'white', (0, 0.66, 0), 0.12, 0.05),
        cyl('Straw', 'pink', (0.04, 0.82, 0), 0.025, 0.18, rot=(0, 0, -12)),
        cyl('Stripe', 'white', (0, 0.3, 0), 0.155, 0.04),
    ])


def bench(name='Bench'):
    return group(name, [
        rbox('Pad', 'red', (0, 0.62, 0), (0.7, 0.18, 2.0), shadow=True, shadow_scale=0.8),
        cube('Rail', 'steelDark', (0, 0.45, 0), (0.16, 0.16, 1.8)),
        cube('LegF', 'steelDark', (0, 0.22, -0.8), (0.9, 0.44, 0.12)),
        cube('LegB', 'steelDark', (0, 0.22, 0.8), (0.9, 0.44, 0.12)),
        cyl('RackL', 'steel', (-0.55, 0.9, 0.75), 0.04, 0.5),
        cyl('RackR', 'steel', (0.55, 0.9, 0.75), 0.04, 0.5),
        barbell_mesh('Bar', (0, 1.4, 0.75), 0.75),
    ])


def barbell_mesh(name, pos, half=0.85, plate='black', rot=(0, 0, 0)):
    return group(name, [
        cyl('Bar', 'chrome', (0, 0, 0), 0.035, half, rot=(0, 0, 90)),
        cyl('PlateL', plate, (-half + 0.12, 0, 0), 0.26, 0.06, rot=(0, 0, 90)),
        cyl('PlateR', plate, (half - 0.12, 0, 0), 0.26, 0.06, rot=(0, 0, 90)),
        cyl('PlateL2', 'red', (-half + 0.25, 0, 0), 0.2, 0.05, rot=(0, 0, 90)),
        cyl('PlateR2', 'red', (half - 0.25, 0, 0), 0.2, 0.05, rot=(0, 0, 90)),
    ], pos=pos, rot=rot)


def dumbbell_mesh(name, pos=(0, 0, 0), rot=(0, 0, 0), color='blue', s=1.0):
    return group(name, [
        cyl('Grip', 'chrome', (0, 0, 0), 0.05 * s, 0.2 * s, rot=(0, 0, 90)),
        rbox('End1', color, (-0.22 * s, 0, 0), (0.14 * s, 0.3 * s, 0.3 * s)),
        rbox('End2', color, (0.22 * s, 0, 0), (0.14 * s, 0.3 * s, 0.3 * s)),
    ], pos=pos, rot=rot)


def poster(name='Poster'):
    return group(name, [
        rbox('Board', 'white', (0, 0, 0), (1.5, 2.0, 0.06)),
        cube('Sky', 'yellow', (0, 0.1, -0.035), (1.3, 1.6, 0.01)),
        ball('CowHead', 'cow', (0, 0.35, -0.05), (0.7, 0.6, 0.02)),
        ball('SpotP', 'spot', (0.18, 0.45, -0.06), (0.22, 0.2, 0.02)),
        ball('MuzzleP', 'muzzle', (0, 0.18, -0.06), (0.42, 0.22, 0.02)),
        ball('EyeL', 'eye', (-0.14, 0.42, -0.07), (0.07, 0.1, 0.01)),
        ball('EyeR', 'eye', (0.14, 0.42, -0.07), (0.07, 0.1, 0.01)),
        cube('Title', 'red', (0, -0.55, -0.05), (1.1, 0.3, 0.01)),
        cube('Tape', 'cream', (0, 1.0, -0.05), (0.4, 0.12, 0.01), rot=(0, 0, 5)),
    ])


def treadmill(name='Treadmill'):
    return group(name, [
        rbox('Deck', 'rubber', (0, 0.25, 0), (1.1, 0.3, 2.4), shadow=True, shadow_scale=0.8),
        cube('Belt', 'black', (0, 0.41, 0), (0.9, 0.04, 2.2)),
        cyl('PostL', 'steel', (-0.48, 0.9, -1.0), 0.05, 0.7, rot=(-10, 0, 0)),
        cyl('PostR', 'steel', (0.48, 0.9, -1.0), 0.05, 0.7, rot=(-10, 0, 0)),
        rbox('Console', 'steelDark', (0, 1.6, -1.12), (1.1, 0.4, 0.3), rot=(-30, 0, 0)),
        cube('Display', 'neonBlue', (0, 1.64, -1.24), (0.5, 0.18, 0.02), rot=(-30, 0, 0),
             unlit=True),
    ])


def sweatband(name='Sweatband'):
    return group(name, [
        rbox('Shelf', 'woodMid', (0, 0.5, 0), (1.0, 1.0, 0.5), shadow=True, shadow_scale=0.8),
        mesh('Band1', 'torus', 'red', (-0.25, 1.05, 0), (90, 0, 0), (0.32, 0.7, 0.32)),
        mesh('Band2', 'torus', 'blue', (0.2, 1.05, 0), (90, 0, 0), (0.32, 0.7, 0.32)),
        mesh('Band3', 'torus', 'yellow', (0, 1.22, 0.02), (90, 0, 0), (0.3, 0.7, 0.3)),
    ])


def rowing_machine(name='Rowing machine'):
    return group(name, [
        cube('Rail', 'steel', (0, 0.35, 0), (0.24, 0.1, 2.6), shadow=True, shadow_scale=0.8),
        cube('LegF', 'steelDark', (0, 0.17, -1.2), (0.7, 0.34, 0.12)),
        cube('LegB', 'steelDark', (0, 0.17, 1.2), (0.7, 0.34, 0.12)),
        rbox('Seat', 'red', (0, 0.5, 0.3), (0.5, 0.14, 0.5)),
        cyl('Wheel', 'rubber', (0, 0.62, -1.1), 0.42, 0.12, rot=(0, 0, 90)),
        cyl('Hub', 'red', (0, 0.62, -1.24), 0.14, 0.03, rot=(90, 0, 0)),
        cyl('Handle', 'black', (0, 0.7, -0.6), 0.04, 0.35, rot=(0, 0, 90)),
        cube('FootL', 'black', (-0.22, 0.4, -0.7), (0.2, 0.05, 0.3), rot=(-40, 0, 0)),
        cube('FootR', 'black', (0.22, 0.4, -0.7), (0.2, 0.05, 0.3), rot=(-40, 0, 0)),
    ])


def pullup_bar(name='Pull-up bar'):
    return group(name, [
        rbox('PostL', 'steelDark', (-1.0, 1.6, 0), (0.18, 3.2, 0.18), shadow=True),
        rbox('PostR', 'steelDark', (1.0, 1.6, 0), (0.18, 3.2, 0.18), shadow=True),
        cyl('Bar', 'chrome', (0, 3.0, 0), 0.05, 1.0, rot=(0, 0, 90)),
        cube('FootL', 'steelDark', (-1.0, 0.05, 0), (0.3, 0.1, 1.0)),
        cube('FootR', 'steelDark', (1.0, 0.05, 0), (0.3, 0.1, 1.0)),
        rbox('GripL', 'red', (-0.5, 3.0, 0), (0.2, 0.12, 0.12)),
        rbox('GripR', 'red', (0.5, 3.0, 0), (0.2, 0.12, 0.12)),
    ])


def chalk(name='Chalk'):
    return group(name, [
        cyl('Stand', 'steelDark', (0, 0.45, 0), 0.06, 0.45, shadow=True, shadow_scale=2),
        disc('Foot', 'steelDark', (0, 0.03, 0), 0.3, 0.06),
        mesh('Bowl', 'frustum', 'white', (0, 1.08, 0), (180, 0, 0), (0.7, 0.22, 0.7)),
        mesh('Chalk', 'hemisphere', 'white', (0, 0.92, 0), scale=(0.5, 0.22, 0.5)),
        ball('Puff', '#F4F4F4', (0.1, 1.2, 0), 0.2),
    ])


def cable_machine(name='Cable machine'):
    return group(name, [
        rbox('Tower', 'steelDark', (0, 1.5, 0.3), (1.2, 3.0, 0.3), shadow=True, shadow_scale=0.7),
        cube('Stack', 'black', (0, 0.8, 0.05), (0.55, 1.2, 0.3)),
        cube('Stripe1', 'red', (0, 0.6, -0.11), (0.56, 0.05, 0.01)),
        cube('Stripe2', 'red', (0, 0.9, -0.11), (0.56, 0.05, 0.01)),
        cyl('Pulley', 'chrome', (0, 2.9, -0.1), 0.14, 0.05, rot=(0, 0, 90)),
        cyl('Cable', 'black', (0, 2.2, -0.2), 0.015, 0.65),
        cyl('Handle', 'red', (0, 1.5, -0.2), 0.04, 0.22, rot=(0, 0, 90)),
        cube('Base', 'steelDark', (0, 0.05, 0), (1.4, 0.1, 1.0)),
    ])


def mirror(name='Mirror'):
    return group(name, [
        rbox('Frame', 'gold', (0, 0, 0), (2.6, 2.4, 0.08)),
        cube('Glass', '#CFEFFF', (0, 0, -0.045), (2.4, 2.2, 0.01)),
        cube('Shine1', 'white', (-0.6, 0.3, -0.05), (0.14, 1.2, 0.01), rot=(0, 0, 30)),
        cube('Shine2', 'white', (-0.3, 0.3, -0.05), (0.07, 0.9, 0.01), rot=(0, 0, 30)),
    ])


def squat_rack(name='Squat rack'):
    return group(name, [
        rbox('PostL', 'red', (-0.9, 1.4, 0), (0.16, 2.8, 0.16), shadow=True),
        rbox('PostR', 'red', (0.9, 1.4, 0), (0.16, 2.8, 0.16), shadow=True),
        rbox('PostL2', 'red', (-0.9, 1.4, 0.9), (0.16, 2.8, 0.16)),
        rbox('PostR2', 'red', (0.9, 1.4, 0.9), (0.16, 2.8, 0.16)),
        cube('Top', 'steelDark', (0, 2.8, 0.45), (1.96, 0.1, 1.06)),
        cube('Floor', 'rubber', (0, 0.03, 0.45), (2.2, 0.06, 1.4)),
        barbell_mesh('Bar', (0, 1.6, 0), 1.2),
    ])


def speaker(name='Speaker'):
    return group(name, [
        rbox('Box', 'black', (0, 1.0, 0), (1.1, 2.0, 0.8), shadow=True, shadow_scale=0.8),
        cyl('Woofer', 'rubber', (0, 0.7, -0.4), 0.38, 0.03, rot=(90, 0, 0)),
        cyl('Cone', 'steelDark', (0, 0.7, -0.42), 0.16, 0.03, rot=(90, 0, 0)),
        cyl('Tweeter', 'rubber', (0, 1.5, -0.4), 0.2, 0.03, rot=(90, 0, 0)),
        ball('Led', 'neon', (0.38, 1.85, -0.41), 0.06, unlit=True),
        mesh('Note', 'sphere', 'neonBlue', (0, 2.3, 0), scale=(0.2, 0.15, 0.1), unlit=True),
    ])


def leg_press(name='Leg press'):
    return group(name, [
        cube('Frame', 'steelDark', (0, 0.25, 0), (1.2, 0.2, 2.4), shadow=True, shadow_scale=0.8),
        rbox('Seat', 'blue', (0, 0.6, 0.6), (0.8, 0.2, 0.8)),
        rbox('Back', 'blue', (0, 1.0, 1.05), (0.8, 0.9, 0.2), rot=(-35, 0, 0)),
        cube('Sled', 'steel', (0, 1.0, -0.9), (1.0, 1.0, 0.12), rot=(30, 0, 0)),
        cube('RailL', 'chrome', (-0.55, 0.9, -0.6), (0.06, 0.06, 1.6), rot=(-30, 0, 0)),
        cube('RailR', 'chrome', (0.55, 0.9, -0.6), (0.06, 0.06, 1.6), rot=(-30, 0, 0)),
        cyl('PlateL', 'black', (-0.7, 1.05, -0.9), 0.3, 0.06, rot=(0, 0, 90)),
        cyl('PlateR', 'black', (0.7, 1.05, -0.9), 0.3, 0.06, rot=(0, 0, 90)),
    ])


def trophy_mesh(name, pos=(0, 0, 0), s=1.0, color='gold', rot=(0, 0, 0)):
    return group(name, [
        rbox('Base', 'woodDark', (0, 0.1 * s, 0), (0.5 * s, 0.2 * s, 0.5 * s)),
        cyl('Stem', color, (0, 0.3 * s, 0), 0.06 * s, 0.12 * s),
        mesh('Cup', 'frustum', color, (0, 0.86 * s, 0), (180, 0, 0), (0.6 * s, 0.46 * s, 0.6 * s)),
        mesh('HandleL', 'torus', color, (-0.3 * s, 0.72 * s, 0), (0, 0, 90), (0.26 * s, 0.5 * s, 0.26 * s)),
        mesh('HandleR', 'torus', color, (0.3 * s, 0.72 * s, 0), (0, 0, 90), (0.26 * s, 0.5 * s, 0.26 * s)),
        ball('Star', 'white', (0, 0.66 * s, -0.24 * s), (0.12 * s, 0.12 * s, 0.03 * s)),
    ], pos=pos, rot=rot)


def trophy_shelf(name='Trophy shelf'):
    return group(name, [
        cube('Back', 'navy', (0, 1.2, 0.3), (2.3, 2.4, 0.08), shadow=True, shadow_scale=0.7),
        rbox('SideL', 'woodDark', (-1.15, 1.2, 0.05), (0.14, 2.5, 0.6)),
        rbox('SideR', 'woodDark', (1.15, 1.2, 0.05), (0.14, 2.5, 0.6)),
        rbox('Top', 'woodDark', (0, 2.42, 0.05), (2.45, 0.14, 0.64)),
        rbox('Bottom', 'woodDark', (0, 0.07, 0.05), (2.45, 0.14, 0.64)),
        cube('Shelf', 'woodDark', (0, 1.2, 0.05), (2.25, 0.06, 0.5)),
        trophy_mesh('Cup1', (-0.6, 1.23, -0.05), 0.75),
        trophy_mesh('Cup2', (0.05, 1.23, -0.05), 0.95),
        trophy_mesh('Cup3', (0.7, 1.23, -0.05), 0.7, 'silver'),
        ball('Medal1', 'gold', (-0.55, 0.6, -0.15), (0.26, 0.26, 0.05)),
        ball('Medal2', 'silver', (0.0, 0.6, -0.15), (0.26, 0.26, 0.05)),
        ball('Medal3', '#D9884A', (0.55, 0.6, -0.15), (0.26, 0.26, 0.05)),
    ])


def boxing_ring(name='Boxing ring', size=4.0, post='red'):
    h = size / 2
    parts = [
        rbox('Platform', 'blueDark', (0, 0.3, 0), (size, 0.6, size), shadow=True, shadow_scale=0.6),
        cube('Canvas', '#E9EEF5', (0, 0.61, 0), (size - 0.2, 0.02, size - 0.2)),
    ]
    corners = [(-h + 0.15, -h + 0.15), (h - 0.15, -h + 0.15), (-h + 0.15, h - 0.15), (h - 0.15, h - 0.15)]
    cols = [post, 'blue', 'blue', post]
    for i, (x, z) in enumerate(corners):
        parts.append(cyl('Post%d' % i, cols[i], (x, 1.25, z), 0.08, 0.65))
    for k, y in enumerate([1.0, 1.4, 1.8]):
        for i, (a, b) in enumerate([(0, 1), (2, 3), (0, 2), (1, 3)]):
            (x0, z0), (x1, z1) = corners[a], corners[b]
            if i == 0 and y < 1.9:
                pass
            length = math.hypot(x1 - x0, z1 - z0)
            rot = (0, 0, 90) if z0 == z1 else (90, 0, 0)
            parts.append(cyl('Rope%d%d' % (k, i), 'white' if k == 1 else 'red',
                             ((x0 + x1) / 2, y, (z0 + z1) / 2), 0.03, length / 2, rot=rot))
    return group(name, parts)


def champion_belt(name='Champion belt'):
    return group(name, [
        rbox('Stand', 'navy', (0, 0.6, 0), (1.0, 1.2, 0.6), shadow=True, shadow_scale=0.8),
        mesh('Strap', 'torus', 'black', (0, 1.55, 0), (90, 0, 0), (0.9, 0.6, 0.55)),
        ball('Plate', 'gold', (0, 1.55, -0.16), (0.55, 0.45, 0.1)),
        ball('Gem', 'red', (0, 1.55, -0.22), (0.16, 0.16, 0.06)),
        ball('SideL', 'gold', (-0.38, 1.5, -0.12), (0.2, 0.2, 0.06)),
        ball('SideR', 'gold', (0.38, 1.5, -0.12), (0.2, 0.2, 0.06)),
    ])


def hay_bale(name, pos, rot=(0, 0, 0), s=1.0):
    return group(name, [
        rbox('Bale', 'hay', (0, 0.45 * s, 0), (1.4 * s, 0.9 * s, 0.9 * s), shadow=True,
             shadow_scale=0.8),
        cube('Tie1', 'hayDark', (-0.35 * s, 0.45 * s, 0), (0.06, 0.92 * s, 0.92 * s)),
        cube('Tie2', 'hayDark', (0.35 * s, 0.45 * s, 0), (0.06, 0.92 * s, 0.92 * s)),
    ], pos=pos, rot=rot)


def jump_rope_hook(name='Jump rope'):
    rope = jump_rope('Rope', color='red')
    rope['transform'] = {'position': [0, 2.3, 0], 'scale': [0.5, 0.55, 0.5]}
    return group(name, [
        cyl('Peg', 'woodDark', (0, 2.3, 0.1), 0.05, 0.15, rot=(90, 0, 0)),
        rope,
    ])


def kettlebell_mesh(name, pos=(0, 0, 0), s=1.0, color='black', rot=(0, 0, 0)):
    return group(name, [
        ball('Bell', color, (0, 0, 0), (0.5 * s, 0.46 * s, 0.5 * s)),
        mesh('Handle', 'torus', color, (0, 0.26 * s, 0), (90, 0, 0), (0.4 * s, 0.6 * s, 0.34 * s)),
        disc('Flat', color, (0, -0.2 * s, 0), 0.16 * s, 0.04 * s),
    ], pos=pos, rot=rot)


def tire_mesh(name, pos=(0, 0, 0), s=1.0, rot=(0, 0, 0)):
    return group(name, [
        mesh('Tire', 'torus', 'rubber', (0, 0, 0), (90, 0, 0), (1.5 * s, 1.8 * s, 1.5 * s)),
        mesh('Tread', 'torus', '#2A2E36', (0, 0, 0), (90, 0, 0), (1.56 * s, 1.0 * s, 1.56 * s)),
        cyl('Hub', 'steel', (0, 0, 0), 0.22 * s, 0.08 * s, rot=(90, 0, 0)),
    ], pos=pos, rot=rot)


def crown_mesh(name, pos=(0, 0, 0), s=1.0):
    parts = [mesh('Band', 'frustum', 'gold', (0, 0, 0), (180, 0, 0), (0.7 * s, 0.3 * s, 0.7 * s))]
    for i in range(5):
        a = 2 * math.pi * i / 5
        parts.append(mesh('Point%d' % i, 'cone', 'gold',
                          (0.27 * s * math.sin(a), 0.0, 0.27 * s * math.cos(a)),
                          scale=(0.16 * s, 0.3 * s, 0.16 * s)))
        parts.append(ball('Jewel%d' % i, ['red', 'blue', 'green', 'purple', 'red'][i],
                          (0.31 * s * math.sin(a), -0.15 * s, 0.31 * s * math.cos(a)),
                          0.09 * s))
    parts = [dict(p) for p in parts]
    return group(name, parts, pos=pos)


def flag(name, pos, color, rot=(0, 0, 0), h=3.0):
    return group(name, [
        cyl('Pole', 'steel', (0, h / 2, 0), 0.05, h / 2),
        ball('Top', 'gold', (0, h + 0.05, 0), 0.12),
        cube('Cloth', color, (0.45, h - 0.35, 0), (0.85, 0.55, 0.03)),
    ], pos=pos, rot=rot)


def bunting(name, start, end, sag=0.4, n=9):
    parts = []
    cols = ['red', 'yellow', 'blue', 'green', 'orange', 'pink']
    for i in range(n):
        t = (i + 0.5) / n
        x = start[0] + (end[0] - start[0]) * t
        z = start[2] + (end[2] - start[2]) * t
        y = start[1] + (end[1] - start[1]) * t - sag * 4 * t * (1 - t)
        parts.append(mesh('Pennant%d' % i, 'cone', cols[i % len(cols)], (x, y, z), (180, 0, 0),
                          (0.3, 0.4, 0.04)))
    length = math.dist(start, end)
    mid = [(a + b) / 2 for a, b in zip(start, end)]
    ang = math.degrees(math.atan2(end[2] - start[2], end[0] - start[0]))
    parts.append(cyl('String', 'white', (mid[0], mid[1] + 0.15 - sag, mid[2]), 0.01, length / 2,
                     rot=(0, -ang, 90)))
    return group(name, parts)


def tree(name, pos, s=1.0, color='leaf'):
    return group(name, [
        cyl('Trunk', 'woodDark', (0, 0.7 * s, 0), 0.18 * s, 0.7 * s, shadow=True, shadow_scale=3),
        ball('Crown', color, (0, 1.9 * s, 0), 1.5 * s),
        ball('Crown2', 'leafLight', (0.35 * s, 2.3 * s, -0.3 * s), 0.9 * s),
    ], pos=pos)


def spectator(name, pos, color, rot=(0, 0, 0), s=1.0):
    """A little cheering cow in the crowd; the crowd's clip hops its "Hop"."""
    return group(name, [group('Hop', [
        ball('Body', color, (0, 0.45 * s, 0), (0.7 * s, 0.8 * s, 0.6 * s), shadow=True),
        ball('Head', 'cow', (0, 1.05 * s, 0), (0.62 * s, 0.55 * s, 0.55 * s)),
        ball('Muzzle', 'muzzle', (0, 0.96 * s, -0.24 * s), (0.4 * s, 0.24 * s, 0.2 * s)),
        ball('EyeL', 'eye', (-0.12 * s, 1.12 * s, -0.24 * s), (0.08 * s, 0.1 * s, 0.05 * s)),
        ball('EyeR', 'eye', (0.12 * s, 1.12 * s, -0.24 * s), (0.08 * s, 0.1 * s, 0.05 * s)),
        mesh('HornL', 'cone', 'horn', (-0.2 * s, 1.28 * s, 0), (0, 0, 35), (0.1 * s, 0.2 * s, 0.1 * s)),
        mesh('HornR', 'cone', 'horn', (0.2 * s, 1.28 * s, 0), (0, 0, -35), (0.1 * s, 0.2 * s, 0.1 * s)),
        mesh('ArmL', 'capsule', color, (-0.38 * s, 0.85 * s, 0), (0, 0, -30), (0.16 * s, 0.22 * s, 0.16 * s)),
        mesh('ArmR', 'capsule', color, (0.38 * s, 0.85 * s, 0), (0, 0, 30), (0.16 * s, 0.22 * s, 0.16 * s)),
    ])], pos=pos, rot=rot)
