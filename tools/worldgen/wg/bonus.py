"""The flying bonus of the HUD (ui/Prefab/FlyBonus): one toy model per offer
kind, drawn by the UI camera in front of the canvas and tapped through the
collider on their common root.

Models face -z (the UI camera looks along +z) and are authored in world units
about 2 wide; the root scales them into the canvas, whose units are design
pixels. Bonus_3 is the cash offer (a winged gold coin), Bonus_2 the speed-up
(a rocket), Bonus_1 the auto-collect kind no offer uses yet (a magnet).
"""
from .core import P, mesh, group, node

UI_LAYER = 5
# Canvas units per model unit: 0.8 world units per model unit under a canvas
# that draws 100 design units per world unit.
SCALE = 80.0


def cyl_z(name, color, pos, radius, half_depth, **kw):
    """A disc facing the camera (the cylinder mesh is 2 high, 1 wide)."""
    return mesh(name, 'cylinder', color, pos, (90, 0, 0), (radius * 2, half_depth, radius * 2), **kw)


def ball(name, color, pos, scale, rot=None, **kw):
    return mesh(name, 'sphere', color, pos, rot, scale, **kw)


def wing(side):
    """Three feathers fanning out from the coin's edge."""
    s = 1 if side > 0 else -1
    feathers = []
    for i, (dy, length, tilt) in enumerate([(0.28, 0.78, 28), (0.06, 0.7, 8), (-0.14, 0.52, -12)]):
        feathers.append(ball('Feather%d' % i, 'white', (s * (0.22 + length * 0.42), dy, 0.06),
                             (length, 0.26, 0.16), (0, 0, s * tilt)))
    feathers.append(ball('Root', P['cream'], (s * 0.1, 0.1, 0.06), (0.36, 0.36, 0.2)))
    return group('Wing' + ('R' if s > 0 else 'L'), feathers, pos=(s * 0.58, 0.08, 0))


def coin_bonus():
    return group('Bonus_3', [
        cyl_z('Edge', 'goldDark', (0, 0, 0), 0.62, 0.13),
        cyl_z('Face', 'gold', (0, 0, -0.07), 0.55, 0.08),
        cyl_z('Inner', 'goldDark', (0, 0, -0.13), 0.4, 0.03),
        cyl_z('Emblem', 'yellow', (0, 0, -0.16), 0.33, 0.03),
        # a cowbell stamped on the coin
        mesh('Bell', 'frustum', 'goldDark', (0, -0.12, -0.2), (180, 0, 0), (0.36, 0.32, 0.12)),
        ball('Knob', 'goldDark', (0, 0.08, -0.2), (0.12, 0.1, 0.06)),
        ball('Clapper', 'goldDark', (0, -0.16, -0.2), (0.1, 0.1, 0.05)),
        ball('Shine', 'white', (-0.26, 0.3, -0.2), (0.16, 0.09, 0.03), (0, 0, 35), unlit=True),
        wing(-1),
        wing(1),
    ])


def rocket_bonus():
    return group('Bonus_2', [
        group('Body', [
            mesh('Hull', 'capsule', 'white', (0, 0, 0), scale=(0.62, 0.62, 0.62)),
            mesh('Nose', 'cone', 'red', (0, 0.52, 0), scale=(0.5, 0.42, 0.5)),
            mesh('Band', 'cylinder', 'redDark', (0, -0.32, 0), scale=(0.64, 0.05, 0.64)),
            cyl_z('WindowRim', 'steel', (0, 0.1, -0.28), 0.17, 0.03),
            cyl_z('Window', 'blue', (0, 0.1, -0.31), 0.12, 0.02),
            ball('Glint', 'white', (-0.04, 0.15, -0.34), (0.05, 0.04, 0.02), unlit=True),
            mesh('FinL', 'wedge', 'red', (-0.36, -0.45, 0), (0, 0, 30), (0.08, 0.4, 0.3)),
            mesh('FinR', 'wedge', 'red', (0.36, -0.45, 0), (0, 0, -30), (0.08, 0.4, 0.3)),
            mesh('Nozzle', 'frustum', 'steelDark', (0, -0.72, 0), scale=(0.34, 0.16, 0.34)),
            mesh('Flame', 'cone', 'orange', (0, -0.82, 0), (180, 0, 0), (0.3, 0.5, 0.3), unlit=True),
            mesh('Core', 'cone', 'lavaHot', (0, -0.8, -0.04), (180, 0, 0), (0.16, 0.3, 0.16), unlit=True),
        ], rot=(0, 0, -35)),
        ball('Puff0', 'cream', (-0.62, -0.7, 0.1), (0.26, 0.22, 0.2)),
        ball('Puff1', 'cream', (-0.86, -0.92, 0.12), (0.18, 0.16, 0.14)),
    ], scale=(1.3, 1.3, 1.3))


def magnet_bonus():
    return group('Bonus_1', [
        mesh('Arc', 'torus', 'red', (0, 0.1, 0), (90, 0, 0), (1.3, 1.6, 1.3)),
        mesh('PoleL', 'box', 'red', (-0.35, -0.25, 0), scale=(0.3, 0.5, 0.3)),
        mesh('PoleR', 'box', 'red', (0.35, -0.25, 0), scale=(0.3, 0.5, 0.3)),
        mesh('TipL', 'box', 'silver', (-0.35, -0.58, 0), scale=(0.3, 0.18, 0.3)),
        mesh('TipR', 'box', 'silver', (0.35, -0.58, 0), scale=(0.3, 0.18, 0.3)),
    ], active=False)


def on_ui_layer(n):
    n['layer'] = UI_LAYER
    for c in n.get('children', []):
        on_ui_layer(c)
    return n


def fly_bonus():
    """The "fly" node of the HUD's "Root/FlyReward/Button"."""
    root = node('fly', scale=(SCALE, SCALE, SCALE), comps=[
        {'type': 'SphereCollider', 'radius': 1.0},
        {'type': 'FlyRewardClickProxy'},
    ], children=[magnet_bonus(), rocket_bonus(), coin_bonus()])
    # Key order as the loader's other assets write it: name, layer, then the rest.
    out = {'name': root.pop('name')}
    out.update(on_ui_layer(root))
    out['layer'] = UI_LAYER
    return {k: out[k] for k in ['name', 'layer'] + [k for k in out if k not in ('name', 'layer')]}
