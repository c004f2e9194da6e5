#!/usr/bin/env python3
"""Writes the world asset (Prefab/World/World_0), the character prefabs
(Prefab/Characters/*), their animation controllers (anim/*) and the HUD's
flying bonus (ui/Prefab/FlyBonus) under content/.

    tools/worldgen/worldgen.py           write them
    tools/worldgen/worldgen.py --check   exit 1 when the committed files differ

Standard library only; the output is deterministic.
"""
import json
import os
import sys

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from wg import anims, bonus, cow, critters, world  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
CONTENT = os.path.join(ROOT, 'content')


def outputs():
    out = {}
    for name, make in anims.CONTROLLERS.items():
        out['anim/%s.json' % name] = make()
    out['Prefab/Characters/Cow.json'] = cow.cow_prefab()
    for name, make in critters.PREFABS.items():
        out['Prefab/Characters/%s.json' % name] = make()
    out['Prefab/World/World_0.json'] = world.world()
    out['ui/Prefab/FlyBonus.json'] = bonus.fly_bonus()
    return out


def text(doc):
    """Indented JSON with arrays of numbers (vectors, keys) kept on one line."""
    def emit(v, depth):
        pad = ' ' * depth
        if isinstance(v, dict):
            if not v:
                return '{}'
            flat = json.dumps(v, ensure_ascii=False, separators=(', ', ': '))
            if len(flat) + depth <= 110 and all(
                    not isinstance(x, dict) and not (isinstance(x, list) and any(
                        isinstance(y, (dict, list)) for y in x)) for x in v.values()):
                return flat
            items = [pad + ' ' + json.dumps(k, ensure_ascii=False) + ': ' + emit(x, depth + 1)
                     for k, x in v.items()]
            return '{\n' + ',\n'.join(items) + '\n' + pad + '}'
        if isinstance(v, list):
            if all(not isinstance(x, (dict, list)) for x in v) or \
                    all(isinstance(x, list) and all(not isinstance(y, (dict, list)) for y in x)
                        for x in v) and len(v) <= 3:
                return json.dumps(v, ensure_ascii=False)
            if not v:
                return '[]'
            items = [pad + ' ' + emit(x, depth + 1) for x in v]
            return '[\n' + ',\n'.join(items) + '\n' + pad + ']'
        return json.dumps(v, ensure_ascii=False)
    return emit(doc, 0) + '\n'


def main(argv):
    check = '--check' in argv
    stale = []
    for rel, doc in sorted(outputs().items()):
        path = os.path.join(CONTENT, rel)
        body = text(doc)
        old = open(path, encoding='utf-8').read() if os.path.exists(path) else None
        if old == body:
            continue
        if check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(body)
        print('wrote content/' + rel)
    if stale:
        print('worldgen: out of date (run tools/worldgen/worldgen.py): ' + ', '.join(stale))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
