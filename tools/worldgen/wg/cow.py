"""The player's cow: a chubby, upright cartoon cow with horns, floppy ears,
spots, a pink muzzle, blinking eyes and a bell on a red collar. Two bodies
(the starting one and the strong one bought in the town gym) and every piece
of exercise-hall equipment hang on the shared rig; CharShowProxy picks."""
from .core import P, mesh, group, node
from . import rig

EYE_CTRL = 'anim/CowEyes'


def eyes(spacing=0.21, size=(0.15, 0.2, 0.1), pos=(0, 0.46, 0.36), color='eye'):
    def one(name, x):
        return mesh(name, 'sphere', color, pos=(x, 0, 0.02), scale=size, children=[
            mesh('Shine', 'sphere', 'white', pos=(0.22, 0.25, 0.42), scale=(0.38, 0.32, 0.3),
                 unlit=True),
        ])
    return group('eyes', [group('eye', [one('eyeL', -spacing), one('eyeR', spacing)])],
                 pos=pos, comps=[{'type': 'Animator', 'controller': EYE_CTRL}])


def sweat(pos):
    return node('Sweat', pos=pos, comps=[
        {'type': 'ParticleSystem', 'loop': True, 'playOnAwake': False, 'duration': 1.0,
         'startLifetime': 0.7, 'startSpeed': 1.6, 'startSize': 0.13, 'endSize': 0.05,
         'startColor': [0.55, 0.85, 1.0, 1.0], 'endColor': [0.75, 0.93, 1.0, 0.0],
         'rateOverTime': 7, 'maxParticles': 16, 'direction': [0.4, 1, 0.1], 'spread': 35,
         'gravity': 0.55},
        {'type': 'SweatProxy'},
    ])


def horn(side, color='horn', pos=(0.34, 0.68, 0.0), scale=(0.17, 0.32, 0.17), tilt=38):
    x = pos[0] * side
    return mesh('Horn' + ('L' if side < 0 else 'R'), 'cone', color, pos=(x, pos[1], pos[2]),
                rot=(0, 0, -tilt * side), scale=scale)


def glove(side, color='red'):
    L = 'left' if side < 0 else 'right'
    return group(L + 'Handpads', [
        mesh('Glove', 'sphere', color, pos=(0, -0.03, 0.04), scale=(0.46, 0.42, 0.52)),
        mesh('Thumb', 'sphere', color, pos=(-0.16 * side, 0.03, 0.12), scale=(0.16, 0.2, 0.16)),
        mesh('Cuff', 'cylinder', 'white', pos=(0, 0.17, 0), scale=(0.36, 0.05, 0.36)),
    ], active=False)


def skin(strong_spots=True):
    S = {}
    # --- bodies
    char1 = group('Char1', [
        mesh('Torso', 'sphere', 'cow', pos=(0, 0.42, 0), scale=(1.1, 1.05, 0.92), shadow=True,
             shadow_scale=1.25),
        mesh('Belly', 'sphere', 'cream', pos=(0, 0.3, 0.3), scale=(0.72, 0.62, 0.38)),
        mesh('SpotBack', 'sphere', 'spot', pos=(0.22, 0.62, -0.3), rot=(20, 30, 10),
             scale=(0.5, 0.42, 0.3)),
        mesh('SpotSide', 'sphere', 'spot', pos=(-0.44, 0.32, -0.1), rot=(0, -50, 15),
             scale=(0.36, 0.32, 0.26)),
        mesh('SpotFront', 'sphere', 'spot', pos=(0.38, 0.12, 0.26), rot=(0, 40, -10),
             scale=(0.26, 0.22, 0.18)),
    ])
    abs_ = [mesh('Ab%d%d' % (r, c), 'roundedbox', 'cream',
                 pos=((c - 0.5) * 0.2, 0.36 - r * 0.15, 0.44), rot=(-12 + r * 8, 0, 0),
                 scale=(0.17, 0.12, 0.08)) for r in range(3) for c in range(2)]
    char2 = group('Char2', [
        mesh('Torso', 'sphere', 'cow', pos=(0, 0.45, 0), scale=(1.3, 1.12, 0.98), shadow=True,
             shadow_scale=1.25),
        mesh('PecL', 'sphere', 'cream', pos=(-0.24, 0.66, 0.32), scale=(0.5, 0.34, 0.28)),
        mesh('PecR', 'sphere', 'cream', pos=(0.24, 0.66, 0.32), scale=(0.5, 0.34, 0.28)),
        mesh('DeltL', 'sphere', 'cow', pos=(-0.6, 0.74, 0), scale=(0.46, 0.42, 0.46)),
        mesh('DeltR', 'sphere', 'cow', pos=(0.6, 0.74, 0), scale=(0.46, 0.42, 0.46)),
        mesh('SpotBack', 'sphere', 'spot', pos=(0.26, 0.66, -0.34), rot=(20, 30, 10),
             scale=(0.56, 0.46, 0.3)),
        mesh('SpotSide', 'sphere', 'spot', pos=(-0.54, 0.3, -0.12), rot=(0, -50, 15),
             scale=(0.36, 0.34, 0.26)),
    ] + abs_, active=False)
    bell = group('Bell', [
        mesh('Collar', 'torus', 'collar', pos=(0, 0.92, 0.02), scale=(0.86, 0.55, 0.78)),
        mesh('Cup', 'frustum', 'bell', pos=(0, 0.64, 0.4), rot=(-10, 0, 0),
             scale=(0.26, 0.24, 0.26)),
        mesh('Knob', 'sphere', 'bell', pos=(0, 0.9, 0.38), scale=(0.1, 0.1, 0.1)),
        mesh('Clapper', 'sphere', 'goldDark', pos=(0, 0.63, 0.41), scale=(0.09, 0.09, 0.09)),
    ])
    armor = group('Armor', [
        mesh('Plate', 'sphere', 'steel', pos=(0, 0.56, 0.02), scale=(1.24, 0.92, 1.04)),
        mesh('Trim', 'torus', 'gold', pos=(0, 0.26, 0.02), scale=(1.2, 0.5, 1.02)),
        mesh('Emblem', 'cylinder', 'gold', pos=(0, 0.66, 0.5), rot=(80, 0, 0),
             scale=(0.3, 0.03, 0.3)),
        mesh('Star', 'sphere', 'red', pos=(0, 0.67, 0.53), scale=(0.14, 0.14, 0.06)),
    ], active=False)
    S['Body'] = [char1, char2, bell, armor]

    # --- head
    head = [
        mesh('Skull', 'sphere', 'cow', pos=(0, 0.38, 0.02), scale=(1.06, 0.92, 0.9)),
        mesh('HeadSpot', 'sphere', 'spot', pos=(-0.3, 0.56, 0.24), rot=(0, -35, 20),
             scale=(0.36, 0.32, 0.18)),
        mesh('Muzzle', 'sphere', 'muzzle', pos=(0, 0.15, 0.36), scale=(0.8, 0.5, 0.5)),
        mesh('NostrilL', 'sphere', 'nostril', pos=(-0.15, 0.2, 0.6), scale=(0.1, 0.09, 0.06)),
        mesh('NostrilR', 'sphere', 'nostril', pos=(0.15, 0.2, 0.6), scale=(0.1, 0.09, 0.06)),
        mesh('Smile', 'torus', 'nostril', pos=(0, 0.04, 0.56), rot=(-70, 0, 0),
             scale=(0.2, 0.25, 0.08)),
        mesh('BlushL', 'sphere', 'blush', pos=(-0.37, 0.28, 0.32), rot=(0, -30, 0),
             scale=(0.17, 0.1, 0.06)),
        mesh('BlushR', 'sphere', 'blush', pos=(0.37, 0.28, 0.32), rot=(0, 30, 0),
             scale=(0.17, 0.1, 0.06)),
        horn(-1), horn(1),
        group('EarL', [mesh('Flap', 'sphere', 'cow', scale=(0.4, 0.15, 0.24)),
                       mesh('Inner', 'sphere', 'earIn', pos=(-0.02, 0.01, 0.05),
                            scale=(0.28, 0.1, 0.14))],
              pos=(-0.54, 0.46, -0.02), rot=(0, 10, 24)),
        group('EarR', [mesh('Flap', 'sphere', 'cow', scale=(0.4, 0.15, 0.24)),
                       mesh('Inner', 'sphere', 'earIn', pos=(0.02, 0.01, 0.05),
                            scale=(0.28, 0.1, 0.14))],
              pos=(0.54, 0.46, -0.02), rot=(0, -10, -24)),
        eyes(),
        group('Hair', [mesh('Tuft%d' % i, 'sphere', 'tuft', pos=(x, 0.82 + y, 0.12),
                            scale=(0.16, 0.2, 0.16)) for i, (x, y) in
                       enumerate([(-0.08, 0), (0.06, 0.02), (0, 0.07)])]),
        group('Hat', [
            mesh('Band', 'torus', 'red', pos=(0, 0.5, 0.02), scale=(1.04, 0.5, 0.96)),
            mesh('Knot', 'sphere', 'red', pos=(0.1, 0.5, -0.46), scale=(0.16, 0.14, 0.12)),
            mesh('TailA', 'capsule', 'red', pos=(0.16, 0.38, -0.5), rot=(20, 0, 30),
                 scale=(0.08, 0.12, 0.05)),
        ], active=False),
        group('Helmet', [
            mesh('Dome', 'hemisphere', 'red', pos=(0, 0.56, -0.06), rot=(-18, 0, 0),
                 scale=(1.14, 0.72, 1.0)),
            mesh('Brow', 'roundedbox', 'redDark', pos=(0, 0.74, 0.36), rot=(-35, 0, 0),
                 scale=(0.7, 0.14, 0.16)),
            mesh('CheekL', 'roundedbox', 'red', pos=(-0.52, 0.36, 0.08), scale=(0.12, 0.4, 0.36)),
            mesh('CheekR', 'roundedbox', 'red', pos=(0.52, 0.36, 0.08), scale=(0.12, 0.4, 0.36)),
        ], active=False),
        sweat((0.44, 0.74, 0.18)),
    ]
    S['Head'] = head

    # --- arms
    for side, L in ((-1, 'L'), (1, 'R')):
        lr = 'left' if side < 0 else 'right'
        S['Arm' + L] = [
            mesh('Shoulder', 'sphere', 'cow', pos=(0, -0.02, 0), scale=(0.3, 0.3, 0.3)),
            mesh('UpperArm', 'capsule', 'cow', pos=(0, -0.18, 0), scale=(0.26, 0.2, 0.26)),
            group(lr + 'Shoulderpads', [
                mesh('Pad', 'hemisphere', 'orange', pos=(0.06 * side, 0.06, 0),
                     rot=(0, 0, -28 * side), scale=(0.66, 0.46, 0.62)),
                mesh('Rim', 'torus', 'gold', pos=(0.06 * side, 0.05, 0), rot=(0, 0, -28 * side),
                     scale=(0.66, 0.36, 0.62)),
                mesh('Stud', 'sphere', 'gold', pos=(0.2 * side, 0.3, 0), scale=(0.1, 0.1, 0.1)),
            ], active=False),
        ]
        S['Fore' + L] = [mesh('Elbow', 'sphere', 'cow', scale=(0.25, 0.25, 0.25)),
                         mesh('ForeArm', 'capsule', 'cow', pos=(0, -0.13, 0),
                              scale=(0.24, 0.17, 0.24))]
        S['Hand' + L] = [
            mesh('Char1%sHand' % ('Left' if side < 0 else 'Right'), 'sphere', 'hoof',
                 scale=(0.3, 0.28, 0.3)),
            mesh('Char2%sHand' % ('Left' if side < 0 else 'Right'), 'sphere', 'hoof',
                 scale=(0.4, 0.36, 0.4), active=False),
            glove(side),
        ]
        S['Leg' + L] = [mesh('Thigh', 'capsule', 'cow', pos=(0, -0.16, 0),
                             scale=(0.36, 0.2, 0.36))]
        S['Knee' + L] = [mesh('KneeCap', 'sphere', 'cow', scale=(0.31, 0.31, 0.31)),
                         mesh('Shin', 'capsule', 'cow', pos=(0, -0.12, 0),
                              scale=(0.3, 0.16, 0.3))]
        S['Foot' + L] = [
            mesh('Hoof', 'cylinder', 'hoof', pos=(0, 0.0, 0.04), scale=(0.36, 0.08, 0.4)),
            group(lr + 'Footpads', [
                mesh('Guard', 'roundedbox', 'blue', pos=(0, 0.2, 0.06), scale=(0.4, 0.3, 0.44)),
                mesh('Stripe', 'box', 'white', pos=(0, 0.2, 0.28), scale=(0.1, 0.26, 0.02)),
            ], active=False),
        ]
    S['Tail'] = [
        mesh('Whip', 'capsule', 'cow', pos=(0, -0.12, -0.1), rot=(-35, 0, 0),
             scale=(0.08, 0.16, 0.08)),
        mesh('Tassel', 'sphere', 'spot', pos=(0, -0.3, -0.22), scale=(0.16, 0.2, 0.16)),
    ]
    S['Rope'] = [jump_rope('JumpRope', active=False)]
    return S


def jump_rope(name, active=True, color='red'):
    """A skipping rope hanging from both hands, swung about the axle it sits on."""
    import math
    parts = []
    n = 10
    pts = []
    for i in range(n + 1):
        a = math.pi * i / n
        pts.append((0.78 * math.cos(a), -2.0 * math.sin(a) + 0.0))
    for i in range(n):
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy)
        ang = math.degrees(math.atan2(dx, dy))
        parts.append(mesh('Seg%d' % i, 'capsule', color, pos=(mx, my, 0), rot=(0, 0, -ang),
                          scale=(0.06, length / 2 + 0.03, 0.06)))
    for x, L in ((-0.78, 'L'), (0.78, 'R')):
        parts.append(mesh('Handle' + L, 'capsule', 'wood', pos=(x, 0.05, 0),
                          scale=(0.09, 0.12, 0.09)))
    return group(name, parts, active=active)


def cow_prefab():
    """Prefab/Characters/Cow: the rig with CharShowProxy on its root."""
    s = skin()
    model = rig.build(s)
    B = 'Model/Body'
    links = {
        'Char1': B + '/Char1', 'Char2': B + '/Char2',
        'Char1LeftHand': B + '/ArmL/ForeArmL/HandL/Char1LeftHand',
        'Char1RightHand': B + '/ArmR/ForeArmR/HandR/Char1RightHand',
        'Char2LeftHand': B + '/ArmL/ForeArmL/HandL/Char2LeftHand',
        'Char2RightHand': B + '/ArmR/ForeArmR/HandR/Char2RightHand',
        'Hair': B + '/Head/Hair', 'Hat': B + '/Head/Hat', 'Helmet': B + '/Head/Helmet',
        'leftHandpads': B + '/ArmL/ForeArmL/HandL/leftHandpads',
        'rightHandpads': B + '/ArmR/ForeArmR/HandR/rightHandpads',
        'leftFootpads': 'Model/LegL/KneeL/FootL/leftFootpads',
        'rightFootpads': 'Model/LegR/KneeR/FootR/rightFootpads',
        'leftShoulderpads': B + '/ArmL/leftShoulderpads',
        'rightShoulderpads': B + '/ArmR/rightShoulderpads',
        'Armor': B + '/Armor',
    }
    # The head carries the eyes' blinker.
    head = find(model, 'Body/Head')
    head.setdefault('components', []).append({'type': 'Eyes'})
    return node('Cow', comps=[dict({'type': 'CharShowProxy'}, **links)], children=[model])


def find(n, path):
    for part in path.split('/'):
        n = next(c for c in n.get('children', []) if c['name'] == part)
    return n
