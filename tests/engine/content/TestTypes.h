/*
 * Gives the content tests a small set of types that covers the kinds of field the content system
 * handles: plain values, enums, shared and polymorphic records, containers, scene references and
 * template references. The structs hold only data; RegisterTestTypes ties their members to the
 * names used in JSON. A test must call it on its registry before it reads, writes, loads or clones
 * anything, and the names and their order are part of what the tests compare.
 */
#pragma once

// Small component and record types shared by the content tests, and their registration.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/OrderedMap.h"
#include "engine/content/Template.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace content_test {

using namespace engine;

// Appears in JSON by the registered name, not by number, both as a value and as a map key.
enum class Res { Money, Wood, Stone };

struct Coin {
    int Value = 0;
};

struct Quest {
    int Index = 0;
    std::string Text;
    bool IsActive = false;
};

// Polymorphic records: a Shape field may hold a Circle.
struct Shape {
    virtual ~Shape() = default;
    float Size = 1.0f;
};
struct Circle : Shape {
    float Radius = 0.0f;
};

struct Node {
    int Id = 0;
    std::shared_ptr<Node> Next;  // may close a cycle
};

// Mixes a scene reference with plain data, so tests can tell how the two are treated inside one
// record.
struct Step {
    Ref<GameObject> Visual;
    std::vector<int> Costs;
};

// A field that only its own type can name.
class Secret {
  public:
    // A static member may name the private code_, which RegisterTestTypes cannot do from outside.
    static void Describe(TypeBuilder<Secret>& b) { b.Field("code", &Secret::code_); }
    int code() const { return code_; }
    void SetCode(int c) { code_ = c; }

  private:
    // Differs from the 11 used in the round trip test, so a value that was not carried over is
    // noticed.
    int code_ = 7;
};

// Several defaults are not zero, such as 1.5 for Speed and Wood for Kind, so a field left alone
// can be told from one that was cleared.
struct Save {
    bool Flag = false;
    int Level = 0;
    float Speed = 1.5f;
    double Big = 0.0;
    Vec3 Pos{0.0f};
    Quat Rot = IdentityQuat();
    std::string Name = "new";
    Res Kind = Res::Wood;
    // Money and Wood start with a coin of their own, so tests can write through them at once; the
    // other record pointers start empty.
    std::shared_ptr<Coin> Money = std::make_shared<Coin>();
    std::shared_ptr<Coin> Wood = std::make_shared<Coin>();
    std::shared_ptr<Quest> Active;
    std::vector<std::shared_ptr<Quest>> Quests;
    OrderedMap<Res, std::shared_ptr<Coin>> Coins;
    std::map<std::string, int> Counters;
    std::vector<int> Dropped;
    std::optional<int> Maybe;
    std::shared_ptr<Shape> Form;
    std::shared_ptr<Node> Ring;
    std::vector<Step> Steps;
    Ref<GameObject> Visual;
    Secret Hidden;
};

// Holds a reference to an object, one to a component and a list of them, and notes during Awake
// what had been filled in by then.
class Mover : public Component {
  public:
    float speed = 1.0f;
    int steps = 0;
    Ref<GameObject> target;
    Ref<Mover> buddy;
    std::vector<Ref<GameObject>> waypoints;
    // Not fields: what Awake saw.
    float speedSeenInAwake = -1.0f;
    bool targetSeenInAwake = false;

  protected:
    // Copies the state at the moment of waking. Fields set too late would show the default speed
    // here, and -1 remains if Awake has not run.
    void Awake() override {
        speedSeenInAwake = speed;
        targetSeenInAwake = static_cast<bool>(target);
    }
};

// Reached from a component through a shared_ptr and holding scene references in its steps, so
// loading and cloning must follow references into records as well.
struct Holder {
    int Level = 0;
    std::vector<Step> Steps;
};

class Building : public Component {
  public:
    int Level = 0;
    std::shared_ptr<Holder> holder;
};

// Registered with Building as its base, so content may address its inherited fields through either
// type name.
class Lighthouse : public Building {
  public:
    bool IsMain = false;
    Ref<Mover> mover;
    Res resource = Res::Money;
};

class Vault : public Component {
  public:
    static void Describe(TypeBuilder<Vault>& b) { b.Field("code", &Vault::code_); }
    int code() const { return code_; }

  private:
    int code_ = 0;
};

class Spawner : public Component {
  public:
    TemplateRef prefab;
};

// Not registered: cloning it must fail.
class Stray : public Component {};

// A member takes part in reading and writing through its Field call, which is how the two Awake
// notes of Mover stay out. A new field needs a line here, and its place in the chain decides where
// it is written.
inline void RegisterTestTypes(TypeRegistry& reg) {
    reg.Enum<Res>("Res", {{"Money", Res::Money}, {"Wood", Res::Wood}, {"Stone", Res::Stone}});
    reg.Record<Coin>("Coin").Field("Value", &Coin::Value);
    reg.Record<Quest>("Quest")
        .Field("Index", &Quest::Index)
        .Field("Text", &Quest::Text)
        .Field("IsActive", &Quest::IsActive);
    reg.Record<Shape>("Shape").Field("Size", &Shape::Size);
    // Base brings in Size and lets a Circle stand where a Shape is expected.
    reg.Record<Circle>("Circle").Base<Shape>().Field("Radius", &Circle::Radius);
    reg.Record<Node>("Node").Field("Id", &Node::Id).Field("Next", &Node::Next);
    reg.Record<Step>("Step").Field("Visual", &Step::Visual).Field("Costs", &Step::Costs);
    // No Field calls here: the field comes from Secret::Describe.
    reg.Record<Secret>("Secret");
    reg.Record<Save>("Save")
        .Field("Flag", &Save::Flag)
        .Field("Level", &Save::Level)
        .Field("Speed", &Save::Speed)
        .Field("Big", &Save::Big)
        .Field("Pos", &Save::Pos)
        .Field("Rot", &Save::Rot)
        .Field("Name", &Save::Name)
        .Field("Kind", &Save::Kind)
        .Field("Money", &Save::Money)
        .Field("Wood", &Save::Wood)
        .Field("Active", &Save::Active)
        .Field("Quests", &Save::Quests)
        .Field("Coins", &Save::Coins)
        .Field("Counters", &Save::Counters)
        .Field("Dropped", &Save::Dropped)
        .Field("Maybe", &Save::Maybe)
        .Field("Form", &Save::Form)
        .Field("Ring", &Save::Ring)
        .Field("Steps", &Save::Steps)
        .Field("Visual", &Save::Visual)
        .Field("Hidden", &Save::Hidden);
    reg.Record<Holder>("Holder").Field("Level", &Holder::Level).Field("Steps", &Holder::Steps);

    reg.Component<Mover>("Mover")
        .Field("speed", &Mover::speed)
        .Field("steps", &Mover::steps)
        .Field("target", &Mover::target)
        .Field("buddy", &Mover::buddy)
        .Field("waypoints", &Mover::waypoints);
    reg.Component<Building>("Building")
        .Field("Level", &Building::Level)
        .Field("holder", &Building::holder);
    // The base is named before the own fields, matching the dump, where inherited fields come
    // first.
    reg.Component<Lighthouse>("Lighthouse")
        .Base<Building>()
        .Field("IsMain", &Lighthouse::IsMain)
        .Field("mover", &Lighthouse::mover)
        .Field("resource", &Lighthouse::resource);
    reg.Component<Vault>("Vault");
    reg.Component<Spawner>("Spawner").Field("prefab", &Spawner::prefab);
}

}  // namespace content_test
