"""The battle arena's opponents (a rooster, a goat, a ram, a bull and a robot
cow, all upright boxers on the shared rig) and the training dummy that
stands in before the first opponent is bought."""
from .core import P, mesh, group, node
from . import rig
from .cow import eyes, horn

OPPONENT_CTRL = 'anim/Opponent'


def gloves(S, color, size=0.42):
    for side, L in ((-1, 'L'), (1, 'R')):
        S['Hand' + L] = [
            mesh('Glove', 'sphere', color, pos=(0, -0.03, 0.04), scale=(size, size * 0.92, size * 1.1)),
            mesh('Cuff', 'cylinder', 'white', pos=(0, 0.16, 0), scale=(size * 0.75, 0.05, size * 0.75)),
        ]


def limbs(S, color, upper=0.26, fore=0.24, thigh=0.36, shin=0.3, hoof=None, hoof_color='hoof'):
    for side, L in ((-1, 'L'), (1, 'R')):
        S['Arm' + L] = [mesh('UpperArm', 'capsule', color, pos=(0, -0.18, 0),
                             scale=(upper, 0.2, upper))]
        S['Fore' + L] = [mesh('Elbow', 'sphere', color, scale=(fore, fore, fore)),
                         mesh('ForeArm', 'capsule', color, pos=(0, -0.13, 0),
                              scale=(fore, 0.17, fore))]
        S['Leg' + L] = [mesh('Thigh', 'capsule', color, pos=(0, -0.16, 0),
                             scale=(thigh, 0.2, thigh))]
        S['Knee' + L] = [mesh('KneeCap', 'sphere', color, scale=(shin, shin, shin)),
                         mesh('Shin', 'capsule', color, pos=(0, -0.12, 0),
                              scale=(shin, 0.16, shin))]
        S['Foot' + L] = hoof(side) if hoof else [
            mesh('Hoof', 'cylinder', hoof_color, pos=(0, 0.0, 0.04), scale=(0.36, 0.08, 0.4))]


def finish(name, S, scale=1.0):
    model = rig.build(S)
    head = next(c for c in next(c for c in model['children'] if c['name'] == 'Body')['children']
                if c['name'] == 'Head')
    head.setdefault('components', []).append({'type': 'Eyes'})
    return node(name, scale=(scale, scale, scale), comps=[
        {'type': 'Animator', 'controller': OPPONENT_CTRL}, {'type': 'ResetBoneProxy'}],
        children=[model])


def rooster():
    S = {}
    S['Body'] = [
        mesh('Torso', 'sphere', '#FFF6E8', pos=(0, 0.45, 0), scale=(1.0, 1.12, 0.92), shadow=True,
             shadow_scale=1.2),
        mesh('Breast', 'sphere', '#FFB347', pos=(0, 0.5, 0.26), scale=(0.7, 0.75, 0.45)),
        mesh('Tail1', 'capsule', '#2E8B74', pos=(0, 0.95, -0.55), rot=(-35, 0, 0),
             scale=(0.16, 0.4, 0.12)),
        mesh('Tail2', 'capsule', '#F2772E', pos=(-0.22, 0.85, -0.5), rot=(-45, 0, 25),
             scale=(0.14, 0.36, 0.1)),
        mesh('Tail3', 'capsule', '#C63D2F', pos=(0.22, 0.85, -0.5), rot=(-45, 0, -25),
             scale=(0.14, 0.36, 0.1)),
    ]
    S['Head'] = [
        mesh('Skull', 'sphere', '#FFF6E8', pos=(0, 0.32, 0.05), scale=(0.74, 0.78, 0.72)),
        mesh('Comb1', 'sphere', 'red', pos=(0, 0.74, 0.2), scale=(0.2, 0.26, 0.2)),
        mesh('Comb2', 'sphere', 'red', pos=(0, 0.8, 0.02), scale=(0.22, 0.3, 0.22)),
        mesh('Comb3', 'sphere', 'red', pos=(0, 0.72, -0.16), scale=(0.2, 0.24, 0.2)),
        mesh('Beak', 'cone', 'yellow', pos=(0, 0.26, 0.38), rot=(90, 0, 0),
             scale=(0.24, 0.34, 0.2)),
        mesh('Wattle', 'sphere', 'red', pos=(0, 0.06, 0.36), scale=(0.14, 0.22, 0.12)),
        eyes(spacing=0.17, size=(0.12, 0.16, 0.08), pos=(0, 0.42, 0.3)),
    ]
    limbs(S, '#F2A03D', upper=0.2, fore=0.18, thigh=0.2, shin=0.16,
          hoof=lambda side: [mesh('Toe%d' % i, 'capsule', '#F2A03D', pos=(dx, 0.02, 0.12),
                                  rot=(90, ang, 0), scale=(0.07, 0.14, 0.07))
                             for i, (dx, ang) in enumerate([(-0.08, -25), (0, 0), (0.08, 25)])])
    for L in 'LR':
        S['Arm' + L] = [mesh('Wing', 'sphere', '#E8833A', pos=(0, -0.2, -0.02),
                             scale=(0.22, 0.5, 0.36))]
        S['Fore' + L] = [mesh('Tip', 'sphere', '#C9652A', pos=(0, -0.1, 0), scale=(0.18, 0.3, 0.3))]
    gloves(S, 'blue', 0.38)
    return finish('Rooster', S)


def goat():
    S = {}
    fur = '#E6DCC8'
    S['Body'] = [
        mesh('Torso', 'sphere', fur, pos=(0, 0.44, 0), scale=(1.08, 1.08, 0.94), shadow=True,
             shadow_scale=1.2),
        mesh('Belly', 'sphere', '#FFFFFF', pos=(0, 0.32, 0.3), scale=(0.7, 0.6, 0.36)),
        mesh('Patch', 'sphere', '#B79B7E', pos=(0.3, 0.6, -0.3), rot=(0, 30, 0),
             scale=(0.5, 0.4, 0.3)),
    ]
    S['Head'] = [
        mesh('Skull', 'sphere', fur, pos=(0, 0.36, 0.08), scale=(0.86, 0.86, 0.96)),
        mesh('Snout', 'sphere', '#D9CBB8', pos=(0, 0.16, 0.46), scale=(0.5, 0.4, 0.44)),
        mesh('Nose', 'sphere', '#5A4A44', pos=(0, 0.24, 0.67), scale=(0.16, 0.1, 0.06)),
        mesh('Beard', 'cone', '#FFFFFF', pos=(0, 0.02, 0.5), rot=(180, 0, 0),
             scale=(0.22, 0.36, 0.2)),
        mesh('HornL', 'cone', '#A58D72', pos=(-0.2, 0.7, -0.04), rot=(-40, 0, 15),
             scale=(0.13, 0.4, 0.13)),
        mesh('HornR', 'cone', '#A58D72', pos=(0.2, 0.7, -0.04), rot=(-40, 0, -15),
             scale=(0.13, 0.4, 0.13)),
        mesh('EarL', 'sphere', fur, pos=(-0.5, 0.44, 0.0), rot=(0, 0, 12), scale=(0.38, 0.12, 0.18)),
        mesh('EarR', 'sphere', fur, pos=(0.5, 0.44, 0.0), rot=(0, 0, -12), scale=(0.38, 0.12, 0.18)),
        eyes(spacing=0.2, size=(0.13, 0.17, 0.09), pos=(0, 0.46, 0.4)),
    ]
    limbs(S, fur, hoof_color='#5A4A44')
    gloves(S, 'green')
    return finish('Goat', S)


def ram():
    S = {}
    wool = '#FFF8EA'
    face = '#5B5362'
    puffs = [((-0.35, 0.55, 0.1), 0.6), ((0.35, 0.55, 0.1), 0.6), ((0, 0.8, 0.0), 0.62),
             ((0, 0.25, 0.2), 0.66), ((-0.38, 0.2, -0.1), 0.56), ((0.38, 0.2, -0.1), 0.56),
             ((0, 0.5, -0.3), 0.7)]
    S['Body'] = [mesh('Core', 'sphere', wool, pos=(0, 0.46, 0), scale=(1.1, 1.1, 0.96),
                      shadow=True, shadow_scale=1.3)] + [
        mesh('Puff%d' % i, 'sphere', wool, pos=p, scale=(s, s, s)) for i, (p, s) in enumerate(puffs)]
    S['Head'] = [
        mesh('Face', 'sphere', face, pos=(0, 0.3, 0.12), scale=(0.7, 0.8, 0.8)),
        mesh('Fleece', 'sphere', wool, pos=(0, 0.62, 0.0), scale=(0.76, 0.42, 0.7)),
        mesh('Snout', 'sphere', '#786F80', pos=(0, 0.12, 0.44), scale=(0.44, 0.34, 0.36)),
        mesh('HornL', 'torus', '#D9A86C', pos=(-0.42, 0.44, 0.0), rot=(0, 0, 90),
             scale=(0.62, 0.7, 0.62)),
        mesh('HornR', 'torus', '#D9A86C', pos=(0.42, 0.44, 0.0), rot=(0, 0, 90),
             scale=(0.62, 0.7, 0.62)),
        mesh('CurlL', 'sphere', '#C4925A', pos=(-0.46, 0.44, 0.0), scale=(0.16, 0.2, 0.2)),
        mesh('CurlR', 'sphere', '#C4925A', pos=(0.46, 0.44, 0.0), scale=(0.16, 0.2, 0.2)),
        eyes(spacing=0.17, size=(0.12, 0.15, 0.08), pos=(0, 0.4, 0.42), color='white'),
    ]
    limbs(S, face, hoof_color='#2F2A33')
    gloves(S, 'purple')
    return finish('Ram', S)


def bull():
    S = {}
    hide = '#8E4E2E'
    S['Body'] = [
        mesh('Torso', 'sphere', hide, pos=(0, 0.46, 0), scale=(1.34, 1.14, 1.0), shadow=True,
             shadow_scale=1.3),
        mesh('Chest', 'sphere', '#A8653F', pos=(0, 0.58, 0.3), scale=(0.92, 0.62, 0.44)),
        mesh('DeltL', 'sphere', hide, pos=(-0.62, 0.76, 0), scale=(0.5, 0.46, 0.5)),
        mesh('DeltR', 'sphere', hide, pos=(0.62, 0.76, 0), scale=(0.5, 0.46, 0.5)),
    ]
    S['Head'] = [
        mesh('Skull', 'sphere', hide, pos=(0, 0.34, 0.04), scale=(1.04, 0.86, 0.9)),
        mesh('Muzzle', 'sphere', '#E3B48A', pos=(0, 0.13, 0.38), scale=(0.76, 0.48, 0.48)),
        mesh('NostrilL', 'sphere', '#5A2E1E', pos=(-0.14, 0.18, 0.6), scale=(0.1, 0.09, 0.06)),
        mesh('NostrilR', 'sphere', '#5A2E1E', pos=(0.14, 0.18, 0.6), scale=(0.1, 0.09, 0.06)),
        mesh('Ring', 'torus', 'gold', pos=(0, 0.02, 0.6), rot=(90, 0, 0), scale=(0.22, 0.4, 0.22)),
        mesh('BrowL', 'roundedbox', 'black', pos=(-0.2, 0.64, 0.36), rot=(0, 0, -22),
             scale=(0.26, 0.07, 0.06)),
        mesh('BrowR', 'roundedbox', 'black', pos=(0.2, 0.64, 0.36), rot=(0, 0, 22),
             scale=(0.26, 0.07, 0.06)),
        mesh('HornBaseL', 'capsule', 'cream', pos=(-0.56, 0.56, 0), rot=(0, 0, 90),
             scale=(0.16, 0.22, 0.16)),
        mesh('HornBaseR', 'capsule', 'cream', pos=(0.56, 0.56, 0), rot=(0, 0, 90),
             scale=(0.16, 0.22, 0.16)),
        mesh('HornTipL', 'cone', 'cream', pos=(-0.74, 0.58, 0), rot=(0, 0, 18),
             scale=(0.16, 0.42, 0.16)),
        mesh('HornTipR', 'cone', 'cream', pos=(0.74, 0.58, 0), rot=(0, 0, -18),
             scale=(0.16, 0.42, 0.16)),
        eyes(spacing=0.2, size=(0.13, 0.15, 0.09), pos=(0, 0.48, 0.36)),
    ]
    limbs(S, hide, upper=0.3, fore=0.28, thigh=0.38, shin=0.32, hoof_color='#3A2A24')
    gloves(S, 'red', 0.48)
    return finish('Bull', S, 1.08)


def robot_cow():
    S = {}
    S['Body'] = [
        mesh('Torso', 'roundedbox', '#CFE3FA', pos=(0, 0.45, 0), scale=(1.1, 1.05, 0.86),
             shadow=True, shadow_scale=1.2),
        mesh('Panel', 'roundedbox', 'steelDark', pos=(0, 0.5, 0.42), scale=(0.6, 0.5, 0.06)),
        mesh('LightA', 'sphere', '#FF4B4B', pos=(-0.14, 0.6, 0.46), scale=(0.1, 0.1, 0.05),
             unlit=True),
        mesh('LightB', 'sphere', '#4BFF7A', pos=(0.0, 0.6, 0.46), scale=(0.1, 0.1, 0.05),
             unlit=True),
        mesh('LightC', 'sphere', '#FFD84B', pos=(0.14, 0.6, 0.46), scale=(0.1, 0.1, 0.05),
             unlit=True),
        mesh('Spot1', 'box', 'black', pos=(0.35, 0.75, -0.3), rot=(0, 30, 0), scale=(0.36, 0.3, 0.3)),
        mesh('Spot2', 'box', 'black', pos=(-0.42, 0.3, 0.1), rot=(0, -30, 0),
             scale=(0.28, 0.26, 0.3)),
    ]
    S['Head'] = [
        mesh('Skull', 'roundedbox', '#CFE3FA', pos=(0, 0.36, 0.04), scale=(0.96, 0.78, 0.8)),
        mesh('Visor', 'roundedbox', '#1E2A3A', pos=(0, 0.44, 0.38), scale=(0.74, 0.3, 0.1)),
        mesh('Muzzle', 'roundedbox', 'steel', pos=(0, 0.12, 0.4), scale=(0.66, 0.3, 0.26)),
        mesh('Antenna', 'cylinder', 'steelDark', pos=(0, 0.86, 0), scale=(0.05, 0.14, 0.05)),
        mesh('Bulb', 'sphere', '#FF4B4B', pos=(0, 1.02, 0), scale=(0.14, 0.14, 0.14), unlit=True),
        horn(-1, 'steel', (0.36, 0.66, 0)), horn(1, 'steel', (0.36, 0.66, 0)),
        mesh('BoltL', 'cylinder', 'steelDark', pos=(-0.5, 0.36, 0.04), rot=(0, 0, 90),
             scale=(0.14, 0.04, 0.14)),
        mesh('BoltR', 'cylinder', 'steelDark', pos=(0.5, 0.36, 0.04), rot=(0, 0, 90),
             scale=(0.14, 0.04, 0.14)),
        eyes(spacing=0.18, size=(0.14, 0.1, 0.06), pos=(0, 0.44, 0.44), color='#39E4FF'),
    ]
    limbs(S, '#8FB8E8', hoof_color='steelDark')
    gloves(S, 'red', 0.44)
    return finish('Robot cow', S)


def dummy():
    """The straw training dummy: a sandbag on a sprung post, a rag doll when let go."""
    def body(path, mass=1.0):
        return [{'type': 'Rigidbody', 'mass': mass, 'isKinematic': True}]
    bag = mesh('Bag', 'capsule', '#D9B27C', pos=(0, 1.3, 0), scale=(0.9, 0.5, 0.8), shadow=True,
               shadow_scale=1.1, comps=body('Post/Bag', 4) + [
                   {'type': 'SphereCollider', 'radius': 0.6}], children=[
        mesh('Target', 'cylinder', 'red', pos=(0, 0.1, 0.48), rot=(90, 0, 0), scale=(0.56, 0.02, 0.5)),
        mesh('Ring', 'cylinder', 'white', pos=(0, 0.1, 0.5), rot=(90, 0, 0), scale=(0.38, 0.02, 0.34)),
        mesh('Bull', 'cylinder', 'red', pos=(0, 0.1, 0.52), rot=(90, 0, 0), scale=(0.18, 0.02, 0.16)),
        mesh('Rope', 'torus', 'woodDark', pos=(0, 0.55, 0), scale=(1.02, 0.3, 0.92)),
    ])
    head = mesh('Head', 'sphere', '#E8C590', pos=(0, 2.25, 0), scale=(0.7, 0.66, 0.66),
                comps=body('Post/Head') + [
                    {'type': 'SphereCollider', 'radius': 0.5},
                    {'type': 'Joint', 'connectedBody': 'Post/Bag', 'anchor': [0, -0.5, 0]}],
                children=[
        mesh('XL1', 'box', 'woodDark', pos=(-0.2, 0.08, 0.46), rot=(0, 0, 45), scale=(0.2, 0.04, 0.03)),
        mesh('XL2', 'box', 'woodDark', pos=(-0.2, 0.08, 0.46), rot=(0, 0, -45), scale=(0.2, 0.04, 0.03)),
        mesh('XR1', 'box', 'woodDark', pos=(0.2, 0.08, 0.46), rot=(0, 0, 45), scale=(0.2, 0.04, 0.03)),
        mesh('XR2', 'box', 'woodDark', pos=(0.2, 0.08, 0.46), rot=(0, 0, -45), scale=(0.2, 0.04, 0.03)),
        mesh('Stitch', 'box', 'woodDark', pos=(0, -0.16, 0.47), scale=(0.3, 0.03, 0.03)),
    ])
    arms = mesh('Arms', 'cylinder', 'woodMid', pos=(0, 1.6, 0), rot=(0, 0, 90),
                scale=(0.14, 0.9, 0.14), comps=body('Post/Arms') + [
                    {'type': 'BoxCollider', 'size': [0.3, 2, 0.3]},
                    {'type': 'Joint', 'connectedBody': 'Post/Bag'}])
    post = group('Post', [
        mesh('Pole', 'cylinder', 'woodDark', pos=(0, 0.55, 0), scale=(0.16, 0.55, 0.16)),
        mesh('Spring', 'torus', 'steel', pos=(0, 0.2, 0), scale=(0.34, 0.6, 0.34)),
        bag, head, arms,
    ])
    base = mesh('Base', 'cylinder', 'woodMid', pos=(0, 0.08, 0), scale=(1.1, 0.08, 1.1))
    return node('default', comps=[{'type': 'Animator', 'controller': 'anim/Dummy'},
                                  {'type': 'DollProxy'}, {'type': 'ResetBoneProxy'}],
                children=[base, post])


PREFABS = {'Rooster': rooster, 'Goat': goat, 'Ram': ram, 'Bull': bull, 'RobotCow': robot_cow,
           'Dummy': dummy}
