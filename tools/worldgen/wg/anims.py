"""Animation controllers: the clips of the shared rig and the state machines
of each scene's characters. Every body clip keys every bone, so a switch of
state (there is no blending) never leaves a limb where the last clip had it."""
from . import rig

B = rig.BONES
ROT_BONES = ['Model', 'Body', 'Head', 'ArmL', 'ArmR', 'ForeL', 'ForeR', 'HandL', 'HandR',
             'LegL', 'LegR', 'KneeL', 'KneeR', 'FootL', 'FootR', 'Tail', 'Rope']
POS_BONES = ['Model', 'Body', 'Head']
# The resting pose: arms hang a little away from the body, elbows soft.
REST_ROT = {'ArmL': (0, 0, -8), 'ArmR': (0, 0, 8), 'ForeL': (-12, 0, 0), 'ForeR': (-12, 0, 0)}

ACTIONS = ['Action1', 'Action2', 'Action3', 'Action4']
ATTACKS = ['Attack1', 'Attack2']


def keys(track, length):
    """[(t, x, y, z)] with t in 0..1 of the clip -> engine keys in seconds."""
    return [[round(t * length, 4)] + [round(float(v), 3) for v in xyz] for t, *xyz in track]


def body_clip(name, length, loop, rot=None, pos=None, events=None, extra=None):
    """rot/pos: bone -> [(t01, x, y, z)]; pos are offsets from the rest position."""
    rot = rot or {}
    pos = pos or {}
    curves = []
    for b in ROT_BONES:
        track = rot.get(b) or [(0,) + REST_ROT.get(b, (0, 0, 0))]
        curves.append({'path': B[b], 'property': 'rotation', 'keys': keys(track, length)})
    for b in POS_BONES:
        rest = rig.REST[b]
        track = pos.get(b) or [(0, 0, 0, 0)]
        track = [(t, rest[0] + x, rest[1] + y, rest[2] + z) for t, x, y, z in track]
        curves.append({'path': B[b], 'property': 'position', 'keys': keys(track, length)})
    curves += extra or []
    c = {'name': name, 'length': length, 'loop': loop, 'curves': curves}
    if events:
        c['events'] = [{'time': round(t * length, 4), 'method': m} for t, m in events]
    return c


def active(path, on):
    return {'path': path, 'property': 'active', 'keys': [[0, 1 if on else 0]]}


def loop_keys(values, phase=0.0):
    """Evenly spaced keys over a loop, closing on the first value."""
    n = len(values)
    out = [((i / n + phase) % 1.0,) + tuple(v) for i, v in enumerate(values)]
    out.sort()
    if out[0][0] > 0:
        last = out[-1]
        out.insert(0, (0.0,) + last[1:])
    out.append((1.0,) + out[0][1:])
    return out


def sym(L, R, track):
    """Mirror a left-side rotation track onto the right (y and z flip)."""
    return {L: track, R: [(t, x, -y, -z) for t, x, y, z in track]}


# ------------------------------------------------------------------ the clips

def shift(track, phase):
    """The same loop started `phase` (0..1) later; the first and last keys match."""
    body = [((t + phase) % 1.0,) + tuple(v) for t, *v in track[:-1]]
    body.sort()
    if body[0][0] > 0:
        body.insert(0, (0.0,) + sample(track, (1.0 - phase) % 1.0))
    body.append((1.0,) + body[0][1:])
    return body


def sample(track, t):
    for (t0, *a), (t1, *b) in zip(track, track[1:]):
        if t0 <= t <= t1:
            f = 0 if t1 == t0 else (t - t0) / (t1 - t0)
            return tuple(x + (y - x) * f for x, y in zip(a, b))
    return tuple(track[-1][1:])


def walk(name='Walk', length=0.64):
    leg = [(0, -26, 0, 0), (0.5, 24, 0, 0), (1, -26, 0, 0)]
    knee = [(0, 8, 0, 0), (0.25, 2, 0, 0), (0.5, 10, 0, 0), (0.75, 42, 0, 0), (1, 8, 0, 0)]
    arm = [(0, 24, 0, -10), (0.5, -26, 0, -10), (1, 24, 0, -10)]
    rot = {
        'LegL': leg, 'LegR': shift(leg, 0.5),
        'KneeL': knee, 'KneeR': shift(knee, 0.5),
        'ArmL': arm, 'ArmR': [(t, x, y, -z) for t, x, y, z in shift(arm, 0.5)],
        'ForeL': [(0, -20, 0, 0)], 'ForeR': [(0, -20, 0, 0)],
        'Body': [(0, 0, -7, 3), (0.5, 0, 7, -3), (1, 0, -7, 3)],
        'Head': [(0, -3, 5, -2), (0.25, 2, 0, 0), (0.5, -3, -5, 2), (0.75, 2, 0, 0),
                 (1, -3, 5, -2)],
        'Tail': [(0, 0, 0, 18), (0.5, 0, 0, -18), (1, 0, 0, 18)],
    }
    pos = {'Model': [(0, 0, 0, 0), (0.25, 0, 0.07, 0), (0.5, 0, 0, 0), (0.75, 0, 0.07, 0),
                     (1, 0, 0, 0)]}
    return body_clip(name, length, True, rot, pos)


def breathe(name, length, loop, events=None, wave=False):
    rot = {
        'Head': [(0, 0, 0, 0), (0.3, 4, 0, 5), (0.7, 2, 0, -4), (1, 0, 0, 0)],
        'ArmL': [(0, 0, 0, -8), (0.5, 0, 0, -12), (1, 0, 0, -8)],
        'ArmR': [(0, 0, 0, 8), (0.5, 0, 0, 12), (1, 0, 0, 8)],
        'Tail': [(0, 0, 0, 10), (0.5, 0, 0, -10), (1, 0, 0, 10)],
    }
    if wave:
        rot['ArmR'] = [(0, 0, 0, 150), (1, 0, 0, 150)]
        rot['ForeR'] = [(0, 0, 0, 25), (0.25, 0, 0, -20), (0.5, 0, 0, 25), (0.75, 0, 0, -20),
                        (1, 0, 0, 25)]
        rot['Head'] = [(0, -4, 0, 6), (0.5, -4, 0, 10), (1, -4, 0, 6)]
    pos = {'Body': [(0, 0, 0, 0), (0.5, 0, -0.035, 0), (1, 0, 0, 0)]}
    return body_clip(name, length, loop, rot, pos, events)


def look_around(name, length=2.4):
    rot = {
        'Head': [(0, 0, 0, 0), (0.2, 0, 38, 4), (0.4, 0, 38, 4), (0.6, 0, -38, -4),
                 (0.8, 0, -38, -4), (1, 0, 0, 0)],
        'ArmR': [(0, 0, 0, 8), (0.15, -150, 0, 30), (0.85, -150, 0, 30), (1, 0, 0, 8)],
        'ForeR': [(0, -12, 0, 0), (0.15, -70, 0, 0), (0.85, -70, 0, 0), (1, -12, 0, 0)],
        'Body': [(0, 0, 0, 0), (0.2, 0, 12, 0), (0.6, 0, -12, 0), (1, 0, 0, 0)],
        'Tail': loop_keys([(0, 0, 14), (0, 0, -14)] * 3),
    }
    return body_clip(name, length, False, rot, None, [(1.0, 'StartWalk')])


def spin(name, length=2.0):
    rot = {
        'ArmL': [(0, 0, 0, -8), (0.12, 0, 0, -85), (0.85, 0, 0, -85), (1, 0, 0, -8)],
        'ArmR': [(0, 0, 0, 8), (0.12, 0, 0, 85), (0.85, 0, 0, 85), (1, 0, 0, 8)],
        'ForeL': [(0, -12, 0, 0), (0.12, 0, 0, 0), (1, -12, 0, 0)],
        'ForeR': [(0, -12, 0, 0), (0.12, 0, 0, 0), (1, -12, 0, 0)],
        'Head': [(0, 0, 0, 0), (0.15, -12, 0, 0), (0.85, -12, 0, 0), (1, 0, 0, 0)],
        'LegL': [(0, 0, 0, 0), (0.15, 0, 0, -10), (0.85, 0, 0, -10), (1, 0, 0, 0)],
        'LegR': [(0, 0, 0, 0), (0.15, 0, 0, 10), (0.85, 0, 0, 10), (1, 0, 0, 0)],
    }
    pos = {'Model': [(0, 0, 0, 0), (0.15, 0, 0.12, 0), (0.85, 0, 0.12, 0), (1, 0, 0, 0)]}
    return body_clip(name, length, False, rot, pos,
                     [(0.15, 'StartRotato'), (0.8, 'EndRotato'), (1.0, 'StartWalk')])


def hops(name, length=1.6, events=None, loop=False):
    y = [(0, 0, 0, 0), (0.12, 0, -0.1, 0), (0.25, 0, 0.55, 0), (0.37, 0, 0, 0),
         (0.5, 0, -0.1, 0), (0.63, 0, 0.55, 0), (0.75, 0, 0, 0), (0.85, 0, -0.06, 0),
         (1, 0, 0, 0)]
    arms_up = lambda s: [(0, 0, 0, 8 * s), (0.12, 30, 0, 20 * s), (0.25, -20, 0, 150 * s),
                         (0.37, 0, 0, 30 * s), (0.5, 30, 0, 20 * s), (0.63, -20, 0, 150 * s),
                         (0.75, 0, 0, 30 * s), (1, 0, 0, 8 * s)]
    knees = [(0, 0, 0, 0), (0.12, 40, 0, 0), (0.25, 30, 0, 0), (0.37, 10, 0, 0),
             (0.5, 40, 0, 0), (0.63, 30, 0, 0), (0.75, 10, 0, 0), (1, 0, 0, 0)]
    thighs = [(t, -x * 0.8, 0, 0) for t, x, _, _ in knees]
    rot = {'ArmL': arms_up(-1), 'ArmR': arms_up(1), 'KneeL': knees, 'KneeR': knees,
           'LegL': thighs, 'LegR': thighs,
           'Head': [(0, 0, 0, 0), (0.25, -15, 0, 0), (0.5, 5, 0, 0), (0.63, -15, 0, 0),
                    (1, 0, 0, 0)],
           'Tail': loop_keys([(0, 0, 25), (0, 0, -25)] * 4)}
    return body_clip(name, length, loop, rot, {'Model': y},
                     events if events is not None else [(1.0, 'StartWalk')])


def victory(name, length=2.2, events=None, loop=False):
    pump = lambda s: [(0, 0, 0, 8 * s), (0.1, 0, 0, 150 * s), (0.3, 0, 0, 140 * s),
                      (0.5, 0, 0, 150 * s), (0.7, 0, 0, 140 * s), (0.9, 0, 0, 150 * s),
                      (1, 0, 0, 8 * s)]
    fore = lambda s: [(0, -12, 0, 0), (0.1, 0, 0, 10 * s), (0.3, 0, 0, 40 * s),
                      (0.5, 0, 0, 10 * s), (0.7, 0, 0, 40 * s), (0.9, 0, 0, 10 * s),
                      (1, -12, 0, 0)]
    rot = {'ArmL': pump(-1), 'ArmR': pump(1), 'ForeL': fore(-1), 'ForeR': fore(1),
           'Head': [(0, 0, 0, 0), (0.1, -18, 0, 0), (0.5, -18, 0, 8), (0.9, -18, 0, -8),
                    (1, 0, 0, 0)],
           'Body': [(0, 0, 0, 0), (0.3, 0, 0, 6), (0.7, 0, 0, -6), (1, 0, 0, 0)],
           'Tail': loop_keys([(0, 0, 30), (0, 0, -30)] * 5)}
    pos = {'Model': [(0, 0, 0, 0), (0.2, 0, 0.18, 0), (0.3, 0, 0, 0), (0.4, 0, 0.18, 0),
                     (0.5, 0, 0, 0), (0.6, 0, 0.18, 0), (0.7, 0, 0, 0), (1, 0, 0, 0)]}
    return body_clip(name, length, loop, rot, pos,
                     events if events is not None else [(1.0, 'StartWalk')])


def skip_rope(name, length=0.5, extra=None):
    # The rope is under the feet at the start of the loop, while the cow is up.
    rot = {
        'Rope': [(0, 0, 0, 0), (0.5, 180, 0, 0), (1, 360, 0, 0)],
        'ArmL': [(0, -30, 0, -24), (0.5, -36, 0, -24), (1, -30, 0, -24)],
        'ArmR': [(0, -30, 0, 24), (0.5, -36, 0, 24), (1, -30, 0, 24)],
        'ForeL': [(0, -50, 0, 0)], 'ForeR': [(0, -50, 0, 0)],
        'KneeL': [(0, 30, 0, 0), (0.5, 5, 0, 0), (1, 30, 0, 0)],
        'KneeR': [(0, 30, 0, 0), (0.5, 5, 0, 0), (1, 30, 0, 0)],
        'LegL': [(0, -15, 0, 0), (0.5, -3, 0, 0), (1, -15, 0, 0)],
        'LegR': [(0, -15, 0, 0), (0.5, -3, 0, 0), (1, -15, 0, 0)],
        'Head': [(0, -4, 0, 0), (0.5, 3, 0, 0), (1, -4, 0, 0)],
        'Tail': [(0, 0, 0, 20), (0.5, 0, 0, -20), (1, 0, 0, 20)],
    }
    pos = {'Model': [(0, 0, 0.3, 0), (0.25, 0, 0.16, 0), (0.45, 0, 0.0, 0), (0.55, 0, 0.0, 0),
                     (0.75, 0, 0.16, 0), (1, 0, 0.3, 0)]}
    return body_clip(name, length, True, rot, pos, extra=extra)


def pushup(name='Pushup', length=1.2):
    # Side on to the camera, so the push reads.
    rot = {
        'Model': [(0, 66, 90, 0), (0.5, 76, 90, 0), (1, 66, 90, 0)],
        'ArmL': [(0, -78, 0, -14), (0.5, -55, 0, -26), (1, -78, 0, -14)],
        'ArmR': [(0, -78, 0, 14), (0.5, -55, 0, 26), (1, -78, 0, 14)],
        'ForeL': [(0, -5, 0, 0), (0.5, -40, 0, 0), (1, -5, 0, 0)],
        'ForeR': [(0, -5, 0, 0), (0.5, -40, 0, 0), (1, -5, 0, 0)],
        'Head': [(0, -55, 0, 0), (0.5, -62, 0, 0), (1, -55, 0, 0)],
        'FootL': [(0, -60, 0, 0)], 'FootR': [(0, -60, 0, 0)],
        'Tail': [(0, -40, 0, 15), (0.5, -40, 0, -15), (1, -40, 0, 15)],
    }
    pos = {'Model': [(0, -1.0, 0.1, 0), (0.5, -1.0, 0.02, 0), (1, -1.0, 0.1, 0)]}
    return body_clip(name, length, True, rot, pos)


def squat(name='Squat', length=1.4):
    down = lambda v: [(0, 0, 0, 0), (0.45, v, 0, 0), (0.55, v, 0, 0), (1, 0, 0, 0)]
    rot = {
        'LegL': [(t, x, 0, -6) for t, x, _, _ in down(-72)],
        'LegR': [(t, x, 0, 6) for t, x, _, _ in down(-72)],
        'KneeL': down(92), 'KneeR': down(92), 'FootL': down(-20), 'FootR': down(-20),
        'Body': down(24),
        'ArmL': [(0, -80, 0, -6), (0.5, -95, 0, -6), (1, -80, 0, -6)],
        'ArmR': [(0, -80, 0, 6), (0.5, -95, 0, 6), (1, -80, 0, 6)],
        'ForeL': [(0, -10, 0, 0)], 'ForeR': [(0, -10, 0, 0)],
        'Head': [(t, -x * 0.8, 0, 0) for t, x, _, _ in down(24)],
    }
    pos = {'Model': [(0, 0, 0, 0), (0.45, 0, -0.28, -0.22), (0.55, 0, -0.28, -0.22),
                     (1, 0, 0, 0)]}
    return body_clip(name, length, True, rot, pos)


GUARD = {'ArmL': (-60, 0, -20), 'ArmR': (-60, 0, 20), 'ForeL': (-105, 0, 10),
         'ForeR': (-105, 0, -10)}


def punches(name='Punch', length=1.0, loop=True, events=None, lunge=0.0):
    g = GUARD
    def jab(b, f, t0, s):
        return ([(0,) + g[b], (t0, -88, 0, 6 * s), (t0 + 0.18, -88, 0, 6 * s),
                 (t0 + 0.32,) + g[b], (1,) + g[b]],
                [(0,) + g[f], (t0, -8, 0, 0), (t0 + 0.18, -8, 0, 0), (t0 + 0.32,) + g[f],
                 (1,) + g[f]])
    aR, fR = jab('ArmR', 'ForeR', 0.12, 1)
    aL, fL = jab('ArmL', 'ForeL', 0.55, -1)
    rot = {'ArmR': aR, 'ForeR': fR, 'ArmL': aL, 'ForeL': fL,
           'Body': [(0, 0, 0, 0), (0.18, 0, -20, 0), (0.42, 0, 0, 0), (0.62, 0, 20, 0),
                    (0.86, 0, 0, 0), (1, 0, 0, 0)],
           'LegL': [(0, -18, 0, -4)], 'LegR': [(0, 14, 0, 4)],
           'KneeL': [(0, 14, 0, 0)], 'KneeR': [(0, 10, 0, 0)],
           'Head': [(0, 6, 0, 0)]}
    pos = {'Model': [(0, 0, 0, 0), (0.2, 0, -0.04, lunge), (0.45, 0, 0, 0),
                     (0.65, 0, -0.04, lunge), (0.9, 0, 0, 0), (1, 0, 0, 0)]}
    return body_clip(name, length, loop, rot, pos, events)


def ready(name, length, loop, events=None):
    g = GUARD
    bounce = [(0, 0, 0, 0), (0.25, 0, 0.08, 0), (0.5, 0, 0, 0), (0.75, 0, 0.08, 0), (1, 0, 0, 0)]
    rot = {k: [(0,) + v] for k, v in g.items()}
    rot.update({'LegL': [(0, -16, 0, -4)], 'LegR': [(0, 12, 0, 4)],
                'KneeL': [(0, 14, 0, 0), (0.25, 4, 0, 0), (0.5, 14, 0, 0), (0.75, 4, 0, 0),
                          (1, 14, 0, 0)],
                'KneeR': [(0, 12, 0, 0), (0.25, 4, 0, 0), (0.5, 12, 0, 0), (0.75, 4, 0, 0),
                          (1, 12, 0, 0)],
                'Head': [(0, 6, 0, 0)], 'Body': [(0, 0, -10, 0)],
                'Tail': [(0, 0, 0, 16), (0.5, 0, 0, -16), (1, 0, 0, 16)]})
    return body_clip(name, length, loop, rot, {'Model': bounce}, events)


def kick(name='Attack2', length=1.3, events=None):
    rot = {
        'LegR': [(0, 12, 0, 4), (0.25, 30, 0, 4), (0.42, -95, 0, 0), (0.62, -95, 0, 0),
                 (0.8, 12, 0, 4), (1, 12, 0, 4)],
        'KneeR': [(0, 12, 0, 0), (0.25, 80, 0, 0), (0.42, 0, 0, 0), (0.62, 0, 0, 0),
                  (0.8, 12, 0, 0), (1, 12, 0, 0)],
        'LegL': [(0, -16, 0, -4), (0.42, 10, 0, -4), (0.8, -16, 0, -4), (1, -16, 0, -4)],
        'KneeL': [(0, 14, 0, 0), (0.42, 18, 0, 0), (1, 14, 0, 0)],
        'Body': [(0, 0, -10, 0), (0.42, -14, 20, 0), (0.62, -14, 20, 0), (0.8, 0, -10, 0),
                 (1, 0, -10, 0)],
        'ArmL': [(0,) + GUARD['ArmL'], (0.42, -20, 0, -70), (0.7, -20, 0, -70),
                 (0.85,) + GUARD['ArmL'], (1,) + GUARD['ArmL']],
        'ArmR': [(0,) + GUARD['ArmR'], (0.42, 30, 0, 50), (0.7, 30, 0, 50),
                 (0.85,) + GUARD['ArmR'], (1,) + GUARD['ArmR']],
        'ForeL': [(0,) + GUARD['ForeL'], (0.42, -20, 0, 0), (0.7, -20, 0, 0),
                  (0.85,) + GUARD['ForeL'], (1,) + GUARD['ForeL']],
        'ForeR': [(0,) + GUARD['ForeR'], (0.42, -20, 0, 0), (0.7, -20, 0, 0),
                  (0.85,) + GUARD['ForeR'], (1,) + GUARD['ForeR']],
        'Head': [(0, 6, 0, 0)],
        'Tail': loop_keys([(0, 0, 30), (0, 0, -30)] * 3),
    }
    pos = {'Model': [(0, 0, 0, 0), (0.25, 0, 0.25, 0.2), (0.42, 0, 0.35, 0.45),
                     (0.62, 0, 0.3, 0.45), (0.8, 0, 0, 0.1), (1, 0, 0, 0)]}
    return body_clip(name, length, False, rot, pos, events)


def flex(name='Flex', length=1.6):
    pulse = lambda s: [(0, 0, 0, 90 * s), (0.5, 0, 0, 96 * s), (1, 0, 0, 90 * s)]
    fpulse = lambda s: [(0, 0, 0, 95 * s), (0.5, 0, 0, 120 * s), (1, 0, 0, 95 * s)]
    rot = {'ArmL': pulse(-1), 'ArmR': pulse(1), 'ForeL': fpulse(-1), 'ForeR': fpulse(1),
           'Head': [(0, -8, 0, 0), (0.5, -12, 0, 4), (1, -8, 0, 0)],
           'Body': [(0, -4, 0, 0), (0.5, -8, 0, 0), (1, -4, 0, 0)],
           'LegL': [(0, 0, 0, -10)], 'LegR': [(0, 0, 0, 10)]}
    pos = {'Body': [(0, 0, 0, 0), (0.5, 0, 0.04, 0), (1, 0, 0, 0)]}
    return body_clip(name, length, True, rot, pos)


def curl(name='Dumbbell', length=1.2):
    rot = {'ArmR': [(0, -8, 0, 10)], 'ForeR': [(0, -8, 0, 0), (0.5, -140, 0, 0), (1, -8, 0, 0)],
           'ArmL': [(0, 0, 0, -40)], 'ForeL': [(0, 0, 0, -100)],
           'Head': [(0, 6, -20, 0), (0.5, 4, -26, 0), (1, 6, -20, 0)],
           'Body': [(0, 0, 0, 2), (0.5, -4, 0, 4), (1, 0, 0, 2)]}
    return body_clip(name, length, True, rot)


def overhead(name, length=1.6, top=170):
    # Shoulder plus elbow always add up to 180°, so the held bar stays level.
    rack = (70, 110)
    up = (top, 180 - top)
    arm = lambda s: [(0, 0, 0, rack[0] * s), (0.45, 0, 0, up[0] * s), (0.6, 0, 0, up[0] * s),
                     (1, 0, 0, rack[0] * s)]
    fore = lambda s: [(0, 0, 0, rack[1] * s), (0.45, 0, 0, up[1] * s), (0.6, 0, 0, up[1] * s),
                      (1, 0, 0, rack[1] * s)]
    rot = {'ArmL': arm(-1), 'ArmR': arm(1), 'ForeL': fore(-1), 'ForeR': fore(1),
           'Head': [(0, -10, 0, 0), (0.5, -22, 0, 0), (1, -10, 0, 0)],
           'LegL': [(0, 0, 0, -8)], 'LegR': [(0, 0, 0, 8)],
           'KneeL': [(0, 10, 0, 0), (0.45, 0, 0, 0), (1, 10, 0, 0)],
           'KneeR': [(0, 10, 0, 0), (0.45, 0, 0, 0), (1, 10, 0, 0)]}
    pos = {'Model': [(0, 0, -0.03, 0), (0.45, 0, 0.03, 0), (1, 0, -0.03, 0)]}
    return body_clip(name, length, True, rot, pos)


def swing(name='Kettlebell', length=1.4):
    arm = [(0, 25, 0, 0), (0.5, -95, 0, 0), (1, 25, 0, 0)]
    rot = {'ArmL': arm, 'ArmR': arm, 'ForeL': [(0, 0, 0, 0)], 'ForeR': [(0, 0, 0, 0)],
           'Body': [(0, 34, 0, 0), (0.5, -4, 0, 0), (1, 34, 0, 0)],
           'Head': [(0, -28, 0, 0), (0.5, 0, 0, 0), (1, -28, 0, 0)],
           'LegL': [(0, -24, 0, -12), (0.5, 0, 0, -12), (1, -24, 0, -12)],
           'LegR': [(0, -24, 0, 12), (0.5, 0, 0, 12), (1, -24, 0, 12)],
           'KneeL': [(0, 34, 0, 0), (0.5, 0, 0, 0), (1, 34, 0, 0)],
           'KneeR': [(0, 34, 0, 0), (0.5, 0, 0, 0), (1, 34, 0, 0)]}
    pos = {'Model': [(0, 0, -0.1, 0), (0.5, 0, 0, 0), (1, 0, -0.1, 0)]}
    return body_clip(name, length, True, rot, pos)


def crowned(name='Crown', length=2.0):
    rot = {'ArmL': [(0, 0, 0, -140), (0.5, 0, 0, -150), (1, 0, 0, -140)],
           'ArmR': [(0, 0, 0, 140), (0.5, 0, 0, 150), (1, 0, 0, 140)],
           'ForeL': [(0, 0, 0, -10)], 'ForeR': [(0, 0, 0, 10)],
           'Head': [(0, -10, 0, 5), (0.5, -10, 0, -5), (1, -10, 0, 5)],
           'Body': [(0, 0, 0, 3), (0.5, 0, 0, -3), (1, 0, 0, 3)],
           'Tail': loop_keys([(0, 0, 25), (0, 0, -25)] * 2)}
    pos = {'Model': [(0, 0, 0, 0), (0.25, 0, 0.1, 0), (0.5, 0, 0, 0), (0.75, 0, 0.1, 0),
                     (1, 0, 0, 0)]}
    return body_clip(name, length, True, rot, pos)


# ------------------------------------------------------------- controllers

def params(extra=None):
    ps = [{'name': n, 'type': 'trigger'} for n in ACTIONS + ATTACKS]
    return ps + (extra or [])


def state(clip):
    return {'name': clip['name'], 'clip': clip['name']}


def on_trigger(frm, to, trig):
    return {'from': frm, 'to': to, 'conditions': [{'param': trig}]}


def cow_home():
    idle = breathe('Idle', 2.0, False, [(1.0, 'StartWalk')])
    acts = [look_around('Action1'), spin('Action2'), hops('Action3'), victory('Action4')]
    clips = [idle, walk()] + acts
    names = [c['name'] for c in clips]
    trans = []
    # A stop always lands in the action it asked for, even mid-action.
    for frm in names:
        for a in ACTIONS:
            trans.append(on_trigger(frm, a, a))
    for frm in ['Idle'] + ACTIONS:
        trans.append({'from': frm, 'to': 'Walk', 'exitTime': 1})
    return {'parameters': params([{'name': 'IsMove', 'type': 'bool'}]), 'clips': clips,
            'layers': [{'name': 'Base', 'default': 'Idle', 'states': [state(c) for c in clips],
                        'transitions': trans}]}


def cow_exercise():
    rope = 'Model/Body/RopeSpin/JumpRope'
    clips = [skip_rope('Idle', extra=[active(rope, True)]),
             pushup(), squat(), punches()]
    for c in clips[1:]:
        c['curves'].append(active(rope, False))
    return {'parameters': params(), 'clips': clips,
            'layers': [{'name': 'Base', 'default': 'Idle', 'states': [state(c) for c in clips]}]}


def cow_rank():
    clips = [breathe('idle', 2.0, True, wave=True), flex(), curl(), overhead('Barbell'),
             swing(), overhead('Tire', 1.8, 165), skip_rope('Rope'),
             overhead('Trophy', 1.4, 175), crowned()]
    return {'parameters': params(), 'clips': clips,
            'layers': [{'name': 'Base', 'default': 'idle', 'states': [state(c) for c in clips]}]}


def cow_battle():
    clips = [ready('Idle', 1.0, False, [(1.0, 'AttackOver')]),
             punches('Attack1', 1.1, False, [(1.0, 'AttackOver')], lunge=0.25),
             kick('Attack2', 1.3, [(1.0, 'AttackOver')])]
    names = [c['name'] for c in clips]
    trans = [on_trigger(frm, a, a) for frm in names for a in ATTACKS]
    return {'parameters': params(), 'clips': clips,
            'layers': [{'name': 'Base', 'default': 'Idle', 'states': [state(c) for c in clips],
                        'transitions': trans}]}


def opponent():
    """The arena's opponents bob behind their guard."""
    clips = [ready('Guard', 0.9, True)]
    return {'parameters': [], 'clips': clips,
            'layers': [{'name': 'Base', 'default': 'Guard', 'states': [state(c) for c in clips]}]}


def dummy():
    clip = {'name': 'Wobble', 'length': 1.6, 'loop': True, 'curves': [
        {'path': 'Post', 'property': 'rotation',
         'keys': keys([(0, 0, 0, 5), (0.25, 3, 0, 0), (0.5, 0, 0, -5), (0.75, -3, 0, 0),
                       (1, 0, 0, 5)], 1.6)}]}
    return {'parameters': [], 'clips': [clip],
            'layers': [{'name': 'Base', 'default': 'Wobble', 'states': [state(clip)]}]}


def sleep():
    clip = {'name': 'Sleep', 'length': 3.0, 'loop': True, 'curves': [
        {'path': 'Body', 'property': 'scale',
         'keys': keys([(0, 1, 1, 1), (0.5, 1.04, 1.07, 1.04), (1, 1, 1, 1)], 3.0)},
        {'path': 'Head', 'property': 'rotation',
         'keys': keys([(0, 0, 0, 0), (0.5, 4, 0, 3), (1, 0, 0, 0)], 3.0)}]}
    return {'parameters': [], 'clips': [clip],
            'layers': [{'name': 'Base', 'default': 'Sleep', 'states': [state(clip)]}]}


def eyes():
    def c(name, length, scale_keys=None, pos_keys=None, loop=False):
        curves = [{'path': 'eye', 'property': 'scale',
                   'keys': keys(scale_keys or [(0, 1, 1, 1)], length)},
                  {'path': 'eye', 'property': 'position',
                   'keys': keys(pos_keys or [(0, 0, 0, 0)], length)}]
        return {'name': name, 'length': length, 'loop': loop, 'curves': curves}
    shut = 0.08
    clips = [
        c('Open', 1.0, loop=True),
        c('Blink', 0.24, [(0, 1, 1, 1), (0.4, 1, shut, 1), (0.6, 1, shut, 1), (1, 1, 1, 1)]),
        c('DoubleBlink', 0.5, [(0, 1, 1, 1), (0.18, 1, shut, 1), (0.3, 1, 1, 1),
                               (0.62, 1, shut, 1), (0.74, 1, 1, 1), (1, 1, 1, 1)]),
        c('LookLeft', 1.0, None, [(0, 0, 0, 0), (0.15, -0.06, 0.01, 0), (0.85, -0.06, 0.01, 0),
                                  (1, 0, 0, 0)]),
        c('LookRight', 1.0, None, [(0, 0, 0, 0), (0.15, 0.06, 0.01, 0), (0.85, 0.06, 0.01, 0),
                                   (1, 0, 0, 0)]),
        c('Happy', 1.0, [(0, 1, 1, 1), (0.15, 1.1, 0.35, 1), (0.85, 1.1, 0.35, 1), (1, 1, 1, 1)]),
    ]
    def when(to, lo, hi):
        conds = [{'param': 'idleNum', 'mode': 'greater', 'value': lo - 1},
                 {'param': 'idleNum', 'mode': 'less', 'value': hi + 1}]
        return {'from': 'Open', 'to': to, 'conditions': conds}
    trans = [when('Blink', 2, 6), when('DoubleBlink', 7, 9), when('LookLeft', 10, 10),
             when('LookRight', 11, 11), when('Happy', 12, 12)]
    for s in ['Blink', 'DoubleBlink', 'LookLeft', 'LookRight', 'Happy']:
        trans.append({'from': s, 'to': 'Open',
                      'conditions': [{'param': 'idleNum', 'mode': 'equals', 'value': 0}]})
    return {'parameters': [{'name': 'idleNum', 'type': 'int', 'default': 0}], 'clips': clips,
            'layers': [{'name': 'Base', 'default': 'Open', 'states': [state(x) for x in clips],
                        'transitions': trans}]}


def crowd(rows):
    """Fans hopping out of step, two by two."""
    length = 0.9
    curves = []
    for k in range(rows * 12):
        phase = ((k * 7) % 12) / 12.0
        hop = [(0, 0, 0, 0), (0.3, 0, 0.35, 0), (0.55, 0, 0, 0), (1, 0, 0, 0)]
        curves.append({'path': 'Fan%d/Hop' % k, 'property': 'position',
                       'keys': keys(shift(hop, phase), length)})
    clip = {'name': 'Cheer', 'length': length, 'loop': True, 'curves': curves}
    return {'parameters': [], 'clips': [clip],
            'layers': [{'name': 'Base', 'default': 'Cheer', 'states': [state(clip)]}]}


CONTROLLERS = {
    'CowHome': cow_home, 'CowExercise': cow_exercise, 'CowRank': cow_rank,
    'CowBattle': cow_battle, 'CowEyes': eyes, 'Opponent': opponent, 'Dummy': dummy,
    'CowSleep': sleep, 'Crowd1': lambda: crowd(1), 'Crowd2': lambda: crowd(2),
    'Crowd3': lambda: crowd(3),
}
