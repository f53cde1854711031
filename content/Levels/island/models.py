"""Low-poly models built from primitives: characters, tools, trees, rocks and buildings."""

from common import comp, mesh, node, num

TOOL_TIER_MATERIALS = ["Stone", "Metal", "LighthouseRed", "Coin", "Toxic"]


def humanoid(skin, cloth, legs, hand_children=(), head_children=(), body_children=(),
             height=1.0, bulk=1.0, head=1.0, eyes="Broken"):
    """Children of a model root, named after the animation convention (Body, Body/Head,
    Body/ArmL, Body/ArmR, Body/ArmR/Hand, LegL, LegR)."""
    h, b = height, bulk
    arm_x = 0.29 * b + 0.09
    head_node = node("Head", (0, 0.66 * h, 0), children=[
        mesh("Skull", "Sphere", skin, (0, 0.22 * head, 0), (0.46 * head,) * 3),
        mesh("EyeL", "Sphere", eyes, (-0.1 * head, 0.26 * head, 0.2 * head), (0.08,) * 3),
        mesh("EyeR", "Sphere", eyes, (0.1 * head, 0.26 * head, 0.2 * head), (0.08,) * 3),
    ] + list(head_children))
    hand = node("Hand", (0, -0.5 * h, 0.02), children=[
        mesh("Fist", "Sphere", skin, (0, 0, 0), (0.14,) * 3)] + list(hand_children))
    arm_l = node("ArmL", (-arm_x, 0.58 * h, 0), children=[
        mesh("Sleeve", "Box", cloth, (0, -0.25 * h, 0), (0.15, 0.5 * h, 0.15)),
        mesh("Fist", "Sphere", skin, (0, -0.5 * h, 0.02), (0.14,) * 3)])
    arm_r = node("ArmR", (arm_x, 0.58 * h, 0), children=[
        mesh("Sleeve", "Box", cloth, (0, -0.25 * h, 0), (0.15, 0.5 * h, 0.15)), hand])
    body = node("Body", (0, 0.8 * h, 0), children=[
        mesh("Torso", "Box", cloth, (0, 0.32 * h, 0), (0.58 * b, 0.64 * h, 0.36 * b)),
        head_node, arm_l, arm_r] + list(body_children))
    leg_l = node("LegL", (-0.14 * b, 0.8 * h, 0), children=[
        mesh("Leg", "Box", legs, (0, -0.4 * h, 0), (0.2 * b, 0.8 * h, 0.22))])
    leg_r = node("LegR", (0.14 * b, 0.8 * h, 0), children=[
        mesh("Leg", "Box", legs, (0, -0.4 * h, 0), (0.2 * b, 0.8 * h, 0.22))])
    return [body, leg_l, leg_r]


# Tools lie along the hand's forward axis (+Z).

def handle(material="Wood", length=0.7):
    return mesh("Handle", "Cylinder", material, (0, 0, length * 0.45), (0.06, length, 0.06),
                rot=(90, 0, 0))


def axe_model(tier):
    head_mat = TOOL_TIER_MATERIALS[tier - 1]
    return [handle(), mesh("Blade", "Box", head_mat, (0.1, 0, 0.62), (0.2 + 0.02 * tier, 0.06, 0.24)),
            mesh("Poll", "Box", head_mat, (-0.04, 0, 0.62), (0.08, 0.08, 0.1))]


def pick_model(tier):
    head_mat = TOOL_TIER_MATERIALS[tier - 1]
    return [handle(), mesh("Head", "Box", head_mat, (0, 0, 0.64), (0.56 + 0.03 * tier, 0.06, 0.08)),
            mesh("TipL", "Cone", head_mat, (-0.32, 0, 0.64), (0.09, 0.14, 0.09), rot=(0, 0, 90)),
            mesh("TipR", "Cone", head_mat, (0.32, 0, 0.64), (0.09, 0.14, 0.09), rot=(0, 0, -90))]


def sword_model(tier):
    blade = TOOL_TIER_MATERIALS[tier - 1] if tier > 1 else "Metal"
    length = 0.7 + 0.05 * tier
    return [mesh("Grip", "Cylinder", "Wood", (0, 0, 0.02), (0.05, 0.2, 0.05), rot=(90, 0, 0)),
            mesh("Guard", "Box", "Coin" if tier >= 3 else "Metal", (0, 0, 0.13), (0.3, 0.05, 0.06)),
            mesh("Blade", "Box", blade, (0, 0, 0.16 + length / 2), (0.08, 0.03, length))]


TOOL_MODELS = {"Sword": sword_model, "Axe": axe_model, "Pick": pick_model}


def tool_pack(kind, name, active=False):
    """A hand tool whose five tiers are ToolHolders; the first tier is shown."""
    holders = []
    for tier in range(1, 6):
        holders.append(node(f"{kind}{tier}", comps=[comp("ToolHolder", ItemType=f"{kind}{tier}")],
                            children=TOOL_MODELS[kind](tier), active=(tier == 1)))
    return holders


# Resource spots. Pieces are what a strike takes away, one per unit; the biome repaints them.

def tree_pieces(count, leaves):
    pieces = []
    for i in range(count):
        y = 1.3 + 0.42 * i
        width = 1.7 - 0.26 * i
        pieces.append(mesh(f"Piece {i}", "Cone" if i == count - 1 else "Sphere", leaves,
                           (0, y, 0), (width, 0.7 if i < count - 1 else 0.9, width)))
    return pieces


def rock_pieces(count, material):
    spots = [(0, 0.35, 0, 1.2, 0.75, 1.1), (0.45, 0.25, 0.3, 0.8, 0.55, 0.7),
             (-0.5, 0.22, 0.25, 0.7, 0.45, 0.65), (0.1, 0.75, -0.05, 0.75, 0.5, 0.7),
             (-0.2, 0.2, -0.5, 0.6, 0.4, 0.55)]
    pieces = []
    for i in range(count):
        x, y, z, sx, sy, sz = spots[i % len(spots)]
        pieces.append(mesh(f"Piece {i}", "Sphere", material, (x, y, z), (sx, sy, sz),
                           rot=(0, 25 * i, 8 * (i % 2))))
    return pieces


# Buildings.

def construction_site(width=3.0, depth=3.0):
    return [mesh("Foundation", "Box", "Dirt", (0, 0.06, 0), (width, 0.12, depth)),
            mesh("Post A", "Box", "Wood", (-width / 2 + 0.15, 0.7, -depth / 2 + 0.15), (0.16, 1.4, 0.16)),
            mesh("Post B", "Box", "Wood", (width / 2 - 0.15, 0.7, -depth / 2 + 0.15), (0.16, 1.4, 0.16)),
            mesh("Post C", "Box", "Wood", (-width / 2 + 0.15, 0.7, depth / 2 - 0.15), (0.16, 1.4, 0.16)),
            mesh("Post D", "Box", "Wood", (width / 2 - 0.15, 0.7, depth / 2 - 0.15), (0.16, 1.4, 0.16)),
            mesh("Planks", "Box", "Wood", (0.3, 0.25, 0.1), (1.2, 0.25, 0.5), rot=(0, 20, 0)),
            mesh("Stones", "Sphere", "Stone", (-0.5, 0.25, -0.3), (0.6, 0.4, 0.5))]


def rubble():
    return [mesh("Base", "Box", "Broken", (0, 0.3, 0), (2.4, 0.6, 2.4)),
            mesh("Chunk A", "Box", "Broken", (0.4, 0.9, 0.2), (1.0, 0.8, 0.9), rot=(12, 30, 18)),
            mesh("Chunk B", "Box", "LighthouseWhite", (-0.6, 0.7, -0.3), (0.8, 0.6, 0.7), rot=(-15, 10, 25)),
            mesh("Lamp", "Sphere", "Broken", (0.2, 0.6, -0.9), (0.6,) * 3)]


def lighthouse_tower(level):
    """The tower at a level: one more storey, lantern and ring per level."""
    parts = [mesh("Base", "Cylinder", "WallStone", (0, 0.35, 0), (2.6, 0.7, 2.6))]
    y = 0.7
    for i in range(level):
        height = 1.4
        width = 1.9 - 0.16 * i
        material = "LighthouseRed" if i % 2 else "LighthouseWhite"
        parts.append(mesh(f"Storey {i + 1}", "Cylinder", material, (0, y + height / 2, 0),
                          (width, height, width)))
        y += height
    parts.append(mesh("Gallery", "Cylinder", "Metal", (0, y + 0.08, 0), (2.0 - 0.12 * level, 0.16, 2.0 - 0.12 * level)))
    parts.append(mesh("Lantern", "Sphere", "LampGlow", (0, y + 0.6, 0), (0.9, 0.9, 0.9)))
    parts.append(mesh("Roof", "Cone", "LighthouseRed", (0, y + 1.35, 0), (1.2, 0.8, 1.2)))
    return parts


def shop_hut(level=1):
    return [mesh("Floor", "Box", "WallStone", (0, 0.1, 0), (3.2, 0.2, 2.8)),
            mesh("Walls", "Box", "Wall", (0, 1.0, 0.2), (2.8, 1.6, 2.2)),
            mesh("Roof", "Cone", "RoofBlue", (0, 2.35, 0.2), (3.8, 1.2, 3.4)),
            mesh("Counter", "Box", "Wood", (0, 0.55, -1.1), (2.4, 0.9, 0.5)),
            mesh("Anvil", "Box", "Metal", (0.9, 1.15, -1.1), (0.5, 0.3, 0.3)),
            mesh("Sign Post", "Box", "Wood", (-1.5, 1.3, -1.3), (0.12, 2.6, 0.12)),
            mesh("Sign", "Box", "Coin", (-1.5, 2.4, -1.3), (0.8, 0.5, 0.08))]


def helper_house(level=1):
    return [mesh("Floor", "Box", "Wood", (0, 0.08, 0), (3.0, 0.16, 2.6)),
            mesh("Walls", "Box", "Wall", (0, 0.9, 0.1), (2.6, 1.5, 2.2)),
            mesh("Roof", "Cone", "Roof", (0, 2.2, 0.1), (3.6, 1.2, 3.2)),
            mesh("Door", "Box", "Wood", (0, 0.65, -1.0), (0.7, 1.1, 0.06)),
            mesh("Chimney", "Box", "WallStone", (0.8, 2.5, 0.5), (0.35, 0.9, 0.35))]


def trolley_station():
    return [mesh("Platform", "Box", "Wood", (0, 0.15, 0), (2.6, 0.3, 2.2)),
            mesh("Post L", "Box", "Wood", (-1.1, 1.2, 0.8), (0.18, 2.4, 0.18)),
            mesh("Post R", "Box", "Wood", (1.1, 1.2, 0.8), (0.18, 2.4, 0.18)),
            mesh("Beam", "Box", "Metal", (0, 2.4, 0.8), (2.6, 0.18, 0.18)),
            mesh("Wheel", "Cylinder", "Metal", (0, 2.1, 0.8), (0.5, 0.1, 0.5), rot=(90, 0, 0))]


def trolley_cart():
    """Upright in its own frame; the trolley code turns its parent about Z by 90 degrees."""
    return [mesh("Tub", "Box", "Wood", (0, 0.45, 0), (1.1, 0.6, 1.4)),
            mesh("Rim", "Box", "Metal", (0, 0.78, 0), (1.2, 0.08, 1.5)),
            mesh("Wheel FL", "Cylinder", "Metal", (-0.55, 0.12, 0.45), (0.3, 0.08, 0.3), rot=(0, 0, 90)),
            mesh("Wheel FR", "Cylinder", "Metal", (0.55, 0.12, 0.45), (0.3, 0.08, 0.3), rot=(0, 0, 90)),
            mesh("Wheel BL", "Cylinder", "Metal", (-0.55, 0.12, -0.45), (0.3, 0.08, 0.3), rot=(0, 0, 90)),
            mesh("Wheel BR", "Cylinder", "Metal", (0.55, 0.12, -0.45), (0.3, 0.08, 0.3), rot=(0, 0, 90))]


def particles(burst, life, speed, size, start, end, spread=3.14, gravity=-6.0, rate=0.0,
              direction=(0, 1, 0), maximum=None):
    return {"burstCount": burst, "emissionRate": num(rate),
            "lifetimeMin": num(life[0]), "lifetimeMax": num(life[1]),
            "speedMin": num(speed[0]), "speedMax": num(speed[1]),
            "direction": [num(x) for x in direction], "spread": num(spread),
            "gravity": [0, num(gravity), 0], "startSize": num(size[0]), "endSize": num(size[1]),
            "startColor": [num(x) for x in start], "endColor": [num(x) for x in end],
            "maxParticles": maximum if maximum is not None else max(burst, 8) + int(rate * life[1]) + 4}
