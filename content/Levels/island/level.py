"""Level 1: one island of about 150 x 150 units.

Layout (x east, z north; the camera looks north): the start in the south-centre around the main
lighthouse (desert), the second lighthouse east (toxic), the third west (cave), the fourth
north-east across a bay (toxic) and the fifth far north (cave). A trolley line crosses the bay.
"""

import math

from common import (asset, box_collider, catmull_rom, comp, facing_camera, image, instance,
                    mesh, node, num, rect, ref, shadow, sphere_collider, text, world_canvas)
from models import (construction_site, helper_house, lighthouse_tower, particles, rubble,
                    shop_hut, trolley_cart, trolley_station)

LEVEL = "Level 1"
# The player starts south of the main lighthouse, which stands up-screen in its light.
START = (0, -52)

# ---------------------------------------------------------------------------------------------
# Ground

ISLAND = [
    (0, 70), (18, 68), (34, 64), (48, 56), (60, 46), (68, 34), (71, 22), (70, 13),
    # the bay, cut in from the east coast
    (54, 12), (38, 11), (24, 10), (12, 8), (6, 4), (6, -1), (12, -4), (26, -6), (44, -7),
    (60, -8), (71, -10),
    (72, -20), (70, -34), (62, -48), (50, -58), (34, -66), (16, -71), (0, -72), (-16, -71),
    (-32, -66), (-46, -58), (-58, -48), (-66, -34), (-71, -20), (-72, -6), (-71, 8), (-68, 22),
    (-62, 36), (-52, 48), (-40, 58), (-26, 65), (-12, 69)]


def point_in_polygon(x, z, polygon):
    inside = False
    n = len(polygon)
    for i in range(n):
        x1, z1 = polygon[i]
        x2, z2 = polygon[(i + 1) % n]
        if (z1 > z) != (z2 > z):
            xc = x1 + (z - z1) * (x2 - x1) / (z2 - z1)
            if x < xc:
                inside = not inside
    return inside


def distance_to_outline(x, z, polygon):
    best = 1e9
    n = len(polygon)
    for i in range(n):
        ax, az = polygon[i]
        bx, bz = polygon[(i + 1) % n]
        dx, dz = bx - ax, bz - az
        t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
        best = min(best, math.hypot(x - (ax + t * dx), z - (az + t * dz)))
    return best


def on_land(x, z, margin=2.0):
    return point_in_polygon(x, z, ISLAND) and distance_to_outline(x, z, ISLAND) >= margin


def blob(cx, cz, radius, points=10, wobble=0.18, phase=0.0):
    out = []
    for i in range(points):
        a = 2 * math.pi * i / points
        r = radius * (1 + wobble * math.sin(3 * a + phase) + 0.5 * wobble * math.cos(5 * a + phase))
        out.append((cx + r * math.sin(a), cz + r * math.cos(a)))
    return out


def clip_to_island(points):
    # Patches are drawn on the island only: pull outside points back towards the patch centre.
    cx = sum(p[0] for p in points) / len(points)
    cz = sum(p[1] for p in points) / len(points)
    out = []
    for (x, z) in points:
        t = 1.0
        while not on_land(cx + (x - cx) * t, cz + (z - cz) * t, 3.0) and t > 0.1:
            t -= 0.05
        out.append((cx + (x - cx) * t, cz + (z - cz) * t))
    return out


def ground(name, outline, material, y, thickness):
    return node(name, (0, y, 0), comps=[comp("GroundRenderer", outline=[[num(x), num(z)] for x, z in outline],
                                              thickness=num(thickness), material=material)])


def environment():
    beach = [(x * 1.035, z * 1.035) for (x, z) in ISLAND]
    cliffs = []
    # Cliff walls along the bay and rocky points around the coast, standing in the water.
    bay = ISLAND[8:19]
    for i in range(len(bay) - 1):
        (ax, az), (bx, bz) = bay[i], bay[i + 1]
        mx, mz = (ax + bx) / 2, (az + bz) / 2
        length = math.hypot(bx - ax, bz - az)
        yaw = math.degrees(math.atan2(bx - ax, bz - az))
        cliffs.append(mesh(f"Bay Cliff {i + 1}", "Box", "Rock", (mx, -0.2, mz),
                           (1.6, 1.6 + 0.5 * (i % 3), length + 0.6), rot=(0, yaw, 0)))
    for i, k in enumerate(range(19, len(ISLAND), 3)):
        x, z = ISLAND[k]
        d = math.hypot(x, z)
        ox, oz = x / d * 2.5, z / d * 2.5
        cliffs.append(mesh(f"Sea Rock {i + 1}", "Sphere", "CaveStone", (x + ox, 0.2, z + oz),
                           (3.2 + (i % 3), 2.4 + (i % 2), 2.8), rot=(0, 37 * i, 0)))
    patches = [
        ground("Desert", clip_to_island(blob(4, -46, 27, 12, 0.16, 0.4)), "Sand", 0.01, 0.05),
        ground("Toxic East", clip_to_island(blob(42, -25, 20, 11, 0.2, 1.1)), "ToxicGround", 0.01, 0.05),
        ground("Toxic North", clip_to_island(blob(44, 36, 20, 11, 0.2, 2.0)), "ToxicGround", 0.01, 0.05),
        ground("Cave West", clip_to_island(blob(-42, -2, 21, 11, 0.2, 0.7)), "CaveGround", 0.01, 0.05),
        ground("Cave North", clip_to_island(blob(-16, 52, 18, 11, 0.2, 2.6)), "CaveGround", 0.01, 0.05),
    ]
    # One mesh draws the sea, shallows, beach, island and patches, each pixel once.
    return node("Environment", comps=[comp("MergedGround")], children=[
        mesh("Sea", "Plane", "DeepWater", (0, -0.6, 0), (600, 1, 600)),
        mesh("Shallows", "Disc", "Water", (0, -0.35, 0), (190, 1, 190)),
        ground("Beach", beach, "Sand", -0.12, 0.6),
        ground("Island", ISLAND, "Grass", 0.0, 1.2),
        node("Biomes", children=patches),
        node("Cliffs", children=cliffs)])


# ---------------------------------------------------------------------------------------------
# Buildings. Order matters: it is the building ID the player record keeps. Lighthouses come
# first so that their IDs (and light slots) are 0 to 4.

BUILDINGS = "Buildings"

LIGHTHOUSES = [
    # name, position, authored level, radiusOrigin, radiusMupliply, prices per step
    ("Lighthouse Main", (0, -44), 1, 16, 6, [
        [10, 10, 0], [10, 6, 0], [25, 20, 50], [45, 35, 90], [70, 55, 140]]),
    ("Lighthouse Second", (40, -24), 0, 14, 6, [
        [25, 15, 40], [35, 25, 60], [50, 40, 90], [70, 55, 130], [90, 70, 180]]),
    ("Lighthouse Third", (-42, -2), 0, 14, 6, [
        [30, 25, 60], [40, 30, 80], [55, 45, 110], [75, 60, 150], [95, 75, 200]]),
    ("Lighthouse Fourth", (44, 36), 0, 14, 6, [
        [35, 30, 70], [45, 35, 90], [60, 50, 120], [80, 65, 160], [100, 80, 210]]),
    ("Lighthouse Fifth", (-16, 52), 0, 14, 6, [
        [45, 35, 90], [55, 45, 110], [70, 55, 140], [90, 70, 180], [110, 90, 230]]),
]
MAX_LEVEL = 5


def light_radius(origin, multiply, level):
    return (origin + multiply * level) * 0.5


SHOPS = [("Shop Main", (-8, -49), [[10, 8, 0]]),
         ("Shop Second", (32, -17), [[15, 15, 40]])]
HOUSES = [("House Main", (8, -49), "Lighthouse Main", 12, [[12, 8, 30]]),
          ("House Second", (46, -17), "Lighthouse Second", 16, [[20, 15, 50]])]
TROLLEY = ("Trolley Line", (27, -14), [[30, 30, 80]])

ICONS = {"Wood": "log", "Stone": "rock", "Money": "coin"}


def price_entries(price):
    entries = []
    for kind, amount in zip(("Wood", "Stone", "Money"), price):
        if amount > 0:
            entries.append({"ResourceType": kind, "ResourceIcon": ICONS[kind], "ResourceCount": amount,
                            "Current": 0, "RepairResourceNeaded": 0})
    return entries


def holder(prefix, prices, level, visuals):
    return {"BuildID": 0, "BuildingUpgradeLevelSave": {"Level": level, "Health": 0},
            "BuildingUpgrads": [{"BuildingVisual": ref(f"{prefix}/{visuals[k]}"),
                                 "ResourceTypeForBuildingUpgrade": price_entries(p)}
                                for k, p in enumerate(prices)]}


def fill_zone(prefix, name, pos, seconds, radius, color, trolley=None, active=True, rot=(90, 0, 0)):
    """A ground zone: trigger, fill image on a flat world canvas."""
    path = f"{prefix}/{name}"
    size = radius * 200
    zone_type = "TrolleyFillZoneComponent" if trolley else "FillZoneComponent"
    fields = {"fill": ref(f"{path}/Canvas/Fill"), "timeToFill": num(seconds)}
    if trolley:
        fields["Trolley"] = ref(trolley)
    return node(name, pos, rot, comps=[comp(zone_type, **fields), sphere_collider(radius, trigger=True)],
                children=[world_canvas("Canvas", (size, size), (0, 0, 0), (0, 0, 0), [
                    node("Ring", comps=[rect((size, size)), image("circle", (1, 1, 1, 0.35))]),
                    node("Fill", comps=[rect((size * 0.9, size * 0.9)),
                                        image("circle", color, filled=True, amount=0.0)]),
                ])], active=active)


def resource_rows(prefix, panel, kinds=("Wood", "Stone", "Money")):
    rows = []
    labels = {"Wood": "Wood Row", "Stone": "Stone Row", "Money": "Coin Row"}
    for i, kind in enumerate(kinds):
        row_path = f"{prefix}/{panel}/{labels[kind]}"
        rows.append(node(labels[kind], comps=[
            rect((240, 70), (0, 80 - 80 * i)),
            comp("ResourcePriceUIPrefab", Icon=ref(f"{row_path}/Icon"), Price=ref(f"{row_path}/Price"),
                 ResourceType=kind)], children=[
            node("Icon", comps=[rect((64, 64), (-70, 0)), image(ICONS[kind])]),
            node("Price", comps=[rect((130, 64), (40, 0)), text("0", 52, align="MiddleLeft")])],
            active=False))
    return rows


def price_panel(prefix, pos, name="Price Panel", tint=(0.12, 0.14, 0.2, 0.75)):
    """The floating panel: a row for wood, stone and coins, in that order, hidden until used."""
    rows = resource_rows(prefix, name)
    return world_canvas(name, (260, 250), pos, facing_camera(), [
        node("Back", comps=[rect((260, 250)), image("panel", tint)])] + rows,
        extra=[comp("BuildingUpgradeUICanvas",
                    ResourcePriceUIPrefabs=[ref(f"{prefix}/{name}/{r['name']}") for r in rows])])


def building_fields(prefix, holder_value, current, broken, zone, panel):
    fields = {"AllBuildingPartCompleted": False, "Activate": False, "InLight": False,
              "BuildingUpgradsHolder": holder_value, "CurrentBuildingVisual": ref(f"{prefix}/{current}"),
              "BuildingUpgradeUICanvas": ref(f"{prefix}/{panel}"), "BuildZone": ref(f"{prefix}/{zone}"),
              "Health": 0, "HealthMax": 0}
    if broken:
        fields["BrokenBuildingVisual"] = ref(f"{prefix}/{broken}")
    return fields


def lighthouse(name, pos, level, origin, multiply, prices, hide):
    prefix = f"{BUILDINGS}/{name}"
    visuals = [f"Visual L{k + 1}" for k in range(len(prices))]
    children = [node("Site", children=construction_site(3.2, 3.2), active=(level == 0))]
    for k in range(len(prices)):
        children.append(node(visuals[k], children=lighthouse_tower(k + 1), active=(level == k + 1)))
    children += [
        node("Broken", children=rubble(), active=False),
        node("Smoke", (0, 3.5, 0), comps=[comp("ParticleEmitter", settings=particles(
            0, (1.5, 2.5), (0.6, 1.2), (0.6, 1.6), (0.3, 0.3, 0.32, 0.7), (0.5, 0.5, 0.52, 0),
            spread=0.4, gravity=0.6, rate=10), playOnAwake=True)], active=False),
        # The zone's trigger: a sphere of radius 0.5 that the lighthouse scales by its radius.
        node("Light Zone", comps=[comp("CollisionListener"), sphere_collider(0.5, trigger=True)]),
        # The light column: a glow on the ground that grows with the level.
        node("Light Column", (0, 0.04, 0), children=[
            mesh("Glow", "Disc", "LightGlow", (0, 0, 0), (1, 1, 1))]),
        fill_zone(prefix, "Build Zone", (0, 0.06, -3.4), 1.0, 1.5, (1, 0.85, 0.3, 0.9)),
        price_panel(prefix, (0, 2.6, -3.4)),
    ]
    current = visuals[level - 1] if level > 0 else "Site"
    return node(name, (pos[0], 0, pos[1]), comps=[
        comp("Building", **building_fields(prefix, holder(prefix, prices, level, visuals), current,
                                           "Broken", "Build Zone", "Price Panel")),
        comp("Lighthouse", Building=ref(prefix), HideOtherBuildings=[ref(h) for h in hide],
             IsMain=(level > 0), SmokeEffect=ref(f"{prefix}/Smoke"), cylinder=ref(f"{prefix}/Light Column"),
             posChecker=ref(prefix), collider=ref(f"{prefix}/Light Zone"), radius=1,
             radiusMupliply=multiply, radiusOrigin=origin),
        comp("PosChecker", number=0),
        sphere_collider(1.4, center=(0, 1, 0)),
        comp("NavMeshObstacle", radius=1.4, height=4),
        shadow(1.8, 0.3)], children=children)


def shop(name, pos, prices):
    prefix = f"{BUILDINGS}/{name}"
    site = node("Site", children=construction_site(3.2, 2.8) + [
        fill_zone(f"{prefix}/Site", "Build Zone", (0, 0.06, -3.2), 1.0, 1.4, (1, 0.85, 0.3, 0.9))])
    built = node("Visual L1", children=shop_hut() + [
        # Standing here until the ring fills opens the upgrade screen.
        node("Upgrade Zone", (0, 0.06, -3.0), (90, 0, 0), comps=[
            comp("FillZoneComponent", fill=ref(f"{prefix}/Visual L1/Upgrade Zone/Canvas/Fill"), timeToFill=0.8),
            comp("CollisionListener"), sphere_collider(1.4, trigger=True)], children=[
            world_canvas("Canvas", (280, 280), (0, 0, 0), (0, 0, 0), [
                node("Ring", comps=[rect((280, 280)), image("circle", (0.4, 0.8, 1, 0.35))]),
                node("Fill", comps=[rect((252, 252)), image("circle", (0.4, 0.8, 1, 0.9), filled=True, amount=0.0)]),
                node("Icon", comps=[rect((120, 120)), image("gear", (1, 1, 1, 0.9))])])])], active=False)
    return node(name, (pos[0], 0, pos[1]), comps=[
        comp("Building", **building_fields(prefix, holder(prefix, prices, 0, ["Visual L1"]), "Site", None,
                                           "Site/Build Zone", "Price Panel")),
        comp("UpgradeShop", UpgradeTriggerListener=ref(f"{prefix}/Visual L1/Upgrade Zone"),
             FillZoneComponent=ref(f"{prefix}/Visual L1/Upgrade Zone"), Building=ref(prefix)),
        box_collider((3.0, 2.0, 2.6), center=(0, 1, 0.2)),
        comp("NavMeshObstacle", radius=1.5, height=3),
        shadow(2.0, 0.3)], children=[site, built, price_panel(prefix, (0, 2.6, -3.2))])


def house(name, pos, lighthouse_name, capacity, prices, helpers):
    prefix = f"{BUILDINGS}/{name}"
    site = node("Site", children=construction_site(3.0, 2.6) + [
        fill_zone(f"{prefix}/Site", "Build Zone", (0, 0.06, -3.0), 1.0, 1.4, (1, 0.85, 0.3, 0.9))])
    built = node("Visual L1", children=helper_house(), active=False)
    label = world_canvas("Helpers Label", (240, 100), (0, 3.6, 0), facing_camera(), [
        node("Back", comps=[rect((240, 100)), image("panel", (0.12, 0.14, 0.2, 0.8))]),
        node("Icon", comps=[rect((70, 70), (-60, 0)), image("pointing_hand", (1, 0.85, 0.3, 1))]),
        node("Count", comps=[rect((120, 80), (35, 0)), text(f"0/{helpers}", 50)])])
    stock_rows = resource_rows(prefix, "Stock Panel")
    stock = world_canvas("Stock Panel", (260, 250), (-1.9, 2.4, -1.2), facing_camera(), [
        node("Back", comps=[rect((260, 250)), image("panel", (0.1, 0.3, 0.15, 0.75))])] + stock_rows,
        extra=[comp("BuildingUpgradeUICanvas",
                    ResourcePriceUIPrefabs=[ref(f"{prefix}/Stock Panel/{r['name']}") for r in stock_rows])],
        active=False)
    return node(name, (pos[0], 0, pos[1]), comps=[
        comp("HelperBuilding", **building_fields(prefix, holder(prefix, prices, 0, ["Visual L1"]), "Site",
                                                 None, "Site/Build Zone", "Price Panel"),
             ResourceCapacity=capacity, HelpersWorkingThis=0, HasHelper=False,
             Collider=ref(f"{prefix}/Door Block"), PointForCollectResource=ref(f"{prefix}/Pile"),
             PointStayWithBuilding=ref(f"{prefix}/Stand"), Lighthouse=ref(f"{BUILDINGS}/{lighthouse_name}"),
             ResourceInBuildingUI=ref(f"{prefix}/Stock Panel"), HelpersCapacityUI=ref(f"{prefix}/Helpers Label"),
             ResourceOutListener=ref(f"{prefix}/Pile"), HelpersCapacityUIText=ref(f"{prefix}/Helpers Label/Count")),
        box_collider((2.8, 2.0, 2.4), center=(0, 1, 0.1)),
        comp("NavMeshObstacle", radius=1.4, height=3),
        shadow(1.8, 0.3)], children=[
        site, built,
        node("Door Block", (0, 0.8, -1.1), comps=[box_collider((1.0, 1.6, 0.4), trigger=True, enabled=False)]),
        node("Pile", (-1.9, 0.0, -1.2), comps=[comp("ResourceOutListener", HelperBuilding=ref(prefix)),
                                               sphere_collider(1.3, trigger=True)]),
        node("Stand", (1.9, 0, -1.7)),
        label, stock, price_panel(prefix, (0, 2.6, -3.0))])


def trolley_line(name, pos, prices):
    prefix = f"{BUILDINGS}/{name}"
    trolley = f"{prefix}/Trolley"
    # The track in the building's own space: from the south shore over the bay to the north.
    track_points = [(3, 0.35, 3), (9, 3.0, 13), (15, 3.2, 23), (21.5, 0.35, 33)]
    end = track_points[-1]
    site = node("Site", children=construction_site(2.6, 2.2) + [
        fill_zone(f"{prefix}/Site", "Build Zone", (0, 0.06, -2.8), 1.0, 1.4, (1, 0.85, 0.3, 0.9))])
    built = node("Visual L1", children=[
        node("Station South", children=trolley_station()),
        node("Station North", (end[0] + 1.5, 0, end[2] + 1.5), children=trolley_station())], active=False)
    # The trolley code turns these parts by (0, 0, 90), (90, -90, 0) and (0, 0, 90) against the
    # path's frame; our path frame is already upright, so each part sits in a frame that undoes it.
    cart = node("Cart Frame", rot=(0, 0, -90), children=[node("Cart", children=trolley_cart())])
    seat = node("Seat Frame", rot=(0, 0, -90), children=[node("Seat", (0, 0.55, 0))])
    zone_frame = node("Zone Frame", (-1.9, -0.3, 0), (0, 90, 0), children=[
        fill_zone(f"{trolley}/Zone Frame", "Boarding Zone", (0, 0, 0), 0.8, 1.3, (0.5, 1, 0.6, 0.9),
                  trolley=trolley, active=False)])
    sparks = [node(f"Sparks {side}", (x, 0.1, 0), comps=[comp("ParticleEmitter", settings=particles(
        0, (0.2, 0.4), (2, 4), (0.08, 0.0), (1, 0.85, 0.3, 1), (1, 0.4, 0.1, 0), spread=0.7,
        rate=40, direction=(0, 0.5, -1)), playOnAwake=True)], active=False)
        for side, x in (("Left", -0.6), ("Right", 0.6))]
    trolley_node = node("Trolley", comps=[
        comp("Trolley", Path=ref(f"{prefix}/Track"),
             TrolleyFillZoneComponent=ref(f"{trolley}/Zone Frame/Boarding Zone"),
             VisualMesh=ref(f"{trolley}/Cart Frame/Cart"), LandingPoint=ref(f"{trolley}/Seat Frame/Seat"),
             ExitPoint=ref(f"{trolley}/Exit"), SparksEffects=[ref(f"{trolley}/{s['name']}") for s in sparks],
             Distance=0)], children=[cart, seat, zone_frame, node("Exit", (1.9, -0.35, 0))] + sparks)
    return node(name, (pos[0], 0, pos[1]), comps=[
        comp("TrolleyBuilding", **building_fields(prefix, holder(prefix, prices, 0, ["Visual L1"]), "Site",
                                                  None, "Site/Build Zone", "Price Panel"),
             TrolleyFillZoneComponent=ref(f"{trolley}/Zone Frame/Boarding Zone"),
             trackPath=ref(f"{prefix}/Track"), trackWidth=1.2, sleeperSpacing=0.6),
        box_collider((2.6, 1.5, 2.2), center=(0, 0.75, 0)),
        shadow(1.6, 0.3)], children=[
        site, built,
        node("Track", comps=[comp("BezierPath", anchors=catmull_rom(track_points))]),
        trolley_node, price_panel(prefix, (0, 2.6, -2.8))])


def buildings():
    hide = {"Lighthouse Second": [f"{BUILDINGS}/Shop Second", f"{BUILDINGS}/House Second"]}
    out = [lighthouse(n, p, lvl, o, m, prices, hide.get(n, [])) for (n, p, lvl, o, m, prices) in LIGHTHOUSES]
    out += [shop(n, p, prices) for (n, p, prices) in SHOPS]
    helper_counts = {h[0]: sum(1 for x in HELPERS if x[1] == h[0]) for h in HOUSES}
    out += [house(n, p, lh, cap, prices, helper_counts[n]) for (n, p, lh, cap, prices) in HOUSES]
    out.append(trolley_line(*TROLLEY))
    return node(BUILDINGS, children=out)


# ---------------------------------------------------------------------------------------------
# Helpers wait in the open, lit, until the player walks up to them. Their order is their ID.

HELPERS = [("Helper Main 1", "House Main", (16, -40)),
           ("Helper Main 2", "House Main", (-17, -52)),
           ("Helper Second", "House Second", (57, -25))]


def helpers():
    return node("Helpers", children=[
        instance("Prefabs/Units/Helper", name, (x, 0, z), rot=(0, 180, 0), overrides={
            "": {"Helper": {"HelperBuilding": ref(f"{BUILDINGS}/{house_name}")}}})
        for (name, house_name, (x, z)) in HELPERS])


# ---------------------------------------------------------------------------------------------
# Resource spots: clusters inside each lighthouse's light, more in the dark between them.

BIOMES = {"Lighthouse Main": "Biome1", "Lighthouse Second": "Biome2", "Lighthouse Fourth": "Biome2",
          "Lighthouse Third": "Biome3", "Lighthouse Fifth": "Biome3"}

# (lighthouse, trees, rocks) inside the first light; then (centre, biome, trees, rocks) between.
CLUSTERS = [("Lighthouse Main", 7, 5), ("Lighthouse Second", 6, 5), ("Lighthouse Third", 6, 5),
            ("Lighthouse Fourth", 6, 5), ("Lighthouse Fifth", 6, 5)]
GROVES = [((-24, -34), "Biome1", 3, 1), ((16, 2 - 20), "Biome1", 2, 1), ((-30, 30), "Biome3", 2, 1),
          ((20, 44), "Biome2", 2, 2)]


def reserved_points():
    """Places spots keep clear of: buildings, their zones, helpers and the start."""
    pts = []
    for (n, (x, z), *_rest) in LIGHTHOUSES:
        pts += [(x, z, 3.2), (x, z - 3.4, 2.6), (x, z - 6.0, 1.8)]
    for (n, (x, z), _p) in SHOPS:
        pts += [(x, z, 3.0), (x, z - 3.1, 2.6)]
    for (n, (x, z), *_rest) in HOUSES:
        pts += [(x, z, 3.0), (x, z - 3.0, 2.4), (x - 1.9, z - 1.2, 2.0), (x + 1.9, z - 1.7, 1.6)]
    tx, tz = TROLLEY[1]
    pts += [(tx, tz, 3.0), (tx, tz - 2.8, 2.4), (tx + 3, tz + 3, 3.0)]
    for (_n, _h, (x, z)) in HELPERS:
        pts.append((x, z, 2.5))
    pts.append((START[0], START[1], 3.0))
    return pts


def place_ring(cx, cz, count, rmin, rmax, taken, phase, reserved, min_gap=2.7):
    """Spots scattered in a ring, drawn from a fixed sequence so the layout never changes."""
    out = []
    seed = int(phase * 1000) + 12345
    for _ in range(2000):
        if len(out) == count:
            break
        seed = (seed * 1103515245 + 12345) % 2147483648
        a = (seed / 2147483648.0) * 2 * math.pi
        seed = (seed * 1103515245 + 12345) % 2147483648
        r = math.sqrt(rmin * rmin + (rmax * rmax - rmin * rmin) * (seed / 2147483648.0))
        x, z = cx + r * math.sin(a), cz + r * math.cos(a)
        if not on_land(x, z, 3.0):
            continue
        if any(math.hypot(x - px, z - pz) < pr + 1.0 for (px, pz, pr) in reserved):
            continue
        if any(math.hypot(x - tx, z - tz) < min_gap for (tx, tz) in taken):
            continue
        taken.append((x, z))
        out.append((x, z))
    if len(out) < count:
        raise SystemExit(f"could not place {count} spots around ({cx}, {cz})")
    return out


def spot_instance(kind, name, x, z, biome, yaw):
    return instance(f"Prefabs/World/{kind}", name, (x, 0, z), rot=(0, yaw, 0),
                    overrides={"": {"ResourceSpot": {"Biome": biome}}})


def resources():
    taken = []
    reserved = reserved_points()
    trees, rocks = [], []
    lights = {n: (p, o, m) for (n, p, _l, o, m, _pr) in LIGHTHOUSES}
    for idx, (lh, n_trees, n_rocks) in enumerate(CLUSTERS):
        (cx, cz), origin, multiply = lights[lh]
        rmax = light_radius(origin, multiply, 1) - 1.5
        biome = BIOMES[lh]
        for (x, z) in place_ring(cx, cz, n_trees, 4.5, rmax, taken, 0.3 + idx, reserved):
            trees.append((x, z, biome))
        for (x, z) in place_ring(cx, cz, n_rocks, 4.5, rmax, taken, 2.0 + idx, reserved):
            rocks.append((x, z, biome))
    for idx, ((cx, cz), biome, n_trees, n_rocks) in enumerate(GROVES):
        for (x, z) in place_ring(cx, cz, n_trees, 0.5, 5, taken, 1.0 + idx, reserved):
            trees.append((x, z, biome))
        for (x, z) in place_ring(cx, cz, n_rocks, 2.5, 6, taken, 4.0 + idx, reserved):
            rocks.append((x, z, biome))
    # The tutorial's first targets: the tree and the rock nearest the player's start.
    start = START
    wood_spot = min(range(len(trees)), key=lambda i: math.hypot(trees[i][0] - start[0], trees[i][1] - start[1]))
    stone_spot = min(range(len(rocks)), key=lambda i: math.hypot(rocks[i][0] - start[0], rocks[i][1] - start[1]))
    tree_nodes = [spot_instance("Tree", "WoodSpot" if i == wood_spot else f"Tree {i + 1}", x, z, b, (i * 47) % 360)
                  for i, (x, z, b) in enumerate(trees)]
    rock_nodes = [spot_instance("Rock", "StoneSpot" if i == stone_spot else f"Rock {i + 1}", x, z, b, (i * 61) % 360)
                  for i, (x, z, b) in enumerate(rocks)]
    return node("Resources", children=[node("Trees", children=tree_nodes),
                                       node("Rocks", children=rock_nodes)]), taken


# ---------------------------------------------------------------------------------------------
# Enemy spawners in the dark. Drop lists cover the fifteen tools, better ones further out.

def drops(*names):
    return [asset(f"Prefabs/Items/{n}") for n in names]


SPAWNERS = [
    # position, biome, health, damage, respawn seconds, drop list
    ((-14, -22), "Biome1", 30, 4, 12, drops("Sword1", "Axe1", "Pick1")),
    ((11, -23), "Biome1", 30, 4, 12, drops("Sword1", "Axe1", "Pick1", "Sword2")),
    ((-30, -42), "Biome1", 40, 5, 14, drops("Axe2", "Pick2", "Sword2")),
    ((24, -53), "Biome1", 40, 5, 14, drops("Sword2", "Axe2", "Pick2")),
    ((21, -12), "Biome2", 45, 5, 14, drops("Sword2", "Axe2", "Pick2", "Sword3")),
    ((62, -38), "Biome2", 55, 6, 16, drops("Axe3", "Pick3", "Sword3")),
    ((-23, 9), "Biome3", 55, 6, 16, drops("Sword3", "Axe3", "Pick3")),
    ((-60, -24), "Biome3", 70, 7, 18, drops("Sword4", "Axe4", "Pick4")),
    ((-40, 27), "Biome3", 70, 7, 18, drops("Axe4", "Pick4", "Sword4")),
    ((-3, 22), "Biome3", 70, 7, 18, drops("Sword4", "Axe4", "Pick4", "Sword5")),
    ((10, 42), "Biome3", 90, 8, 20, drops("Sword5", "Axe5", "Pick5")),
    ((57, 41), "Biome2", 90, 8, 20, drops("Axe5", "Pick5", "Sword5")),
    ((27, 52), "Biome2", 90, 8, 20, drops("Sword5", "Axe5", "Pick5")),
]


def spawners():
    return node("Spawners", children=[
        instance("Prefabs/World/Spawner", f"Spawner {i + 1}", (x, 0, z), overrides={"": {"EnemySpawner": {
            "SpawnTime": t, "EnemyMaxHealth": hp, "EnemyDamage": dmg, "Biome": biome,
            "DropItemsOnSpawn": drop}}})
        for i, ((x, z), biome, hp, dmg, t, drop) in enumerate(SPAWNERS)])


# "Hot Trigger" objects cover the light near a spawner: patrol points drawn within 1.25 of one are
# drawn again (the probe meets a trigger's sphere 2.6 from its centre). A spawner stands while
# no light reaches its collider (radius 0.8), so at every level a lighthouse can reach with the
# spawner still standing, the lit part of its patrol square (4 units each way) must be covered.
# The lights of lower levels lie inside the largest such light, so covering that one covers
# them all: a grid of 2 units inside it (no point more than 1.42 from a node) and a ring just
# outside its edge for the points the grid leaves near the edge.

SPAWNER_REACH = 0.8
PATROL_HALF = 4.0
HOT_GRID = 2.0
HOT_RING = 0.3


def largest_standing_light(sx, sz, lx, lz, origin, multiply):
    d = math.hypot(sx - lx, sz - lz)
    radii = [light_radius(origin, multiply, lvl) for lvl in range(1, MAX_LEVEL + 1)]
    standing = [r for r in radii if d > r + SPAWNER_REACH]
    return max(standing) if standing else None


def near_square(x, z, sx, sz, margin):
    return abs(x - sx) <= PATROL_HALF + margin and abs(z - sz) <= PATROL_HALF + margin


def hot_points(sx, sz, lx, lz, radius):
    points = []
    steps = int(2 * (PATROL_HALF + HOT_GRID) / HOT_GRID) + 1
    for i in range(steps):
        for j in range(steps):
            x = sx - PATROL_HALF - HOT_GRID + i * HOT_GRID
            z = sz - PATROL_HALF - HOT_GRID + j * HOT_GRID
            if math.hypot(x - lx, z - lz) < radius:
                points.append((x, z))
    ring = radius + HOT_RING
    count = int(2 * math.pi * ring / HOT_GRID) + 1
    for k in range(count):
        a = 2 * math.pi * k / count
        x, z = lx + ring * math.sin(a), lz + ring * math.cos(a)
        if near_square(x, z, sx, sz, 2.0):
            points.append((x, z))
    return points


def hot_triggers():
    out = []
    for (sx, sz), *_rest in SPAWNERS:
        for (name, (lx, lz), _lvl, origin, multiply, _pr) in LIGHTHOUSES:
            radius = largest_standing_light(sx, sz, lx, lz, origin, multiply)
            if radius is None or math.hypot(sx - lx, sz - lz) - PATROL_HALF * math.sqrt(2) > radius:
                continue
            for (x, z) in hot_points(sx, sz, lx, lz, radius):
                if any(math.hypot(x - o["position"][0], z - o["position"][2]) < 0.8 for o in out):
                    continue
                out.append(instance("Prefabs/World/HotTrigger", "Hot Trigger", (x, 0, z)))
    return node("Hot Triggers", children=out)


# ---------------------------------------------------------------------------------------------

def level():
    res, _taken = resources()
    return node(LEVEL, comps=[comp("Level", Player=ref("Player"), ColorList=[
        [1, 0.6, 0.2, 1], [0.3, 0.8, 1, 1], [0.7, 1, 0.3, 1]])], children=[
        environment(),
        buildings(),
        helpers(),
        res,
        spawners(),
        hot_triggers(),
        instance("Prefabs/Units/Player", "Player", (START[0], 0, START[1])),
        tutorial(),
    ])


# ---------------------------------------------------------------------------------------------
# The tutorial's targets. Its helper is the one nearest the first house, which the step before
# builds; the wood and stone spots are the ones nearest the start (see resources()).

TUTORIAL = "Tutorial"
TUTORIAL_TARGETS = {
    "WoodSpot": "Resources/Trees/WoodSpot",
    "StoneSpot": "Resources/Rocks/StoneSpot",
    "LighthouseMain": f"{BUILDINGS}/Lighthouse Main",
    "LighthouseSecond": f"{BUILDINGS}/Lighthouse Second",
    "LighthouseThrew": f"{BUILDINGS}/Lighthouse Third",
    "HelperBuilding": f"{BUILDINGS}/House Main",
    "Helper": "Helpers/Helper Main 1",
    "UpgradeShopMain": f"{BUILDINGS}/Shop Main",
    "UpgradeShopSecond": f"{BUILDINGS}/Shop Second",
    "TrolleyBuilding": f"{BUILDINGS}/{TROLLEY[0]}",
}


def tutorial():
    fields = {"Arrow": ref(f"{TUTORIAL}/Marker")}
    fields.update({field: ref(path) for field, path in TUTORIAL_TARGETS.items()})
    fields["HorizontalTutorArrow"] = ref(f"{TUTORIAL}/Ground Arrow")
    return node(TUTORIAL, comps=[comp("Tutorial", **fields)], children=[
        instance("Prefabs/Tutorial/Marker", "Marker"),
        instance("Prefabs/Tutorial/GroundArrow", "Ground Arrow", (START[0], 0, START[1]), overrides={
            "": {"HorizontalTutorArrow": {"Player": ref("Player")}}})])
