"""The scene characters: the player's cow as each scene uses it."""
from .core import node, nested, group

COW = 'Prefab/Characters/Cow'


def cow(controller, name='Cow'):
    return nested(COW, name, comps=[{'type': 'Animator', 'controller': 'anim/' + controller},
                                    {'type': 'AniEventProxy'}])


def character(controller, tools, items, pos=(0, 0, 0), rot=(0, 0, 0), move=None,
              extra_children=None, tool_nodes=None, item_nodes=None, tools_group='Tools'):
    """A scene's "Character": the cow, its shown-one-at-a-time list and its decorations."""
    move = dict(move or {})
    tool_nodes = tool_nodes or [node(t, active=(i == 0)) for i, t in enumerate(tools)]
    item_nodes = item_nodes or []
    children = [cow(controller), group(tools_group, tool_nodes), group('Items', item_nodes)]
    children += extra_children or []
    comps = [
        {'type': 'GetObjectProxy', 'PlayerList': ['%s/%s' % (tools_group, t) for t in tools],
         'ItemList': ['Items/' + i['name'] for i in item_nodes]},
        dict({'type': 'CowMoveProxy'}, **move),
    ]
    return node('Character', pos=pos, rot=rot, comps=comps, children=children)
