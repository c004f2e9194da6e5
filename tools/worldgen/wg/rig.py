"""The biped rig every character shares, so one set of clips moves them all.

Bones (paths from the character's root, which carries the Animator):
  Model                      the whole figure: hops, leans, lies down
  Model/Body                 hips up: bob, twist, bend
  Model/Body/Head            nod, turn
  Model/Body/ArmL, ArmR      shoulders; /ForeArmL, /ForeArmR elbows; /HandL, /HandR
  Model/LegL, LegR           hips; /KneeL, /KneeR knees; /FootL, /FootR ankles
  Model/Body/Tail, Model/Body/RopeSpin (the skipping rope's axle, at hand height)
The figure faces +z; +x is its right hand. Feet stand on y = 0.
"""
from .core import group

HIP_Y = 0.78
ARM_X = 0.6
SHOULDER_Y = 0.68   # above the hips
HEAD_Y = 1.0        # above the hips
LEG_X = 0.3

BONES = {
    'Model': 'Model',
    'Body': 'Model/Body',
    'Head': 'Model/Body/Head',
    'ArmL': 'Model/Body/ArmL', 'ArmR': 'Model/Body/ArmR',
    'ForeL': 'Model/Body/ArmL/ForeArmL', 'ForeR': 'Model/Body/ArmR/ForeArmR',
    'HandL': 'Model/Body/ArmL/ForeArmL/HandL', 'HandR': 'Model/Body/ArmR/ForeArmR/HandR',
    'LegL': 'Model/LegL', 'LegR': 'Model/LegR',
    'KneeL': 'Model/LegL/KneeL', 'KneeR': 'Model/LegR/KneeR',
    'FootL': 'Model/LegL/KneeL/FootL', 'FootR': 'Model/LegR/KneeR/FootR',
    'Tail': 'Model/Body/Tail',
    'Rope': 'Model/Body/RopeSpin',
}

# Rest positions of the bones that clips move (clips key positions as offsets from these).
REST = {
    'Model': (0, 0, 0),
    'Body': (0, HIP_Y, 0),
    'Head': (0, HEAD_Y, 0.02),
    'ArmL': (-ARM_X, SHOULDER_Y, 0), 'ArmR': (ARM_X, SHOULDER_Y, 0),
    'ForeL': (0, -0.36, 0), 'ForeR': (0, -0.36, 0),
    'HandL': (0, -0.3, 0), 'HandR': (0, -0.3, 0),
    'LegL': (-LEG_X, HIP_Y, 0), 'LegR': (LEG_X, HIP_Y, 0),
    'KneeL': (0, -0.38, 0), 'KneeR': (0, -0.38, 0),
    'FootL': (0, -0.32, 0), 'FootR': (0, -0.32, 0),
    'Tail': (0, 0.25, -0.4),
    'Rope': (0, 0.05, 0.1),
}


def build(skin):
    """`skin` gives the meshes hung on each bone: skin[bone] -> list of nodes."""
    def s(b):
        return skin.get(b, [])

    def arm(side):
        L = side
        return group('Arm' + L, s('Arm' + L) + [
            group('ForeArm' + L, s('Fore' + L) + [
                group('Hand' + L, s('Hand' + L), pos=REST['Hand' + L]),
            ], pos=REST['Fore' + L]),
        ], pos=REST['Arm' + L])

    def leg(side):
        L = side
        return group('Leg' + L, s('Leg' + L) + [
            group('Knee' + L, s('Knee' + L) + [
                group('Foot' + L, s('Foot' + L), pos=REST['Foot' + L]),
            ], pos=REST['Knee' + L]),
        ], pos=REST['Leg' + L])

    body = group('Body', s('Body') + [
        group('Head', s('Head'), pos=REST['Head']),
        arm('L'), arm('R'),
        group('Tail', s('Tail'), pos=REST['Tail']),
        group('RopeSpin', s('Rope'), pos=REST['Rope']),
    ], pos=REST['Body'])
    return group('Model', s('Model') + [body, leg('L'), leg('R')])
