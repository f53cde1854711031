"""The templates under content/Prefabs/ that the island and the configuration name."""

from common import (asset, box_collider, capsule_collider, comp, facing_camera, image, mesh,
                    node, num, rect, ref, shadow, sphere_collider, text, world_canvas, write)
from models import (TOOL_MODELS, humanoid, particles, rock_pieces, tool_pack, tree_pieces)

# One-shot effects remove themselves; the component comes with the economy code.
EFFECT_LIFETIME = True


def lifetime(seconds):
    return [comp("EffectLifetime", lifetime=num(seconds))] if EFFECT_LIFETIME else []


# ---------------------------------------------------------------------------------------------
# Pieces: what spots throw out, enemies drop and the player carries.

def piece(name, kind, value, size, model, radius):
    return node(name, comps=[
        comp("PickUpItem", ResourceType=kind, Value=value, Collider=ref(""), MeshSize=size),
        sphere_collider(radius, center=(0, radius, 0)), shadow(radius * 1.2, 0.25)],
        children=model)


def wood_log():
    return [mesh("Log", "Cylinder", "Bark", (0, 0.13, 0), (0.24, 0.5, 0.24), rot=(0, 0, 90)),
            mesh("Ring", "Cylinder", "Wood", (0.25, 0.13, 0), (0.2, 0.02, 0.2), rot=(0, 0, 90))]


def stone_chunk():
    return [mesh("Chunk", "Sphere", "Stone", (0, 0.14, 0), (0.36, 0.28, 0.32), rot=(0, 30, 10))]


def coin_disc():
    return [mesh("Coin", "Cylinder", "Coin", (0, 0.2, 0), (0.34, 0.05, 0.34), rot=(90, 0, 0))]


def write_pieces():
    write("Prefabs/Pieces/Wood.json", piece("Wood", "Wood", 1, [0.5, 0.25, 0.25], wood_log(), 0.25))
    write("Prefabs/Pieces/Stone.json", piece("Stone", "Stone", 1, [0.36, 0.28, 0.34], stone_chunk(), 0.22))
    write("Prefabs/Pieces/Coin.json", piece("Coin", "Money", 5, [0.34, 0.34, 0.05], coin_disc(), 0.2))
    # The collider starts off so that the pack cannot be taken while it is still flying.
    write("Prefabs/Pieces/Backpack.json", node("Backpack", comps=[
        comp("Backpack", BackpackData={"Coin": 0, "Wood": 0, "Stone": 0}, Collider=ref("")),
        sphere_collider(0.45, center=(0, 0.4, 0), enabled=False), shadow(0.5)], children=[
        mesh("Sack", "Box", "Dirt", (0, 0.35, 0), (0.6, 0.65, 0.4)),
        mesh("Flap", "Box", "Wood", (0, 0.62, -0.05), (0.62, 0.2, 0.44)),
        mesh("Buckle", "Box", "Coin", (0, 0.5, -0.23), (0.12, 0.12, 0.04))]))
    # The flights into buildings come with the construction code (Prefabs/Construction/).


# ---------------------------------------------------------------------------------------------
# Effects.

def effect(name, settings, seconds):
    return node(name, comps=[comp("ParticleEmitter", settings=settings, playOnAwake=True)]
                + lifetime(seconds))


def write_effects():
    # Mining hits come with the gathering code (Prefabs/Gathering/), the upgrade effects with
    # the economy and construction code.
    # Burning enemies take a hit every frame: this one must stay tiny and short.
    write("Prefabs/Effects/UnitHit.json", effect("Unit Hit", particles(
        3, (0.15, 0.3), (1.5, 3), (0.12, 0.0), (1, 0.3, 0.2, 1), (1, 0.8, 0.3, 0), gravity=-3), 0.35))



# ---------------------------------------------------------------------------------------------
# Health bar over a unit (hidden at full health).

def health_bar(height, color):
    # Turned after the unit has moved and turned, so that it stays flat to the screen.
    return world_canvas("Health Bar", (140, 22), (0, height, 0), facing_camera(), [
        node("Back", comps=[rect((140, 22)), image("panel", (0.1, 0.1, 0.12, 0.8))]),
        node("Fill", comps=[rect((132, 14)), image("", color, filled=True, method="Horizontal")]),
    ], extra=[comp("LookAtCameraComponent", lateUpdate=True)], active=False)


HEALTH_FILL = "Health Bar/Fill"


# ---------------------------------------------------------------------------------------------
# Enemies: one template, several bodies; the spawner or the wave picks one at random.

def enemy_body(name, skin, height, bulk, head, extras_head=(), extras_body=()):
    hand_point = [node("AttackPoint", (0, 0, 0.35))]
    return node(name, comps=[
        comp("Animator", controller="Animation/Enemy"),
        comp("EnemyAttackAnimationListener", AttackPoint=ref(f"Bodies/{name}/Body/ArmR/Hand/AttackPoint"),
             Enemy=ref(""))],
        children=humanoid(skin, skin, "Broken", hand_children=hand_point, head_children=extras_head,
                          body_children=extras_body, height=height, bulk=bulk, head=head,
                          eyes="EnemyEyes"), active=False)


def horns(material):
    return [mesh("Horn L", "Cone", material, (-0.16, 0.48, 0), (0.1, 0.26, 0.1), rot=(0, 0, 20)),
            mesh("Horn R", "Cone", material, (0.16, 0.48, 0), (0.1, 0.26, 0.1), rot=(0, 0, -20))]


def spikes(material):
    return [mesh(f"Spike {i}", "Cone", material, (0, 0.25 + 0.2 * i, -0.22), (0.12, 0.22, 0.12),
                 rot=(-70, 0, 0)) for i in range(3)]


def enemy(name, bodies, speed, attack_distance, coins, sight, scale=1.0, armour=False):
    body_nodes = []
    for (body_name, height, bulk, head, kind) in bodies:
        head_extra = horns("Bark") if kind == "horns" else []
        body_extra = spikes("Broken") if kind == "spikes" else []
        if armour:
            head_extra = head_extra + [mesh("Helmet", "Sphere", "Metal", (0, 0.3 * head, 0),
                                            (0.52 * head, 0.3 * head, 0.52 * head))]
            body_extra = body_extra + [mesh("Plate", "Box", "Metal", (0, 0.36 * height, 0.12),
                                            (0.62 * bulk, 0.4 * height, 0.2))]
        body_nodes.append(enemy_body(body_name, "Enemy", height, bulk, head, head_extra, body_extra))
    visuals = [ref(f"Bodies/{b[0]}") for b in bodies]
    return node(name, scale=scale, comps=[
        comp("Enemy", UnitNavMesh=ref(""), Rigidbody=ref(""), FindPlayerTarget=ref("Sight"),
             EnemyAttackAnimationListener=ref(f"Bodies/{bodies[0][0]}"), Damageble=ref(""),
             SkinnedMeshRenderer=ref("Bodies"), MoneyRewardCount=coins,
             AttackDistance=num(attack_distance), TurnSpeed=8),
        comp("UnitNavMesh", Agent=ref(""), Animator=ref(f"Bodies/{bodies[0][0]}"), EnemyVisual=visuals),
        comp("NavMeshAgent", speed=num(speed), acceleration=20, radius=0.45, height=1.8,
             angularSpeed=540),
        comp("Damageble", Health=40, HealthMaximum=40, TeamType="EnemyTeam",
             HealthBar=ref("Health Bar"), HitEffect=asset("Prefabs/Effects/UnitHit"),
             HealthBarFill=ref(HEALTH_FILL)),
        comp("Rigidbody", isKinematic=True),
        capsule_collider(0.45, 1.8, center=(0, 0.9, 0)),
        shadow(0.6)], children=[
        node("Bodies", children=body_nodes),
        node("Sight", comps=[comp("FindPlayerTarget", Enemy=ref("")),
                             sphere_collider(sight, trigger=True, center=(0, 0.5, 0))]),
        health_bar(2.4, (0.9, 0.2, 0.2, 1))])


def write_enemies():
    write("Prefabs/Enemies/Enemy.json", enemy("Enemy", [
        ("Brute", 1.0, 1.25, 0.9, "horns"),
        ("Imp", 0.85, 0.85, 1.25, "plain"),
        ("Spiker", 1.05, 1.05, 1.0, "spikes")], speed=3.6, attack_distance=3.0, coins=3, sight=5.5))
    write("Prefabs/Enemies/WaveEnemy.json", enemy("Wave Enemy", [
        ("Knight", 1.1, 1.2, 1.0, "horns"),
        ("Warden", 1.0, 1.35, 0.95, "spikes")], speed=3.2, attack_distance=3.2, coins=3, sight=6.5,
        scale=1.15, armour=True))


# ---------------------------------------------------------------------------------------------
# Tools enemies drop: a model, its record and a drop weight (against 5 for "nothing").

DROP_CHANCE = [2.0, 1.4, 0.9, 0.55, 0.3]


def item_data(kind, tier):
    data = {"ItemType": f"{kind}{tier}", "AxeSpeed": 0, "PickSpeed": 0, "DamageEffect": 0,
            "DropChance": DROP_CHANCE[tier - 1], "ScaleInUI": 140, "Icon": kind.lower()}
    if kind == "Sword":
        data["DamageEffect"] = 3 * tier
    elif kind == "Axe":
        data["AxeSpeed"] = num(0.5 * tier)
    else:
        data["PickSpeed"] = num(0.5 * tier)
    return data


# A tool on the ground glints in the dark: each material its parts wear has a twin that adds a
# share of its colour as its own light.
GLINT = {"Wood": "ToolWood", "Stone": "ToolStone", "Metal": "ToolMetal",
         "LighthouseRed": "ToolRed", "Coin": "ToolGold", "Toxic": "ToolToxic"}


def glinting(parts):
    for part in parts:
        for c in part.get("components", []):
            if c["type"] == "MeshRenderer":
                c["material"] = GLINT.get(c["material"], c["material"])
    return parts


def middle_along_z(parts):
    """The middle of the parts along the tool's length (+Z), so it spins about its middle."""
    low, high = 1e9, -1e9
    for part in parts:
        z = part.get("position", [0, 0, 0])[2]
        scale = part.get("scale", [1, 1, 1])
        rot = part.get("rotation", [0, 0, 0])
        extent = scale[1] if abs(rot[0]) == 90 else scale[2]
        low, high = min(low, z - extent / 2), max(high, z + extent / 2)
    return (low + high) / 2


def write_items():
    for kind in ("Sword", "Axe", "Pick"):
        for tier in range(1, 6):
            parts = glinting(TOOL_MODELS[kind](tier))
            model = node("Model", (0, 0.5, -middle_along_z(parts)), (0, 0, 90), children=parts)
            # A halo round the tool: round from every side, however it turns.
            glow = mesh("Glow", "Sphere", "ToolHalo", (0, 0.5, 0), (0.9, 0.9, 0.9))
            write(f"Prefabs/Items/{kind}{tier}.json", node(f"{kind}{tier}", comps=[
                comp("DropItem", Icon=kind.lower(), ItemData=item_data(kind, tier), Available=False),
                sphere_collider(0.5, center=(0, 0.4, 0)), shadow(0.4),
                comp("RotateAround", turnSpeed=7, upPoint=[0, 45, 0])], children=[model, glow]))


# ---------------------------------------------------------------------------------------------
# The player and the helpers.

def player_tools():
    return [node("MinePoint", (0, -0.05, 0.62)),
            node("Axe", comps=[comp("ToolPack", ToolHolders=[
                ref(f"Model/Body/ArmR/Hand/Axe/Axe{t}") for t in range(1, 6)])],
                 children=tool_pack("Axe", "Axe"), active=False),
            node("Pick", comps=[comp("ToolPack", ToolHolders=[
                ref(f"Model/Body/ArmR/Hand/Pick/Pick{t}") for t in range(1, 6)])],
                 children=tool_pack("Pick", "Pick"), active=False),
            node("Sword", comps=[comp("ToolPack", ToolHolders=[
                ref(f"Model/Body/ArmR/Hand/Sword/Sword{t}") for t in range(1, 6)])],
                 children=tool_pack("Sword", "Sword"), active=False)]


def bag():
    # The inventory settles the bag at a uniform scale of 100 to 110: the model is in hundredths.
    return node("Bag", (0, 0.38, -0.3), scale=100, children=[
        mesh("Sack", "Box", "Dirt", (0, 0, -0.001), (0.0052, 0.006, 0.0034)),
        mesh("Flap", "Box", "Wood", (0, 0.0026, -0.0012), (0.0054, 0.0018, 0.0038)),
        mesh("Roll", "Cylinder", "Bark", (0, 0.0036, -0.0006), (0.0016, 0.005, 0.0016), rot=(0, 0, 90))])


def full_marker():
    return world_canvas("Full Marker", (220, 90), (0, 2.6, 0), facing_camera(), [
        node("Back", comps=[rect((220, 90)), image("panel", (0.85, 0.2, 0.15, 0.9))]),
        node("Icon", comps=[rect((60, 60), (-60, 0)), image("backpack", (1, 1, 1, 1))]),
        node("Label", comps=[rect((120, 70), (30, 0)), text("FULL", 44)])], active=False)


def write_player():
    model = node("Model", comps=[
        comp("Animator", controller="Animation/Player"),
        comp("AnimationListener", MinePoint=ref("Model/Body/ArmR/Hand/MinePoint"), Miner=ref(""))],
        children=humanoid("Skin", "Player", "RoofBlue", hand_children=player_tools(),
                          body_children=[bag()], eyes="Broken"))
    triggers = [
        node("Pickup Trigger", comps=[comp("PickupListener"),
                                      sphere_collider(1.1, trigger=True, center=(0, 0.5, 0))]),
        node("Combat Trigger", comps=[comp("CollisionListener"),
                                      sphere_collider(2.4, trigger=True, center=(0, 0.8, 0))]),
        node("Invite Trigger", comps=[comp("CollisionListener"),
                                      sphere_collider(1.6, trigger=True, center=(0, 0.8, 0))]),
        node("Darkness Trigger", comps=[comp("CollisionListener"),
                                        sphere_collider(10, trigger=True)]),
    ]
    write("Prefabs/Units/Player.json", node("Player", comps=[
        comp("Player", UnitNavMesh=ref(""), PickupListener=ref("Pickup Trigger"),
             CombatListener=ref("Combat Trigger"), InvateTrigger=ref("Invite Trigger"),
             DarkEnemiesSpawnerTrigger=ref("Darkness Trigger"), AnimationListener=ref("Model"),
             Bag=ref("Model/Body/Bag"), MaxCanvas=ref("Full Marker"), PosChecker=ref(""),
             Damageble=ref(""), Miner=ref(""), SwordHolder=ref("Model/Body/ArmR/Hand/Sword"),
             AxeHolder=ref("Model/Body/ArmR/Hand/Axe"), PickHolder=ref("Model/Body/ArmR/Hand/Pick"),
             Stack=ref("Stack Point"), InSafeZone=False),
        comp("UnitNavMesh", Agent=ref(""), Animator=ref("Model"), EnemyVisual=[]),
        comp("NavMeshAgent", speed=6, acceleration=40, radius=0.4, height=1.8, angularSpeed=720,
             updateRotation=False),
        comp("Miner", MinerType="Player", FindReourceSpotStartPoint=ref("Search Point"),
             Axe=ref("Model/Body/ArmR/Hand/Axe"), Pick=ref("Model/Body/ArmR/Hand/Pick"),
             Sword=ref("Model/Body/ArmR/Hand/Sword"), UnitNavMesh=ref("")),
        comp("Damageble", Health=100, HealthMaximum=100, TeamType="PlayerTeam",
             HealthBar=ref("Health Bar"), HitEffect=asset("Prefabs/Effects/UnitHit"),
             HealthBarFill=ref(HEALTH_FILL)),
        # Slot 16, the last the world shader reads: lighthouses use their building IDs + 1.
        comp("PosChecker", number=15),
        comp("Rigidbody", isKinematic=True),
        capsule_collider(0.4, 1.8, center=(0, 0.9, 0)),
        shadow(0.55, 0.35)], children=[model] + triggers + [
        node("Search Point", (0, 0.3, 0.7)),
        node("Stack Point", (0, 1.2, -0.45)),
        full_marker(),
        health_bar(2.3, (0.3, 0.9, 0.3, 1)),
        # The main shot of the camera rig: it follows the player wherever the level puts it.
        node("Camera Shot", comps=[comp("VirtualCamera", follow=ref(""), offset=[0, 16, -12],
                                        lookAtOffset=[0, 0.8, 0], isMain=True, blendTime=0.8)])]))


def helper_tools():
    return [node("MinePoint", (0, -0.05, 0.62)),
            node("Axe", children=TOOL_MODELS["Axe"](1), active=False),
            node("Pick", children=TOOL_MODELS["Pick"](1), active=False),
            node("Sword", children=TOOL_MODELS["Sword"](1), active=False)]


def write_helper():
    hand = "Model/Body/ArmR/Hand"
    label = world_canvas("Help Label", (260, 90), (0, 2.5, 0), facing_camera(), [
        node("Text", comps=[rect((260, 90)), image("panel", (1, 1, 1, 0.95))], children=[
            node("Words", comps=[rect((240, 80)), text("HELP!", 46, (0.85, 0.2, 0.15, 1))])])])
    write("Prefabs/Units/Helper.json", node("Helper", comps=[
        comp("Helper", ID=0, HelperState="WaitInvate", UnitNavMesh=ref(""), StackPoint=ref("Model/Stack"),
             Miner=ref(""), StackCapacity=6, MoveSpeed=3.5, MiningSpeed=0.8, ResourceInStack=[],
             FireworkFX=ref("Fireworks"), Lighting=ref("Lighting"), ShakeRotater=ref("")),
        comp("UnitNavMesh", Agent=ref(""), Animator=ref("Model"), EnemyVisual=[]),
        comp("NavMeshAgent", speed=3.5, acceleration=20, radius=0.35, height=1.7, angularSpeed=540),
        comp("Miner", MinerType="Helper", FindReourceSpotStartPoint=ref("Model"),
             Axe=ref(f"{hand}/Axe"), Pick=ref(f"{hand}/Pick"), Sword=ref(f"{hand}/Sword"),
             UnitNavMesh=ref("")),
        comp("ShakeRotater", helpText=ref("Help Label/Text"), canvas=ref("Help Label"),
             shakeVec=[0, 0, 12]),
        capsule_collider(0.35, 1.7, center=(0, 0.85, 0)),
        shadow(0.5)], children=[
        node("Model", comps=[
            comp("Animator", controller="Animation/Helper"),
            comp("AnimationListener", MinePoint=ref(f"{hand}/MinePoint"), Miner=ref(""))],
            children=humanoid("Skin", "Helper", "Wood", hand_children=helper_tools(), height=0.95,
                              eyes="Broken") + [node("Stack", (0, 1.25, -0.4))]),
        node("Lighting", children=[
            mesh("Beam", "Cylinder", "LightGlow", (0, 3, 0), (0.9, 6, 0.9)),
            mesh("Pool", "Disc", "LampGlow", (0, 0.03, 0), (2.2, 1, 2.2))]),
        node("Fireworks", (0, 2.2, 0), comps=[comp("ParticleEmitter", settings=particles(
            40, (0.8, 1.4), (3, 6), (0.22, 0.0), (1, 0.5, 0.9, 1), (1, 1, 0.3, 0), spread=0.8,
            gravity=-3), playOnAwake=False)]),
        label]))


# ---------------------------------------------------------------------------------------------
# Resource spots: a tree or a rock with pieces, obstacle and volume. The spot's own collider is
# what strikes and searches find.

def spot(name, kind, pieces, max_value, restore, fixed, bounce_children, radius):
    piece_refs = [ref(f"Visual/{p['name']}") for p in pieces]
    return node(name, comps=[
        comp("ResourceSpot", Biome="Biome1", PickUpItem=asset(f"Prefabs/Pieces/{kind}"),
             SpotPieces=piece_refs, RootVisualForAnimatioBounce=ref("Visual"),
             NavMeshObstacle=ref(""), SpotValue=max_value, SpotMaxValue=max_value,
             ResotreSpotTime=restore),
        comp("NavMeshObstacle", radius=num(radius), height=2),
        capsule_collider(radius, 2.4, center=(0, 1.2, 0)),
        shadow(radius * 1.6, 0.3)], children=fixed + [node("Visual", children=bounce_children + pieces)])


def write_spots():
    write("Prefabs/World/Tree.json", spot(
        "Tree", "Wood", tree_pieces(5, "Leaves"), 5, 25,
        [], [mesh("Trunk", "Cylinder", "Bark", (0, 0.9, 0), (0.42, 1.8, 0.42))], 0.55))
    write("Prefabs/World/Rock.json", spot(
        "Rock", "Stone", rock_pieces(4, "Rock"), 4, 30, [],
        [mesh("Rubble", "Disc", "Broken", (0, 0.04, 0), (1.9, 1, 1.7))], 0.75))


def write_markers():
    write("Prefabs/World/HotTrigger.json", node("Hot Trigger", comps=[
        # Found by the patrol's sphere query only: no trigger needs to meet it.
        sphere_collider(1.4, trigger=True, center=(0, 0.5, 0), contacts=False)]))
    write("Prefabs/World/Spawner.json", node("Enemy Spawner", comps=[
        comp("EnemySpawner", SpawnTime=12, EnemyMaxHealth=30, EnemyDamage=5, MaxEnemiesCount=3,
             EnemyPrefab=asset("Prefabs/Enemies/Enemy"), Biome="Biome1", DropItemsOnSpawn=[]),
        sphere_collider(0.8, trigger=True, center=(0, 0.5, 0))], children=[
        mesh("Pit", "Disc", "Broken", (0, 0.03, 0), (2.2, 1, 2.2)),
        mesh("Bones", "Box", "Wall", (0.4, 0.1, 0.2), (0.6, 0.1, 0.12), rot=(0, 30, 0)),
        mesh("Skull", "Sphere", "Wall", (-0.3, 0.15, -0.2), (0.3, 0.26, 0.3))]))
    # Tutorial markers: a bobbing arrow over the target and a pointer at the player's feet.
    write("Prefabs/Tutorial/Marker.json", node("Tutorial Marker", (1000, 1000, 1000), children=[
        mesh("Arrow", "Cone", "LampGlow", (0, 1.4, 0), (0.7, 0.9, 0.7), rot=(180, 0, 0)),
        mesh("Shaft", "Cylinder", "LampGlow", (0, 2.3, 0), (0.3, 1.0, 0.3))]))
    # The pointer lies flat on the ground and points along its forward (+Z); the level names
    # its player.
    write("Prefabs/Tutorial/GroundArrow.json", node("Ground Arrow", comps=[
        comp("HorizontalTutorArrow", DistanceHide=7, Arrow=ref("Arrow"))], children=[
        node("Arrow", active=False, children=[
            mesh("Head", "Cone", "LampGlow", (0, 0.1, 2.1), (0.8, 0.7, 0.1), rot=(90, 0, 0)),
            mesh("Tail", "Box", "LampGlow", (0, 0.1, 1.4), (0.25, 0.06, 0.7))])]))


def write_all():
    write_pieces()
    write_effects()
    write_enemies()
    write_items()
    write_player()
    write_helper()
    write_spots()
    write_markers()
