"""Small builders for object-tree JSON: nodes, meshes, references, world canvases."""

import json
import math
import os

# Where the files go: the content folder, or LK_CONTENT_OUT (the check writes a scratch copy).
CONTENT = os.environ.get("LK_CONTENT_OUT") or os.path.dirname(
    os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The game camera looks down at this pitch; world panels tilt by it to face the player.
CAMERA_PITCH = 53.0
# World canvases: one canvas unit is a centimetre.
CANVAS_SCALE = 0.01


def num(v):
    r = round(float(v), 3)
    return int(r) if r == int(r) else r


def vec(v):
    return [num(x) for x in v]


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    if pos is not None and any(abs(x) > 1e-9 for x in pos):
        n["position"] = vec(pos)
    if rot is not None and any(abs(x) > 1e-9 for x in rot):
        n["rotation"] = vec(rot)
    if scale is not None:
        s = scale if isinstance(scale, (list, tuple)) else (scale, scale, scale)
        if any(abs(x - 1.0) > 1e-9 for x in s):
            n["scale"] = vec(s)
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def instance(template, name=None, pos=None, rot=None, scale=None, overrides=None, comps=None,
             children=None, active=True):
    n = {"template": template}
    if name is not None:
        n["name"] = name
    if not active:
        n["active"] = False
    if pos is not None:
        n["position"] = vec(pos)
    if rot is not None and any(abs(x) > 1e-9 for x in rot):
        n["rotation"] = vec(rot)
    if scale is not None:
        s = scale if isinstance(scale, (list, tuple)) else (scale, scale, scale)
        n["scale"] = vec(s)
    if overrides:
        n["overrides"] = overrides
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def comp(type_name, **fields):
    c = {"type": type_name}
    for k, v in fields.items():
        c[k] = v
    return c


def ref(path):
    return {"path": path}


def asset(name):
    return {"asset": name}


def mesh(name, shape, material, pos=(0, 0, 0), scale=(1, 1, 1), rot=None, active=True,
         children=None):
    return node(name, pos, rot, scale, [comp("MeshRenderer", mesh=shape, material=material)],
                children, active)


def shadow(radius, opacity=0.3):
    return comp("ShadowCaster", radius=num(radius), opacity=num(opacity))


def sphere_collider(radius, trigger=False, center=None, enabled=True, contacts=True):
    c = comp("SphereCollider", isTrigger=trigger, radius=num(radius))
    if center is not None:
        c["center"] = vec(center)
    if not contacts:
        c["makesContacts"] = False
    if not enabled:
        c["enabled"] = False
    return c


def box_collider(size, trigger=False, center=None, enabled=True):
    c = comp("BoxCollider", isTrigger=trigger, size=vec(size))
    if center is not None:
        c["center"] = vec(center)
    if not enabled:
        c["enabled"] = False
    return c


def capsule_collider(radius, height, center=None, trigger=False):
    c = comp("CapsuleCollider", isTrigger=trigger, radius=num(radius), height=num(height))
    if center is not None:
        c["center"] = vec(center)
    return c


def rect(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=vec(anchor), anchorMax=vec(anchor), pivot=vec(pivot),
                anchoredPosition=vec(pos), sizeDelta=vec(size))


def image(sprite="", color=(1, 1, 1, 1), filled=False, method="Radial360", amount=1.0):
    c = comp("Image", color=vec(color), raycastTarget=False, sprite=sprite)
    if filled:
        c["imageType"] = "Filled"
        c["fillMethod"] = method
        c["fillAmount"] = num(amount)
    return c


def text(value, size=48, color=(1, 1, 1, 1), align="MiddleCenter"):
    return comp("Text", color=vec(color), text=value, fontSize=num(size), alignment=align)


def world_canvas(name, size, pos, rot, children, extra=None, active=True, order=0):
    comps = [comp("Canvas", renderMode="WorldSpace", referenceResolution=vec(size),
                  sortingOrder=order), rect(size)]
    if extra:
        comps.extend(extra)
    return node(name, pos, rot, CANVAS_SCALE, comps, children, active)


def facing_camera():
    return (CAMERA_PITCH, 0, 0)


def catmull_rom(points):
    """Anchors of a smooth path through the points (handles a third of each leg)."""
    anchors = []
    n = len(points)
    for i, p in enumerate(points):
        prev_p = points[max(i - 1, 0)]
        next_p = points[min(i + 1, n - 1)]
        tangent = [(next_p[k] - prev_p[k]) for k in range(3)]
        length = math.sqrt(sum(t * t for t in tangent)) or 1.0
        leg_in = math.dist(p, prev_p) / 3.0
        leg_out = math.dist(p, next_p) / 3.0
        unit = [t / length for t in tangent]
        anchors.append({"position": vec(p),
                        "handleIn": vec([-u * leg_in for u in unit]),
                        "handleOut": vec([u * leg_out for u in unit])})
    return anchors


WRITTEN = []


def write(relative, tree):
    WRITTEN.append(relative)
    path = os.path.join(CONTENT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")
