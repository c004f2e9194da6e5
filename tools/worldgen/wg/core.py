"""Node builders and the one palette every scene draws from.

A node is the prefab JSON object itself (name, active, transform, components,
children), so the generator's output is exactly what the loader reads.
"""

# One palette for the whole world: soft, saturated toy colours.
P = {
    # the cow
    'cow': '#FFFBF4', 'spot': '#3B302E', 'muzzle': '#FFB8C6', 'nostril': '#C9566E',
    'horn': '#FFE7B0', 'hoof': '#6B4A3E', 'blush': '#FF9AAE', 'eye': '#2A2230',
    'white': '#FFFFFF', 'bell': '#FFC62E', 'collar': '#E8453C', 'earIn': '#FFA9BB',
    'tuft': '#8A5A3C',
    # gear
    'red': '#EE4B45', 'redDark': '#B8302E', 'blue': '#3D8EF0', 'blueDark': '#2A5FB8',
    'yellow': '#FFCB2F', 'gold': '#FFC21F', 'goldDark': '#D99A12', 'green': '#5CC15A',
    'greenDark': '#3E9445', 'orange': '#FF8E33', 'purple': '#9C6ADE', 'pink': '#FF7EB3',
    'teal': '#2EC4B6', 'navy': '#2B3A67', 'cream': '#FFF1D6', 'mint': '#A8E6CF',
    'steel': '#AEB9C6', 'steelDark': '#6F7B8A', 'rubber': '#3A3F4A', 'black': '#26262E',
    'silver': '#D5DCE4', 'chrome': '#E9EEF3',
    # materials
    'wood': '#DDA56B', 'woodMid': '#C2864F', 'woodDark': '#8E5B39', 'plank': '#E7B47B',
    'hay': '#F4CF62', 'hayDark': '#D9AE3F', 'brick': '#C9624A', 'brickDark': '#A24A39',
    'stone': '#B9B2A8', 'stoneDark': '#8C857C', 'grass': '#8FCF6B', 'grassDark': '#6BB04E',
    'leaf': '#57B85A', 'leafLight': '#7FD36E', 'soil': '#8A5A3C', 'sand': '#F2DDA4',
    'water': '#6CC6F0', 'glass': '#BFE8FF', 'lava': '#FF6A1F', 'lavaHot': '#FFC23A',
    'rock': '#6E5A55', 'rockDark': '#4B3D3B', 'moon': '#C9C6CF', 'moonDark': '#9E9AA6',
    'space': '#1B1F3F', 'star': '#FFF6C9', 'neon': '#FF4FD8', 'neonBlue': '#39E4FF',
    # rooms
    'wallPeach': '#FFE0BD', 'wallCream': '#FFF3DC', 'trim': '#F5B97A', 'floorTile': '#EAE3D6',
    'mat': '#3F8F6B', 'matBlue': '#3B6FB5', 'barn': '#C8473B', 'barnDark': '#9E3A32',
    'gymWall': '#DCEBFA', 'gymFloor': '#9DA9B8', 'cityWall': '#E8EEF5', 'proFloor': '#3A3550',
    'proWall': '#2F2B45',
}


def r3(v):
    return [round(float(x), 4) for x in v]


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, active=True):
    n = {'name': name}
    if not active:
        n['active'] = False
    t = {}
    if pos is not None and any(abs(x) > 1e-9 for x in pos):
        t['position'] = r3(pos)
    if rot is not None and any(abs(x) > 1e-9 for x in rot):
        t['rotation'] = r3(rot)
    if scale is not None and any(abs(x - 1) > 1e-9 for x in scale):
        t['scale'] = r3(scale)
    if t:
        n['transform'] = t
    if comps:
        n['components'] = comps
    if children:
        n['children'] = [c for c in children if c is not None]
    return n


def renderer(mesh, color, flat=False, shadow=False, shadow_scale=None, unlit=False):
    c = {'type': 'MeshRenderer', 'mesh': mesh, 'color': P.get(color, color)}
    if flat:
        c['flatShading'] = True
    if not shadow:
        c['castShadows'] = False
    elif shadow_scale is not None:
        c['shadowScale'] = shadow_scale
    if unlit:
        c['unlit'] = True
    return c


def mesh(name, kind, color, pos=None, rot=None, scale=None, flat=False, shadow=False,
         shadow_scale=None, unlit=False, children=None, active=True, comps=None):
    cs = [renderer(kind, color, flat, shadow, shadow_scale, unlit)] + (comps or [])
    return node(name, pos, rot, scale, cs, children, active)


def group(name, children, pos=None, rot=None, scale=None, active=True, comps=None):
    return node(name, pos, rot, scale, comps, children, active)


def nested(prefab, name, pos=None, rot=None, scale=None, comps=None, children=None,
           active=True):
    n = node(name, pos, rot, scale, comps, children, active)
    return {'prefab': prefab, **n}


def mirror(x_sign, v):
    return [v[0] * x_sign, v[1], v[2]]


def floor_plane(name, color, pos, size_x, size_z, rot=None):
    """A shadow-catching ground: the plane mesh is 10 × 10."""
    return mesh(name, 'plane', color, pos, rot, [size_x / 10.0, 1, size_z / 10.0])
