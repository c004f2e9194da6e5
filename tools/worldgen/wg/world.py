"""Prefab/World/World_0: the camera anchors and the four scenes.

Layout (world units): the scenes stand side by side along x (home at -60,
the exercise hall at 0, the rank stages at 60, the arena at 120); a scene's
levels follow each other every 40 along z, each under its camera anchor.
Names and paths are the ones the views, the camera and the asset check
look up (content/README-animations.md)."""
import math

from .core import P, node, mesh, group, nested, floor_plane
from . import props as pr
from .characters import character
from .cow import jump_rope

LEVEL_STEP = 40.0
SCENE_X = {'Home': -60.0, 'Exercise': 0.0, 'Rank': 60.0, 'Battle': 120.0}
# The home floats well behind the rest, so that its diagonal view has only sky behind it.
HOME_Z = -200.0
ANCHOR_PITCH = 30.0

# The home is a corner room seen across its diagonal; the flight to a new
# piece of furniture comes in from its front left, along this yaw.
HOME_YAW = 40.0
HOME_CENTRE = (0.3, 0.0, 0.3)   # what the home camera looks at, in the room
# Anchors stand this far from the point of the floor they look at.
ANCHOR_DIST = 14.0
LOOK_Z = 2.6      # the point of each level's floor at the middle of the anchor's view


def anchor(level, pos, yaw=0.0):
    return node('Level%d' % level, pos=pos, rot=(ANCHOR_PITCH, yaw, 0),
                children=[node('Center', comps=[{'type': 'CameraPosProxy'}])])


def home_anchor_pos():
    y = math.radians(HOME_YAW)
    d = ANCHOR_DIST * 1.1 * math.cos(math.radians(ANCHOR_PITCH))
    return (SCENE_X['Home'] + HOME_CENTRE[0] - d * math.sin(y),
            ANCHOR_DIST * 1.1 * math.sin(math.radians(ANCHOR_PITCH)),
            HOME_Z + HOME_CENTRE[2] - d * math.cos(y))


def camera_root():
    p = math.radians(ANCHOR_PITCH)
    def straight(scene, levels):
        return [anchor(l, (SCENE_X[scene], ANCHOR_DIST * math.sin(p),
                           LOOK_Z - ANCHOR_DIST * math.cos(p) + LEVEL_STEP * l))
                for l in range(levels)]
    return group('CameraPosRoot', [
        group('Home', [anchor(0, home_anchor_pos(), HOME_YAW)]),
        group('Exercise', straight('Exercise', 4)),
        group('Rank', straight('Rank', 4)),
        group('Battle', straight('Battle', 6)),
    ])


# ------------------------------------------------------------------ rooms

def planks(name, x0, x1, z0, z1, width, colors, y=0.0, along='z'):
    """A floor of boards: a shadow-catching plane with boards laid on it."""
    parts = [floor_plane('Floor', colors[0], ((x0 + x1) / 2, y, (z0 + z1) / 2), x1 - x0, z1 - z0)]
    if along == 'z':
        n = int(round((x1 - x0) / width))
        for i in range(n):
            if i % 2:
                cx = x0 + (i + 0.5) * width
                parts.append(mesh('Board%d' % i, 'box', colors[1], (cx, y + 0.01, (z0 + z1) / 2),
                                  scale=(width - 0.04, 0.01, z1 - z0)))
    return group(name, parts)


def checker(name, x0, x1, z0, z1, cell, a, b, y=0.0):
    parts = [floor_plane('Floor', a, ((x0 + x1) / 2, y, (z0 + z1) / 2), x1 - x0, z1 - z0)]
    nx, nz = int(round((x1 - x0) / cell)), int(round((z1 - z0) / cell))
    for i in range(nx):
        for j in range(nz):
            if (i + j) % 2:
                parts.append(mesh('Tile%d_%d' % (i, j), 'box', b,
                                  (x0 + (i + 0.5) * cell, y + 0.01, z0 + (j + 0.5) * cell),
                                  scale=(cell - 0.03, 0.01, cell - 0.03)))
    return group(name, parts)


def wall(name, center, size, color, trim=None, rot=(0, 0, 0)):
    parts = [mesh('Wall', 'box', color, center, rot, size)]
    if trim:
        # A skirting board along the bottom and a rail along the top.
        cx, cy, cz = center
        sx, sy, sz = size
        parts.append(mesh('Skirting', 'box', trim, (cx, 0.15, cz), rot,
                          (sx + 0.02, 0.3, sz + 0.06)))
        parts.append(mesh('Rail', 'box', trim, (cx, cy + sy / 2 - 0.1, cz), rot,
                          (sx + 0.04, 0.2, sz + 0.1)))
    return group(name, parts)


def window(name, pos, w, h, rot=(0, 0, 0), sky='#9EDCFF', frame='white', curtains=None):
    parts = [
        mesh('Frame', 'roundedbox', frame, (0, 0, 0), None, (w + 0.2, h + 0.2, 0.14)),
        mesh('Sky', 'box', sky, (0, 0, -0.075), None, (w, h, 0.01), unlit=True),
        mesh('Bar', 'box', frame, (0, 0, -0.09), None, (0.08, h, 0.03)),
        mesh('Bar2', 'box', frame, (0, 0, -0.09), None, (w, 0.08, 0.03)),
        mesh('Cloud', 'sphere', 'white', (-w * 0.2, h * 0.2, -0.085), None, (w * 0.3, h * 0.12, 0.01),
             unlit=True),
    ]
    if curtains:
        for s in (-1, 1):
            parts.append(mesh('Curtain%s' % ('L' if s < 0 else 'R'), 'roundedbox', curtains,
                              (s * (w / 2 + 0.15), -0.1, -0.12), None, (0.45, h + 0.5, 0.08)))
    return group(name, parts, pos=pos, rot=rot)


def frame_picture(name, pos, w, h, color, rot=(0, 0, 0)):
    return group(name, [
        mesh('Frame', 'roundedbox', 'woodDark', (0, 0, 0), None, (w + 0.16, h + 0.16, 0.08)),
        mesh('Art', 'box', color, (0, 0, -0.045), None, (w, h, 0.01)),
        mesh('Sun', 'sphere', 'yellow', (w * 0.2, h * 0.2, -0.05), None, (w * 0.25, w * 0.25, 0.01)),
        mesh('Hill', 'sphere', 'grass', (-w * 0.1, -h * 0.4, -0.05), None, (w * 0.9, h * 0.5, 0.01)),
    ], pos=pos, rot=rot)


def wall_clock(name, pos, rot=(0, 0, 0)):
    return group(name, [
        mesh('Rim', 'cylinder', 'red', (0, 0, 0), (90, 0, 0), (0.9, 0.06, 0.9)),
        mesh('Face', 'cylinder', 'white', (0, 0, -0.06), (90, 0, 0), (0.76, 0.02, 0.76)),
        mesh('Hour', 'box', 'black', (0.08, 0.0, -0.09), (0, 0, 90), (0.04, 0.22, 0.01)),
        mesh('Minute', 'box', 'black', (0, 0.14, -0.09), None, (0.03, 0.3, 0.01)),
    ], pos=pos, rot=rot)


# ------------------------------------------------------------------ home

def home():
    S = 5.0   # the room runs from -S to S in x and z
    H = 4.2
    room = [
        # A floating room: a thick floor slab shows its edge at the open sides.
        mesh('Slab', 'roundedbox', 'woodDark', (0, -0.47, 0), None, (2 * S + 0.6, 0.9, 2 * S + 0.6)),
        planks('Planks', -S, S, -S, S, 1.0, ['plank', '#DCA66C']),
        wall('BackWall', (0, H / 2, S + 0.15), (2 * S + 0.3, H, 0.3), 'wallPeach', 'trim'),
        wall('SideWall', (S + 0.15, H / 2, 0), (0.3, H, 2 * S + 0.3), 'wallPeach', 'trim'),
        mesh('Corner', 'box', 'trim', (S + 0.15, H / 2, S + 0.15), None, (0.34, H + 0.02, 0.34)),
        window('WindowBack', (3.7, 2.9, S - 0.02), 1.6, 1.2, curtains='red'),
        window('WindowSide', (S - 0.02, 2.9, -0.2), 1.6, 1.2, rot=(0, 90, 0), curtains='red'),
        frame_picture('Picture', (-0.9, 3.1, S - 0.02), 1.0, 0.7, '#9EDCFF'),
        wall_clock('Clock', (S - 0.04, 3.2, -3.4), rot=(0, 90, 0)),
        frame_picture('Portrait', (-3.2, 3.3, S - 0.02), 0.6, 0.8, '#FFD6E0'),
        group('Mat', [mesh('Mat', 'roundedbox', 'green', (0, 0.02, 0), None, (1.4, 0.04, 0.9)),
                      mesh('Heart', 'sphere', 'yellow', (0, 0.045, 0), None, (0.4, 0.01, 0.3))],
              pos=(-3.8, 0, -4.0), rot=(0, 40, 0)),
        group('Shelf', [
            mesh('Board', 'box', 'woodDark', (0, 0, 0), None, (1.6, 0.08, 0.36)),
            mesh('Pot', 'cylinder', 'blue', (-0.45, 0.2, 0), None, (0.24, 0.14, 0.24)),
            mesh('Cactus', 'capsule', 'green', (-0.45, 0.45, 0), None, (0.16, 0.16, 0.16)),
            mesh('BookA', 'box', 'red', (0.2, 0.22, 0), (0, 0, -10), (0.12, 0.38, 0.26)),
            mesh('BookB', 'box', 'yellow', (0.34, 0.2, 0), None, (0.12, 0.34, 0.26)),
        ], pos=(S - 0.2, 2.5, 2.4), rot=(0, 90, 0)),
        # The front rim of the room, low so it never hides the cow.
        mesh('RimFront', 'box', 'trim', (0, 0.06, -S - 0.15), None, (2 * S + 0.6, 0.12, 0.3)),
        mesh('RimLeft', 'box', 'trim', (-S - 0.15, 0.06, 0), None, (0.3, 0.12, 2 * S + 0.6)),
    ]
    place = {
        'Bed': ((3.75, 0, 3.4), 0), 'Rug': ((0.2, 0, -0.6), 0), 'Lamp': ((-4.35, 0, 4.35), 0),
        'Sofa': ((4.35, 0, 0.3), 90), 'TV': ((-3.5, 0, -0.4), -90),
        'Bookshelf': ((-3.0, 0, 4.45), 0), 'Fridge': ((4.35, 0, -4.2), 90),
        'Plant': ((-4.2, 0, -2.6), 0), 'Aquarium': ((4.5, 0, -2.15), 90),
        'Piano': ((-0.95, 0, 4.42), 0), 'Fireplace': ((1.4, 0, 4.65), 0),
    }
    order = ['Bed', 'Rug', 'Lamp', 'Sofa', 'TV', 'Bookshelf', 'Fridge', 'Plant', 'Aquarium',
             'Piano', 'Fireplace']
    furniture = []
    for name in order:
        p, yaw = place[name]
        f = pr.FURNITURE[name]()
        f['transform'] = {'position': list(p), 'rotation': [0, yaw, 0]}
        f['active'] = False
        furniture.append(f)
    wander = group('WanderPointRoot', [node('Point%d' % i, pos=p) for i, p in enumerate(
        [(-1.2, 0, -1.8), (1.6, 0, -1.8), (1.6, 0, 0.8), (-1.2, 0, 0.8)])])
    ch = character('CowHome', [], [], pos=(0.2, 0, -0.6), rot=(0, HOME_YAW + 180, 0),
                   move={'radius': 1.8, 'moveSpeed': 1.5, 'rotatoSpeed': 5, 'runTime': 5,
                         'cameraOffest': [-4, 5, -11]})
    level = group('M1_0', [group('Room', room), ch, group('FurnitureRoot', furniture), wander])
    return group('M1', [level], pos=(SCENE_X['Home'], 0, HOME_Z), active=False)


# ------------------------------------------------------------- exercise

HALL_W = 7.0      # side walls at ±HALL_W
HALL_BACK = 8.0   # the back wall
HALL_FRONT = -9.0
HALL_H = 7.0


def hall_shell(kind):
    W, B, F, H = HALL_W, HALL_BACK, HALL_FRONT, HALL_H
    looks = {
        'barn': dict(wall='barn', trim='cream', floor=['plank', '#D49A5E'], planks=True),
        'town': dict(wall='gymWall', trim='blue', floor=['floorTile', '#D6CDBE'], planks=False),
        'city': dict(wall='cityWall', trim='steelDark', floor=['gymFloor', '#8E9AAA'], planks=False),
        'pro': dict(wall='proWall', trim='neon', floor=['proFloor', '#2C2840'], planks=False),
    }[kind]
    parts = []
    if looks['planks']:
        parts.append(planks('Floor', -W, W, F, B, 1.0, looks['floor']))
    else:
        parts.append(checker('Floor', -W, W, F, B, 2.0, looks['floor'][0], looks['floor'][1]))
    parts += [
        mesh('Slab', 'box', 'stoneDark', (0, -0.33, (F + B) / 2), None, (2 * W + 0.8, 0.6, B - F + 0.6)),
        wall('BackWall', (0, H / 2, B + 0.2), (2 * W + 0.8, H, 0.4), looks['wall'], looks['trim']),
        wall('WallL', (-W - 0.2, H / 2, (F + B) / 2), (0.4, H, B - F), looks['wall'], looks['trim']),
        wall('WallR', (W + 0.2, H / 2, (F + B) / 2), (0.4, H, B - F), looks['wall'], looks['trim']),
    ]
    return parts


def barn_gym():
    W, B = HALL_W, HALL_BACK
    deco = hall_shell('barn') + [
        # Barn boards and beams.
        group('Beams', [mesh('Beam%d' % i, 'box', 'woodDark', (x, 3.5, B - 0.05), None,
                             (0.3, 7.0, 0.2)) for i, x in enumerate([-4.5, 0, 4.5])] + [
            mesh('Cross', 'box', 'woodDark', (0, 5.6, B - 0.1), None, (14.0, 0.35, 0.25)),
            mesh('Loft', 'box', 'woodMid', (0, 5.9, B - 0.8), None, (14.0, 0.25, 1.4)),
        ]),
        mesh('DoorL', 'box', 'barnDark', (-1.2, 2.0, B - 0.02), None, (2.3, 4.0, 0.1)),
        mesh('DoorR', 'box', 'barnDark', (1.2, 2.0, B - 0.02), None, (2.3, 4.0, 0.1)),
        mesh('DoorX1', 'box', 'cream', (-1.2, 2.0, B - 0.1), (0, 0, 55), (0.2, 4.4, 0.05)),
        mesh('DoorX2', 'box', 'cream', (1.2, 2.0, B - 0.1), (0, 0, -55), (0.2, 4.4, 0.05)),
        pr.hay_bale('Hay1', (-5.4, 0, 6.6)), pr.hay_bale('Hay2', (-5.3, 0.9, 6.7), (0, 20, 0), 0.9),
        pr.hay_bale('Hay3', (5.6, 0, 6.4), (0, -15, 0)),
        group('Lantern', [mesh('Glass', 'sphere', '#FFE38A', (0, 0, 0), None, (0.35, 0.45, 0.35),
                               unlit=True),
                          mesh('Cap', 'cone', 'black', (0, 0.2, 0), None, (0.4, 0.25, 0.4))],
              pos=(3.0, 4.4, B - 0.3)),
        window('Window', (-W + 0.02, 3.6, 2.5), 1.6, 1.2, rot=(0, -90, 0), frame='cream'),
        # What the barn gym sells: a skipping rope on a peg, a water bottle, a towel,
        # the punching bag.
        pr.jump_rope_hook('JumpRopePeg'),
        pr.water_bottle(), pr.towel(), pr.punching_bag(height=4.2),
        mesh('Mat', 'cylinder', 'hayDark', (0, 0.015, 1.0), None, (3.6, 0.015, 3.0)),
        mesh('MatIn', 'cylinder', 'hay', (0, 0.03, 1.0), None, (3.0, 0.015, 2.5)),
        mesh('Horseshoe', 'torus', 'gold', (0, 4.5, B - 0.06), (90, 0, 0), (0.9, 0.6, 0.9)),
        group('Beam', [mesh('Post', 'box', 'woodDark', (0, 2.2, 0), None, (0.3, 4.4, 0.3)),
                       mesh('Arm', 'box', 'woodDark', (-0.8, 4.3, 0), None, (1.9, 0.25, 0.25))]),
        group('Bucket', [mesh('Pail', 'frustum', 'steel', (0, 0.6, 0), (180, 0, 0), (0.7, 0.6, 0.7),
                              shadow=True),
                         mesh('Water', 'cylinder', 'water', (0, 0.55, 0), None, (0.62, 0.02, 0.62)),
                         mesh('Handle', 'torus', 'steelDark', (0, 0.6, 0), (0, 0, 90),
                              (0.7, 0.3, 0.7))]),
        group('LogBench', [mesh('Log', 'cylinder', 'woodMid', (0, 0.5, 0), (0, 0, 90), (0.7, 1.0, 0.7),
                                shadow=True),
                           mesh('EndL', 'cylinder', 'wood', (-1.0, 0.5, 0), (0, 0, 90), (0.6, 0.01, 0.6)),
                           mesh('EndR', 'cylinder', 'wood', (1.0, 0.5, 0), (0, 0, 90), (0.6, 0.01, 0.6))]),
        group('Board', [mesh('Slate', 'roundedbox', '#2F4A3A', (0, 0, 0), None, (1.8, 1.2, 0.08)),
                        mesh('Frame', 'box', 'wood', (0, -0.64, -0.04), None, (1.9, 0.1, 0.1))] +
              [mesh('Line%d' % i, 'box', 'white', (-0.1 + (i % 2) * 0.2, 0.35 - i * 0.22, -0.05), None,
                    (1.1 - (i % 3) * 0.25, 0.05, 0.01)) for i in range(4)]),
        pr.bench('Crate') if False else group('Crate', [
            mesh('Box', 'roundedbox', 'woodMid', (0, 0.45, 0), None, (1.2, 0.9, 0.9), shadow=True),
            mesh('Slat', 'box', 'woodDark', (0, 0.45, -0.46), None, (1.22, 0.12, 0.02))]),
    ]
    at = {'JumpRopePeg': ((-3.0, 0, B - 0.15), 0), 'Water bottle': ((-4.6, 0.9, 5.0), 0),
          'Crate': ((-4.6, 0, 5.0), 10), 'Towel': ((-4.4, 0, 1.8), 25),
          'Punching bag': ((3.7, 0, 2.6), 0), 'Bucket': ((2.6, 0, 5.8), 0),
          'LogBench': ((-3.6, 0, -0.8), 80), 'Board': ((3.2, 2.6, B - 0.1), 0),
          'Beam': ((5.1, 0, 2.6), 0)}
    for d in deco:
        if d['name'] in at:
            p, yaw = at[d['name']]
            d['transform'] = {'position': list(p), 'rotation': [0, yaw, 0]}
    role0 = group('Role0', [sleeping_cow()], pos=(0, 0, 1.2), active=False)
    return deco, role0


def sleeping_cow():
    """The cow asleep on its hay before the hall opens."""
    return group('Sleeping', [
        pr.hay_bale('Bed', (0, 0, 0), (0, 0, 0), 1.0),
        pr.hay_bale('Bed2', (0, 0, -0.9), (0, 0, 0), 1.0),
        group('Cow', [
            group('Body', [
                mesh('Torso', 'sphere', 'cow', (0, 0, 0), None, (1.2, 0.85, 1.7), shadow=True),
                mesh('Spot1', 'sphere', 'spot', (0.35, 0.25, 0.2), (0, 30, 0), (0.5, 0.4, 0.6)),
                mesh('Spot2', 'sphere', 'spot', (-0.4, 0.1, -0.4), (0, -20, 0), (0.4, 0.35, 0.45)),
                mesh('Tail', 'capsule', 'cow', (0.3, -0.1, -0.85), (90, 40, 0), (0.1, 0.3, 0.1)),
            ], pos=(0, 1.45, -0.3)),
            group('Head', [
                mesh('Skull', 'sphere', 'cow', (0, 0, 0), None, (0.95, 0.8, 0.85)),
                mesh('Muzzle', 'sphere', 'muzzle', (0, -0.15, -0.35), None, (0.7, 0.42, 0.42)),
                mesh('LidL', 'box', 'eye', (-0.2, 0.1, -0.4), None, (0.18, 0.03, 0.02)),
                mesh('LidR', 'box', 'eye', (0.2, 0.1, -0.4), None, (0.18, 0.03, 0.02)),
                mesh('HornL', 'cone', 'horn', (-0.3, 0.3, 0), (0, 0, 38), (0.15, 0.28, 0.15)),
                mesh('HornR', 'cone', 'horn', (0.3, 0.3, 0), (0, 0, -38), (0.15, 0.28, 0.15)),
                mesh('EarL', 'sphere', 'cow', (-0.5, 0.05, 0.05), (0, 0, 30), (0.36, 0.13, 0.22)),
                mesh('EarR', 'sphere', 'cow', (0.5, 0.05, 0.05), (0, 0, -30), (0.36, 0.13, 0.22)),
                mesh('Collar', 'torus', 'collar', (0, -0.45, 0.15), (20, 0, 0), (0.8, 0.5, 0.75)),
                mesh('Bell', 'frustum', 'bell', (0, -0.72, -0.15), None, (0.24, 0.22, 0.24)),
            ], pos=(0, 1.6, -1.35), rot=(15, 0, 8)),
        ], pos=(0, 0, 0), comps=[{'type': 'Animator', 'controller': 'anim/CowSleep'}]),
        node('Zzz', pos=(0.4, 2.5, -1.5), comps=[
            {'type': 'ParticleSystem', 'loop': True, 'playOnAwake': True, 'duration': 2,
             'startLifetime': 2.2, 'startSpeed': 0.6, 'startSize': 0.22, 'endSize': 0.45,
             'startColor': [0.6, 0.8, 1.0, 1.0], 'endColor': [1, 1, 1, 0], 'rateOverTime': 1.5,
             'maxParticles': 6, 'direction': [0.3, 1, 0], 'spread': 10, 'gravity': 0}]),
    ])


def town_gym():
    W, B = HALL_W, HALL_BACK
    deco = hall_shell('town') + [
        window('Window1', (-3.8, 3.8, B - 0.01), 2.4, 1.8),
        window('Window2', (3.8, 3.8, B - 0.01), 2.4, 1.8),
        mesh('Stripe', 'box', 'blue', (0, 1.2, B - 0.02), None, (14, 0.5, 0.02)),
        wall_clock('Clock', (0, 5.6, B - 0.02)),
        mesh('MatA', 'roundedbox', 'mat', (0, 0.04, 1.0), None, (4.0, 0.08, 3.0)),
        # The town gym's kit: a protein shake bar, the weight bench, a treadmill,
        # sweatbands; the poster hangs on the character's item list.
        group('Counter', [mesh('Top', 'roundedbox', 'woodMid', (0, 0.55, 0), None, (1.8, 1.1, 0.8),
                               shadow=True),
                          mesh('Band', 'box', 'yellow', (0, 0.8, -0.41), None, (1.82, 0.2, 0.02))]),
        pr.protein_shake(), pr.bench(), pr.treadmill(), pr.sweatband(),
        pr.dumbbell_mesh('DumbbellA', (-2.6, 0.16, 5.9), (0, 20, 0), 'red'),
        pr.dumbbell_mesh('DumbbellB', (-2.2, 0.16, 6.4), (0, -10, 0), 'blue'),
    ]
    at = {'Counter': ((-5.0, 0, 5.8), 0), 'Protein shake': ((-5.3, 1.1, 5.8), 0),
          'Bench': ((-4.6, 0, 1.8), 0), 'Treadmill': ((4.7, 0, 4.8), 0),
          'Sweatband': ((5.1, 0, 0.8), -20)}
    place(deco, at)
    return deco


def city_gym():
    W, B = HALL_W, HALL_BACK
    skyline = []
    for i, (x, h, c) in enumerate([(-5.5, 3.2, '#7FA7D9'), (-4.2, 4.5, '#9DB9E0'),
                                   (-2.6, 3.6, '#6E93C9'), (-1.0, 5.0, '#8FB0DE'),
                                   (0.8, 3.8, '#7FA7D9'), (2.4, 4.8, '#9DB9E0'),
                                   (4.0, 3.4, '#6E93C9'), (5.4, 4.2, '#8FB0DE')]):
        skyline.append(mesh('Tower%d' % i, 'box', c, (x, 1.4 + h / 2, B - 0.03), None,
                            (1.2, h, 0.01), unlit=True))
    deco = hall_shell('city') + [
        mesh('Glass', 'box', '#CFE9FF', (0, 3.9, B - 0.02), None, (13.6, 5.0, 0.01), unlit=True),
    ] + skyline + [
        mesh('Mullion%d' % i, 'box', 'steelDark', (x, 3.9, B - 0.06), None, (0.12, 5.0, 0.06))
        for i, x in enumerate([-4.5, -1.5, 1.5, 4.5])
    ] + [
        mesh('Sill', 'box', 'steelDark', (0, 1.35, B - 0.1), None, (14, 0.12, 0.2)),
        mesh('Lintel', 'box', 'steelDark', (0, 6.45, B - 0.1), None, (14, 0.12, 0.2)),
        mesh('Mat', 'roundedbox', 'matBlue', (0, 0.04, 1.0), None, (4.0, 0.08, 3.0)),
        pr.rowing_machine(), pr.pullup_bar(), pr.chalk(), pr.cable_machine(), pr.mirror(),
        pr.squat_rack(),
    ]
    at = {'Rowing machine': ((4.6, 0, 1.0), 0), 'Pull-up bar': ((-4.8, 0, 6.3), 0),
          'Chalk': ((-2.7, 0, 6.2), 0), 'Cable machine': ((5.0, 0, 6.4), 0),
          'Mirror': ((-W + 0.05, 3.0, 2.8), -90), 'Squat rack': ((-4.8, 0, 0.4), 90)}
    place(deco, at)
    return deco


def pro_gym():
    W, B = HALL_W, HALL_BACK
    deco = hall_shell('pro') + [
        mesh('NeonTop', 'box', 'neon', (0, 6.2, B - 0.02), None, (13.6, 0.1, 0.02), unlit=True),
        mesh('NeonLow', 'box', 'neonBlue', (0, 0.6, B - 0.02), None, (13.6, 0.1, 0.02), unlit=True),
        mesh('NeonL', 'box', 'neonBlue', (-W + 0.02, 6.2, 1.5), None, (0.02, 0.1, 13), unlit=True),
        mesh('NeonR', 'box', 'neonBlue', (W - 0.02, 6.2, 1.5), None, (0.02, 0.1, 13), unlit=True),
        group('Banner', [mesh('Cloth', 'box', 'red', (0, 0, 0), None, (4.0, 1.2, 0.04)),
                         mesh('Star', 'sphere', 'gold', (0, 0, -0.04), None, (0.7, 0.7, 0.02)),
                         mesh('StarL', 'sphere', 'white', (-1.4, 0, -0.04), None, (0.3, 0.3, 0.02)),
                         mesh('StarR', 'sphere', 'white', (1.4, 0, -0.04), None, (0.3, 0.3, 0.02))],
              pos=(0, 5.1, B - 0.05)),
        group('DiscoBall', [mesh('Ball', 'sphere', 'chrome', (0, 0, 0), None, (0.8, 0.8, 0.8),
                                 flat=True),
                            mesh('Wire', 'cylinder', 'black', (0, 0.8, 0), None, (0.03, 0.4, 0.03))],
              pos=(0, 6.0, 3.0), comps=[{'type': 'RotateProxy', 'speed': [0, 45, 0]}]),
        mesh('Mat', 'roundedbox', 'red', (0, 0.04, 1.0), None, (4.0, 0.08, 3.0)),
        pr.speaker('Speaker'), pr.speaker('SpeakerB'), pr.leg_press(), pr.trophy_shelf(),
        pr.boxing_ring(size=4.2), pr.champion_belt(),
    ]
    at = {'Speaker': ((-6.0, 0, 6.8), 15), 'SpeakerB': ((6.0, 0, 6.8), -15),
          'Leg press': ((4.7, 0, 1.2), 0), 'Trophy shelf': ((-3.3, 0, 7.45), 0),
          'Boxing ring': ((2.6, 0, 5.2), 0), 'Champion belt': ((-5.2, 0, 1.5), 30)}
    place(deco, at)
    return deco


def place(nodes, at):
    for d in nodes:
        if d['name'] in at:
            p, yaw = at[d['name']]
            d['transform'] = {'position': list(p), 'rotation': [0, yaw, 0]}


EQUIPMENT = ['Role0', 'Helmet', 'Hand pads', 'Foot pads', 'Shoulder pads', 'Armor']


def exercise():
    levels = []
    poster_pos = (2.8, 3.6, HALL_BACK - 0.05)
    for l, build in enumerate([None, town_gym, city_gym, pro_gym]):
        cpos = (0, 0, 1.0)
        if build is None:
            deco, role0 = barn_gym()
        else:
            deco, role0 = build(), None
        p = pr.poster()
        p['transform'] = {'position': [poster_pos[0] - cpos[0], poster_pos[1],
                                       poster_pos[2] - cpos[2]], 'rotation': [0, 180, 0]}
        p['active'] = False
        # The character faces the camera; its items are placed in its own turned frame.
        p['transform']['position'][0] *= -1
        p['transform']['position'][2] *= -1
        ch = character('CowExercise', EQUIPMENT, [], pos=cpos, rot=(0, 180, 0),
                       move={'CanMove': False}, item_nodes=[p])
        children = [group('Room', deco), ch] + ([role0] if role0 else [])
        levels.append(group('M2_%d' % l, children, pos=(0, 0, LEVEL_STEP * l)))
    return group('M2', levels, pos=(SCENE_X['Exercise'], 0, 0))


# ------------------------------------------------------------------ rank

RANK_TOOLS = ['idle', 'Flex', 'Dumbbell', 'Barbell', 'Kettlebell', 'Tire', 'Rope', 'Trophy',
              'Crown']
HAND_R = '../../Cow/Model/Body/ArmR/ForeArmR/HandR'


def held(name, target, child):
    return node(name, comps=[{'type': 'HoldProxy', 'target': target}], children=[child],
                active=False)


def rank_tools():
    rope = jump_rope('SkipRope', color='gold')
    return [
        node('idle'), node('Flex', active=False),
        held('Dumbbell', HAND_R, pr.dumbbell_mesh('Weight', (0, -0.05, 0.02), (0, 90, 0), 'blue', 1.1)),
        held('Barbell', HAND_R, pr.barbell_mesh('Bar', (0.72, 0, 0), 1.35, rot=(0, 0, 0))),
        held('Kettlebell', HAND_R, pr.kettlebell_mesh('Bell', (-0.6, -0.35, 0.05), 1.1)),
        held('Tire', HAND_R, pr.tire_mesh('Wheel', (0.74, 0.35, 0), 1.0, rot=(0, 0, 0))),
        held('Rope', '../../Cow/Model/Body/RopeSpin', rope),
        held('Trophy', HAND_R, pr.trophy_mesh('Cup', (0.72, -0.1, 0), 1.2, rot=(0, 0, 180))),
        held('Crown', '../../Cow/Model/Body/Head', pr.crown_mesh('Crown', (0, 1.12, 0), 1.2)),
    ]


def stage_town(z):
    return group('TownStage', [
        floor_plane('Square', 'stone', (0, 0.0, z + 2), 16, 14),
        checker('Cobbles', -8, 8, z - 5, z + 9, 2.0, 'stone', '#C9C2B8'),
        mesh('Stage', 'roundedbox', 'woodMid', (0, 0.35, z + 1.5), None, (5.0, 0.7, 3.6),
             shadow=True),
        floor_plane('StageTop', 'plank', (0, 0.71, z + 1.5), 4.8, 3.4),
        mesh('Back', 'box', 'red', (0, 2.6, z + 3.2), None, (5.2, 3.8, 0.15)),
        mesh('BackStripe', 'box', 'yellow', (0, 4.2, z + 3.1), None, (5.2, 0.4, 0.05)),
        mesh('Rosette', 'sphere', 'gold', (0, 3.0, z + 3.1), None, (1.0, 1.0, 0.06)),
        mesh('RosetteIn', 'sphere', 'red', (0, 3.0, z + 3.05), None, (0.55, 0.55, 0.04)),
        pr.bunting('Bunting', (-3.5, 4.6, z + 2.5), (3.5, 4.6, z + 2.5), 0.5),
        pr.tree('TreeL', (-6.0, 0, z + 4.0), 1.1), pr.tree('TreeR', (6.2, 0, z + 5.0), 1.2),
        pr.flag('FlagL', (-3.2, 0.7, z + 3.0), 'blue'), pr.flag('FlagR', (3.2, 0.7, z + 3.0), 'green'),
        crowd('Crowd', z - 1.5, ['#FFD3A8', '#C8E6FF', '#FFE08A', '#FFC0D9', '#D8F5C8'], rows=1),
    ])


def stage_podium(z, name, colors, carpet, back):
    parts = [
        floor_plane('Floor', back[0], (0, 0, z + 2), 18, 16),
        mesh('Carpet', 'box', carpet, (0, 0.01, z - 1.5), None, (2.4, 0.02, 6.0)),
        mesh('Step2', 'roundedbox', colors[1], (-2.3, 0.45, z + 1.6), None, (2.0, 0.9, 2.0), shadow=True),
        mesh('Step1', 'roundedbox', colors[0], (0, 0.7, z + 1.6), None, (2.4, 1.4, 2.2), shadow=True),
        mesh('Step3', 'roundedbox', colors[2], (2.3, 0.3, z + 1.6), None, (2.0, 0.6, 2.0), shadow=True),
        floor_plane('StageTop', colors[0], (0, 1.41, z + 1.6), 2.2, 2.0),
        mesh('No1', 'box', 'white', (0, 0.8, z + 0.48), None, (0.25, 0.7, 0.02)),
        mesh('No2', 'box', 'white', (-2.3, 0.45, z + 0.58), None, (0.5, 0.5, 0.02)),
        mesh('No3', 'box', 'white', (2.3, 0.3, z + 0.58), None, (0.5, 0.35, 0.02)),
        mesh('Wall', 'box', back[1], (0, 3.5, z + 6.0), None, (16, 7.0, 0.3)),
        mesh('Screen', 'roundedbox', 'black', (0, 4.2, z + 5.8), None, (6.0, 3.0, 0.2)),
        mesh('ScreenGlow', 'box', back[2], (0, 4.2, z + 5.68), None, (5.6, 2.6, 0.02), unlit=True),
        pr.trophy_mesh('ScreenCup', (0, 3.3, z + 5.6), 1.6),
    ]
    return group(name, parts)


def spotlight(name, pos, aim_rot, color='yellow'):
    return group(name, [
        mesh('Can', 'cylinder', 'black', (0, 0, 0), None, (0.5, 0.35, 0.5)),
        mesh('Lens', 'cylinder', color, (0, -0.36, 0), None, (0.42, 0.02, 0.42), unlit=True),
    ], pos=pos, rot=aim_rot)


CROWD_ROW = 12   # fans in a row, however wide: one cheering clip per row count


def crowd(name, z, colors, rows=2, width=12.0, y0=0.0):
    out = []
    k = 0
    for r in range(rows):
        n = CROWD_ROW
        for i in range(n):
            x = -width / 2 + (i + 0.5) * width / n + (0.4 if r % 2 else 0)
            out.append(pr.spectator('Fan%d' % k, (x, y0 + r * 0.8, z - r * 1.0),
                                    colors[(k * 3) % len(colors)], rot=(0, 180, 0), s=0.9))
            k += 1
    return group(name, out, comps=[{'type': 'Animator', 'controller': 'anim/Crowd%d' % rows}])


def rank():
    stands = []
    envs = []
    heights = [0.71, 1.41, 1.41, 1.41]
    for l in range(4):
        z = LEVEL_STEP * l
        stands.append(group('Pos%d' % l, [
            mesh('Stand', 'cylinder', ['red', 'steel', 'gold', 'gold'][l], (0, 0.012, 0), None,
                 (1.5, 0.012, 1.5)),
        ], pos=(0, heights[l], z + 1.5), rot=(0, 180, 0)))
    envs.append(stage_town(0))
    envs.append(stage_podium(LEVEL_STEP, 'CityStage', ['gold', 'silver', '#D9884A'], 'red',
                             ['stone', 'gymWall', '#5AC8FA']))
    envs.append(stage_podium(2 * LEVEL_STEP, 'ArenaStage', ['gold', 'silver', '#D9884A'], 'purple',
                             ['gymFloor', 'navy', '#FF7EB3']))
    envs.append(stage_podium(3 * LEVEL_STEP, 'NationalStage', ['gold', 'silver', '#D9884A'], 'red',
                             ['#3A4A7A', '#2B3A67', '#FFD23F']))
    # Dress the bigger stages.
    for i, e in enumerate(envs[1:], 1):
        z = LEVEL_STEP * i
        e['children'] += [
            spotlight('SpotL', (-4.5, 6.2, z + 1.0), (0, 0, -30)),
            spotlight('SpotR', (4.5, 6.2, z + 1.0), (0, 0, 30)),
            pr.flag('FlagL', (-6.0, 0, z + 4.5), 'red'), pr.flag('FlagR', (6.0, 0, z + 4.5), 'blue'),
            crowd('Crowd', z - 2.5, ['#FFD3A8', '#C8E6FF', '#FFE08A', '#FFC0D9', '#D8F5C8'], rows=1),
        ]
        if i == 3:
            e['children'] += [
                pr.trophy_mesh('Statue', (-5.6, 0, z + 2.0), 2.4),
                pr.trophy_mesh('Statue2', (5.6, 0, z + 2.0), 2.4),
                group('Confetti', [mesh('Bit%d' % k, 'box', ['red', 'yellow', 'blue', 'green',
                                                             'pink'][k % 5],
                                        ((k * 37 % 100) / 100 * 10 - 5, 3 + (k * 53 % 40) / 10,
                                         z + (k * 17 % 30) / 10), ((k * 40) % 360, k * 25, 0),
                                        (0.15, 0.08, 0.02), unlit=True) for k in range(24)]),
            ]
    ch = character('CowRank', RANK_TOOLS, [], pos=stands[0]['transform']['position'],
                   rot=(0, 180, 0), move={'CanMove': False}, tool_nodes=rank_tools())
    level = group('M3_0', [group('Stages', envs), ch, group('CharacterPos', stands)])
    return group('M3', [level], pos=(SCENE_X['Rank'], 0, 0), active=False)


# ----------------------------------------------------------------- battle

OPPONENTS = [('default', 'Dummy'), ('Rooster', 'Rooster'), ('Goat', 'Goat'), ('Ram', 'Ram'),
             ('Bull', 'Bull'), ('Robot cow', 'RobotCow')]
FIGHT_YAW = 100.0       # the cow faces right, a little towards the camera
FIGHT_GAP = 2.9         # from the cow to its opponent
COW_SPOT = (-1.45, 0, 1.5)
# The follow camera stands here from the cow: over the middle of the fight,
# looking down the anchors' pitch.
BATTLE_CAMERA = (1.4, 9.0, -9.3)


def opponents():
    kids = []
    for i, (name, prefab) in enumerate(OPPONENTS):
        kids.append(nested('Prefab/Characters/' + prefab, name, pos=(0, 0, FIGHT_GAP),
                           rot=(0, 180, 0), active=(i == 0)))
    return group('Opponents', kids, comps=[
        {'type': 'CowShowProxy', 'showCowList': [n for n, _ in OPPONENTS], 'dollList': ['default']}])


def ring_floor(name, color, radius=4.6, y=0.0, edge=None):
    parts = [mesh('Disc', 'cylinder', color, (0, y - 0.15, 0), None, (radius * 2, 0.15, radius * 2)),
             floor_plane('Top', color, (0, y + 0.001, 0), radius * 1.4, radius * 1.4)]
    if edge:
        # A glowing rim: a slightly wider disc just under the top.
        parts.append(mesh('Edge', 'cylinder', edge, (0, y - 0.17, 0), None,
                          ((radius + 0.3) * 2, 0.16, (radius + 0.3) * 2), unlit=True))
    # Centred on the fight.
    return group(name, parts, pos=(0, 0, 1.25))


def place_rail():
    parts = [floor_plane('Field', 'grass', (0, 0.0, 2), 30, 26),
             ring_floor('Arena', 'sand', 4.8, 0.02)]
    posts = 16
    for i in range(posts):
        a = 2 * math.pi * i / posts
        x, z = 5.2 * math.cos(a), 1.5 + 5.2 * math.sin(a)
        parts.append(mesh('Post%d' % i, 'cylinder', 'woodMid', (x, 0.55, z), None, (0.2, 0.55, 0.2)))
        a2 = 2 * math.pi * (i + 0.5) / posts
        x2, z2 = 5.2 * math.cos(a2), 1.5 + 5.2 * math.sin(a2)
        seg = 2 * 5.2 * math.sin(math.pi / posts)
        for k, y in enumerate([0.55, 0.95]):
            parts.append(mesh('Rail%d_%d' % (i, k), 'box', 'wood', (x2, y, z2),
                              (0, -math.degrees(a2) + 90, 0), (seg + 0.1, 0.12, 0.08)))
    parts += [
        group('Barn', [
            mesh('Body', 'box', 'barn', (0, 2.0, 0), None, (6, 4, 4), shadow=True),
            mesh('Roof', 'wedge', 'barnDark', (-1.5, 4.9, 0), (0, 90, 0), (4.2, 1.8, 3.1)),
            mesh('Roof2', 'wedge', 'barnDark', (1.5, 4.9, 0), (0, -90, 0), (4.2, 1.8, 3.1)),
            mesh('Door', 'box', 'cream', (0, 1.4, -2.02), None, (2.0, 2.8, 0.05)),
            mesh('DoorIn', 'box', 'barnDark', (0, 1.4, -2.05), None, (1.7, 2.5, 0.05)),
        ], pos=(-4.5, 0, 12)),
        pr.tree('Tree1', (5.5, 0, 10), 1.3), pr.tree('Tree2', (8.0, 0, 6), 1.0),
        pr.tree('Tree3', (-9.0, 0, 6), 1.2),
        pr.hay_bale('Hay1', (5.8, 0, 3.5), (0, 30, 0)), pr.hay_bale('Hay2', (-6.2, 0, 2.0), (0, -20, 0)),
        crowd('Crowd', -3.2, ['#FFD3A8', '#C8E6FF', '#FFE08A', '#FFC0D9'], rows=1, width=9),
    ]
    return group('Rail', parts)


def place_ring():
    parts = [floor_plane('Hall', 'navy', (0, 0, 2), 30, 26),
             mesh('Apron', 'box', '#20294A', (0, 0.01, 1.5), None, (9.0, 0.02, 9.0))]
    ring = pr.boxing_ring('Ring', size=7.0)
    ring['transform'] = {'position': [0, 0, 1.5]}
    parts.append(ring)
    parts.append(floor_plane('RingTop', '#E9EEF5', (0, 0.62, 1.5), 6.8, 6.8))
    parts += [
        spotlight('SpotA', (-4, 7, -1), (20, 0, -30), 'white'),
        spotlight('SpotB', (4, 7, -1), (20, 0, 30), 'white'),
        mesh('Banner', 'box', 'red', (0, 4.5, 9.0), None, (10, 2.0, 0.1)),
        mesh('BannerStar', 'sphere', 'gold', (0, 4.5, 8.9), None, (1.2, 1.2, 0.05)),
        crowd('CrowdBack', 8.0, ['#FF9AAE', '#9AD4FF', '#FFE08A', '#B9F0A6'], rows=2, width=14,
              y0=0.5),
        crowd('CrowdFront', -4.0, ['#FF9AAE', '#9AD4FF', '#FFE08A', '#B9F0A6'], rows=1, width=12),
    ]
    return group('Ring', parts)


def place_stadium():
    parts = [floor_plane('Pitch', 'grass', (0, 0, 2), 34, 30),
             mesh('Line', 'box', 'white', (0, 0.01, 1.5), None, (0.15, 0.02, 14)),
             mesh('Circle', 'torus', 'white', (0, 0.01, 1.5), None, (7.0, 0.05, 7.0)),
             ring_floor('Centre', 'grassDark', 4.0, 0.02)]
    for k in range(3):
        parts.append(mesh('Stand%d' % k, 'box', ['blue', 'red', 'blue'][k % 3],
                          (0, 0.8 + k * 1.2, 10 + k * 1.6), None, (26, 1.6 + k * 0.8, 1.6)))
    parts.append(crowd('Crowd', 9.6, ['#FFD3A8', '#C8E6FF', '#FFE08A', '#FFC0D9', '#D8F5C8'], rows=3,
                       width=20, y0=1.6))
    parts += [
        group('Screen', [mesh('Frame', 'box', 'black', (0, 0, 0), None, (6, 3.4, 0.3)),
                         mesh('Glow', 'box', '#5AC8FA', (0, 0, -0.16), None, (5.6, 3.0, 0.02), unlit=True),
                         mesh('CowFace', 'sphere', 'cow', (0, 0, -0.18), None, (1.6, 1.4, 0.02), unlit=True),
                         mesh('Snout', 'sphere', 'muzzle', (0, -0.35, -0.19), None, (1.0, 0.5, 0.02),
                              unlit=True),
                         mesh('Pole', 'box', 'steelDark', (0, -3.5, 0.3), None, (0.4, 4, 0.4))],
              pos=(0, 8.5, 15)),
        floodlight('LightL', (-12, 0, 12)), floodlight('LightR', (12, 0, 12)),
    ]
    return group('Stadium', parts)


def floodlight(name, pos):
    return group(name, [
        mesh('Mast', 'cylinder', 'steel', (0, 5, 0), None, (0.4, 5, 0.4)),
        mesh('Head', 'box', 'steelDark', (0, 10.2, 0), None, (2.4, 1.4, 0.4)),
        mesh('Lamps', 'box', '#FFF8D0', (0, 10.2, -0.22), None, (2.2, 1.2, 0.02), unlit=True),
    ], pos=pos)


def place_volcano():
    parts = [floor_plane('Rock', 'rockDark', (0, 0, 6), 44, 48),
             ring_floor('Arena', 'rock', 4.8, 0.05, edge='lava')]
    for i, (x, z, s) in enumerate([(-7, 4, 1.0), (7, 5, 1.3), (-5, -3, 0.7), (6.5, -2, 0.8),
                                   (-8, 9, 1.6), (9, 10, 1.4)]):
        parts.append(mesh('Boulder%d' % i, 'sphere', 'rock', (x, 0.3 * s, z), (0, i * 40, 0),
                          (1.6 * s, 1.0 * s, 1.3 * s), flat=True, shadow=True))
    for i, (x, z, r) in enumerate([(-6, 0.5, 1.4), (5.8, 1.8, 1.1), (-3.5, 7.5, 1.6), (4, 8, 1.2)]):
        parts.append(mesh('Lava%d' % i, 'cylinder', 'lava', (x, 0.01, z), None, (r * 2, 0.01, r * 1.6),
                          unlit=True))
        parts.append(mesh('LavaHot%d' % i, 'cylinder', 'lavaHot', (x, 0.02, z), None,
                          (r, 0.01, r * 0.8), unlit=True))
    parts += [
        group('Volcano', [
            mesh('Cone', 'frustum', 'rock', (0, 0, 0), None, (16, 9, 16), flat=True),
            mesh('Crater', 'cylinder', 'lava', (0, 9.0, 0), None, (7.6, 0.05, 7.6), unlit=True),
            mesh('Flow1', 'box', 'lava', (1.5, 5.0, -5.2), (-30, 15, 0), (0.8, 8.0, 0.1), unlit=True),
            mesh('Flow2', 'box', 'lavaHot', (-2.0, 5.5, -4.8), (-28, -20, 0), (0.6, 7.0, 0.1),
                 unlit=True),
            mesh('Smoke1', 'sphere', '#8A7F88', (0, 11, 0), None, (4, 2.5, 4)),
            mesh('Smoke2', 'sphere', '#A39AA1', (1.5, 13, 0.5), None, (3, 2, 3)),
        ], pos=(0, 0, 20)),
    ]
    return group('Volcano', parts)


def starfield(name, z0, radius=26.0, count=50, seed=3):
    stars = []
    for k in range(count):
        a = (k * 137.508) % 360
        e = 8 + (k * 53 % 70)
        r = radius
        x = r * math.cos(math.radians(e)) * math.sin(math.radians(a - 180) * 0.45)
        y = 0.6 + (k * 41 % 100) / 100 * 9.0
        z = z0 + 18 + (k * 29 % 6)
        stars.append(mesh('Star%d' % k, 'sphere', 'star', (x, y, z), None,
                          [0.12 + 0.1 * (k % 3)] * 3, unlit=True))
    return group(name, stars)


def backdrop(name, z, color, w=60, h=36):
    return mesh(name, 'box', color, (0, h / 2 - 4, z), None, (w, h, 0.5), unlit=True)


def place_space():
    parts = [backdrop('Sky', 24, 'space'),
             floor_plane('Deck', '#4A4F6A', (0, 0, 5), 44, 44),
             ring_floor('Platform', '#7A80A0', 4.8, 0.1, edge='neonBlue'),
             mesh('Glow', 'cylinder', 'neon', (0, 0.02, 1.25), None, (11.6, 0.02, 11.6), unlit=True),
             starfield('Stars', 0),
             group('Planet', [mesh('Ball', 'sphere', '#FF9A5C', (0, 0, 0), None, (7, 7, 7)),
                              mesh('Rings', 'torus', '#FFD9A0', (0, 0, 0), (20, 0, 15), (12, 0.3, 12))],
                   pos=(-6, 4.5, 19), comps=[{'type': 'RotateProxy', 'speed': [0, 10, 0]}]),
             mesh('Moonlet', 'sphere', '#9AD4FF', (7, 3.5, 18), None, (2.2, 2.2, 2.2)),
             ]
    for i in range(6):
        a = 2 * math.pi * i / 6
        parts.append(mesh('Pylon%d' % i, 'cylinder', 'steel', (6.3 * math.cos(a), 1.0, 1.5 + 6.3 * math.sin(a)),
                          None, (0.4, 1.0, 0.4)))
        parts.append(mesh('Beacon%d' % i, 'sphere', 'neonBlue', (6.3 * math.cos(a), 2.1, 1.5 + 6.3 * math.sin(a)),
                          None, (0.35, 0.35, 0.35), unlit=True))
    return group('Space arena', parts)


def place_moon():
    parts = [backdrop('Sky', 24, '#0E1030'),
             floor_plane('Dust', '#B9B5C4', (0, 0, 5), 44, 44),
             ring_floor('Arena', '#A29DB2', 4.6, 0.03, edge='neonBlue'),
             starfield('Stars', 0, seed=5),
             group('Earth', [mesh('Ocean', 'sphere', '#3D8EF0', (0, 0, 0), None, (5, 5, 5), unlit=False),
                             mesh('Land1', 'sphere', 'green', (-0.8, 0.9, -1.6), None, (2.0, 1.6, 1.5)),
                             mesh('Land2', 'sphere', 'green', (1.2, -0.6, -1.8), None, (1.6, 1.2, 1.2)),
                             mesh('Cloud', 'sphere', 'white', (0.2, 1.6, -1.5), None, (2.2, 0.6, 1.4))],
                   pos=(5.5, 3.2, 17), comps=[{'type': 'RotateProxy', 'speed': [0, 8, 0]}]),
             group('Flag', [mesh('Pole', 'cylinder', 'steel', (0, 1.5, 0), None, (0.1, 1.5, 0.1)),
                            mesh('Cloth', 'box', 'red', (0.6, 2.6, 0), None, (1.2, 0.7, 0.03)),
                            mesh('Spot', 'sphere', 'white', (0.6, 2.6, -0.02), None, (0.4, 0.4, 0.02))],
                   pos=(-5.5, 0, 5.5)),
             group('Lander', [mesh('Body', 'roundedbox', 'gold', (0, 1.6, 0), None, (2, 1.4, 2), shadow=True),
                              mesh('Top', 'hemisphere', 'silver', (0, 2.3, 0), None, (1.6, 1.0, 1.6))] +
                   [mesh('Leg%d' % i, 'cylinder', 'steel', (sx, 0.6, sz), (sz * 25, 0, -sx * 25),
                         (0.12, 0.7, 0.12)) for i, (sx, sz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)])],
                   pos=(6.5, 0, 7.0)),
             ]
    for i, (x, z, r) in enumerate([(-6, 0, 1.6), (5.5, -1.5, 1.2), (-3, 8, 2.0), (8, 3, 1.4),
                                   (-8.5, 5, 1.0)]):
        parts.append(mesh('Crater%d' % i, 'torus', '#E2DFE8', (x, 0.0, z), None, (r * 2, 0.5, r * 2)))
        parts.append(mesh('Pit%d' % i, 'cylinder', 'moonDark', (x, 0.005, z), None, (r * 1.5, 0.005, r * 1.5)))
    return group('Moon', parts)


def battle():
    places = [place_rail, place_ring, place_stadium, place_volcano, place_space, place_moon]
    levels = []
    for l, make in enumerate(places):
        ch = character('CowBattle', [n for n, _ in OPPONENTS], [], pos=COW_SPOT,
                       rot=(0, FIGHT_YAW, 0),
                       move={'CanMove': False, 'cameraOffest': list(camera_offset())},
                       tool_nodes=None, tools_group='Opponents')
        ch['children'][1] = opponents()
        levels.append(group('M4_%d' % l, [make(), ch], pos=(0, 0, LEVEL_STEP * l)))
    return group('M4', levels, pos=(SCENE_X['Battle'], 0, 0), active=False)


def camera_offset():
    return BATTLE_CAMERA


def world():
    return group('World_0', [
        camera_root(),
        group('Scene', [home(), exercise(), rank(), battle()]),
    ])
