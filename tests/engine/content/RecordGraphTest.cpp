/*
 * Writes a Save and everything it points to as JSON, reads it back, and checks that values, shared
 * objects and cycles survive. In the default mode the first meeting with a record carries an $id
 * and later ones become a $ref to it; Dump mode instead repeats records in full for people to
 * read. Reading fills an existing Save in place, ignores unknown fields, and reports wrong shapes
 * as a ContentError with the place in the document.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "TestTypes.h"
#include "engine/content/ContentError.h"
#include "engine/content/RecordReader.h"
#include "engine/content/RecordWriter.h"
#include "engine/core/Scene.h"

using namespace engine;
using namespace content_test;

namespace {

// Each test gets its own registry with the shared types already in it, since both the writer and
// the reader look types up there.
class RecordGraph : public ::testing::Test {
  protected:
    RecordGraph() { RegisterTestTypes(reg); }

    // Takes the graph to JSON, to CBOR bytes and back into a fresh Save. A field lost on the way
    // shows up with its default, which is why the round trip test sets values that differ from the
    // defaults.
    Save ThroughCbor(const Save& save) {
        const std::vector<std::uint8_t> bytes = Json::to_cbor(RecordWriter(reg).Write(save));
        Save back;
        RecordReader(reg, "save").Read(Json::from_cbor(bytes), back);
        return back;
    }

    TypeRegistry reg;
};

}  // namespace

TEST_F(RecordGraph, CborRoundTripKeepsValuesAndSharedIdentity) {
    Scene scene;
    GameObject& visual = scene.CreateObject("visual");

    Save s;
    s.Flag = true;
    s.Level = -3;
    s.Speed = 0.1f;
    // Needs more digits than a float holds, so passing it through a float would lose the half.
    s.Big = 1e12 + 0.5;
    s.Pos = Vec3(1, 2, 3);
    s.Rot = EulerToQuat(Vec3(10, 90, 0));
    s.Name = "Keeper";
    s.Kind = Res::Stone;
    s.Money->Value = 10;
    s.Wood->Value = 4;
    s.Quests = {std::make_shared<Quest>(Quest{0, "first", false}),
                std::make_shared<Quest>(Quest{1, "second", true})};
    // Active and the second list element are one object; the reader has to restore that and not
    // make two equal quests.
    s.Active = s.Quests[1];
    // Not key order: the map must keep insertion order.
    s.Coins.insert_or_assign(Res::Wood, s.Wood);
    s.Coins.insert_or_assign(Res::Money, s.Money);
    s.Counters = {{"b", 2}, {"a", 1}};
    s.Dropped = {3, 1};
    s.Maybe = 9;
    auto circle = std::make_shared<Circle>();
    circle->Size = 2;
    circle->Radius = 5;
    s.Form = circle;
    s.Ring = std::make_shared<Node>(Node{1, std::make_shared<Node>(Node{2, nullptr})});
    // Closes a ring of two nodes, 1 to 2 and back to 1. The writer must stop at the second meeting
    // with node 1 or it would never end.
    s.Ring->Next->Next = s.Ring;
    s.Steps = {Step{&visual, {1, 2}}};
    s.Visual = &visual;
    s.Hidden.SetCode(11);

    const Save b = ThroughCbor(s);
    s.Ring->Next->Next.reset();  // break the cycle so the originals free

    EXPECT_TRUE(b.Flag);
    EXPECT_EQ(b.Level, -3);
    EXPECT_EQ(b.Speed, 0.1f);
    EXPECT_EQ(b.Big, 1e12 + 0.5);
    EXPECT_EQ(b.Pos, Vec3(1, 2, 3));
    EXPECT_EQ(b.Rot, s.Rot) << "a record graph keeps the exact quaternion";
    EXPECT_EQ(b.Name, "Keeper");
    EXPECT_EQ(b.Kind, Res::Stone);
    EXPECT_EQ(b.Money->Value, 10);
    ASSERT_EQ(b.Quests.size(), 2u);
    EXPECT_EQ(b.Quests[0]->Text, "first");
    EXPECT_EQ(b.Active, b.Quests[1]) << "the active quest is an element of the list";
    ASSERT_EQ(b.Coins.size(), 2u);
    EXPECT_EQ(b.Coins.begin()->first, Res::Wood);
    EXPECT_EQ(b.Coins.at(Res::Money), b.Money);
    EXPECT_EQ(b.Coins.at(Res::Wood), b.Wood);
    EXPECT_EQ(b.Counters, s.Counters);
    EXPECT_EQ(b.Dropped, s.Dropped);
    EXPECT_EQ(b.Maybe, 9);
    auto* form = dynamic_cast<Circle*>(b.Form.get());
    ASSERT_NE(form, nullptr) << "the dynamic type comes back";
    EXPECT_EQ(form->Radius, 5);
    EXPECT_EQ(form->Size, 2);
    ASSERT_TRUE(b.Ring && b.Ring->Next);
    EXPECT_EQ(b.Ring->Next->Id, 2);
    EXPECT_EQ(b.Ring->Next->Next, b.Ring) << "a cycle closes on the same object";
    // The graph that was read owns itself through the same cycle and has to be opened too. This
    // works on a const Save because constness does not reach through a shared_ptr.
    b.Ring->Next->Next.reset();
    ASSERT_EQ(b.Steps.size(), 1u);
    EXPECT_EQ(b.Steps[0].Costs, (std::vector<int>{1, 2}));
    EXPECT_FALSE(b.Steps[0].Visual) << "scene references are not part of the graph";
    EXPECT_FALSE(b.Visual);
    EXPECT_EQ(b.Hidden.code(), 11);
}

TEST_F(RecordGraph, WrittenShapeNamesEnumsAndSkipsSceneReferences) {
    Scene scene;
    Save s;
    s.Kind = Res::Money;
    // Active is registered before Quests, so the quest is written in full there and the list
    // element becomes the reference.
    s.Active = std::make_shared<Quest>();
    s.Quests = {s.Active};
    // The same coin as Money, which is also written earlier, so the map entry is expected to be a
    // reference.
    s.Coins.insert_or_assign(Res::Stone, s.Money);
    s.Visual = &scene.CreateObject("v");
    const Json j = RecordWriter(reg).Write(s);

    EXPECT_EQ(j["Kind"], "Money");
    EXPECT_TRUE(j["Active"].contains("$id"));
    EXPECT_EQ(j["Quests"][0], (Json{{"$ref", j["Active"]["$id"]}}));
    EXPECT_EQ(j["Coins"]["Stone"], (Json{{"$ref", j["Money"]["$id"]}}));
    EXPECT_FALSE(j.contains("Visual"));
    // An empty pointer and an empty optional are written as null, while a scene reference is left
    // out altogether.
    EXPECT_TRUE(j["Form"].is_null());
    EXPECT_TRUE(j["Maybe"].is_null());
    // Declaration order, not key order.
    EXPECT_EQ(j.begin().key(), "Flag");
}

TEST_F(RecordGraph, MissingFieldsKeepDefaultsAndUnknownOnesAreSkipped) {
    Save s;
    // The JSON below has no Dropped, so this value must outlive the read: absent fields are not
    // reset.
    s.Dropped = {5};
    // Three kinds of leftovers are mixed in: an unknown nested field, a scene reference, and an
    // unknown field inside a known record.
    RecordReader(reg, "save")
        .Read(Json::parse(R"({"Level": 5, "Removed": {"deep": [1, {"x": 2}]},
                              "Visual": {"path": "nowhere"}, "Money": {"Value": 3, "Old": 1}})"),
              s);
    EXPECT_EQ(s.Level, 5);
    EXPECT_EQ(s.Name, "new");
    EXPECT_EQ(s.Speed, 1.5f);
    EXPECT_EQ(s.Dropped, std::vector<int>{5});
    EXPECT_EQ(s.Money->Value, 3);
    // Wood is not in the JSON, so the coin made by the default initializer of Save must still be
    // there.
    ASSERT_TRUE(s.Wood);
    EXPECT_FALSE(s.Visual);
}

TEST_F(RecordGraph, ReferenceBeforeItsRecordOrUnderARemovedFieldStillResolves) {
    Save s;
    // Record 4 is first named by Active, before it appears, and its body sits under a field that
    // Save does not have. Skipping Gone without noting the ids inside it would leave both
    // references to 4 unresolved.
    RecordReader(reg).Read(Json::parse(R"({"Active": {"$ref": 4},
                                           "Gone": {"$id": 4, "Index": 2},
                                           "Quests": [{"$ref": 4}, {"$id": 5, "Index": 3}]})"),
                           s);
    ASSERT_TRUE(s.Active);
    EXPECT_EQ(s.Active->Index, 2);
    ASSERT_EQ(s.Quests.size(), 2u);
    // Comparing pointers shows that both references gave one object, not two quests with equal
    // contents.
    EXPECT_EQ(s.Quests[0], s.Active);
    EXPECT_EQ(s.Quests[1]->Index, 3);
}

TEST_F(RecordGraph, ForeignShapesAreErrorsNamingThePlace) {
    struct Case {
        const char* json;
        const char* pointer;
        const char* reason;  // a part of it
    };
    // Places are JSON Pointers: an empty one means the whole document, and a slash inside a key is
    // written ~1, so the counter a/b becomes a~1b. Numbers are not bent to fit: 3.5 is refused for
    // an integer, and so is 1e20, which no int can hold. A repeated $id is reported at its second
    // use.
    const std::vector<Case> cases = {
        {R"([1, 2])", "", "expected an object, got an array"},
        {R"({"Level": "three"})", "/Level", "expected an integer, got a string"},
        {R"({"Level": 3.5})", "/Level", "expected an integer"},
        {R"({"Level": 1e20})", "/Level", "out of range"},
        {R"({"Flag": 1})", "/Flag", "expected a boolean, got a number"},
        {R"({"Kind": "Gold"})", "/Kind", "unknown Res 'Gold'"},
        {R"({"Pos": [1, 2]})", "/Pos", "expected 3 numbers, got 2"},
        {R"({"Quests": {"0": 1}})", "/Quests", "expected an array, got an object"},
        {R"({"Quests": [5]})", "/Quests/0", "expected an object or null"},
        {R"({"Active": {"$ref": 99}})", "/Active/$ref", "names no record"},
        {R"({"Money": {"$id": 1}, "Active": {"$ref": 1}})", "/Active/$ref",
         "is a Coin, expected a Quest"},
        {R"({"Money": {"$id": 1}, "Wood": {"$id": 1}})", "/Wood", "$id 1 is used twice"},
        {R"({"Active": {"$ref": "x"}})", "/Active/$ref", "expected an integer record id"},
        {R"({"Form": {"$type": "Coin"}})", "/Form/$type", "Coin is not a Shape"},
        {R"({"Coins": {"Gold": null}})", "/Coins/Gold", "unknown Res 'Gold'"},
        {R"({"Steps": [{"Costs": [1, "x"]}]})", "/Steps/0/Costs/1", "expected an integer"},
        {R"({"Counters": {"a/b": true}})", "/Counters/a~1b", "expected an integer, got a boolean"},
    };
    for (const Case& c : cases) {
        // A fresh Save for each case, so nothing filled in before an error carries over to the
        // next.
        Save s;
        try {
            RecordReader(reg, "save").Read(Json::parse(c.json), s);
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const ContentError& e) {
            // The name given to the reader comes back as the file of the error.
            EXPECT_EQ(e.file(), "save") << c.json;
            EXPECT_EQ(e.pointer(), c.pointer) << c.json << ": " << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << c.json << ": " << e.what();
        }
    }
}

TEST_F(RecordGraph, TruncatedCborIsAnErrorNotACrash) {
    Save s;
    s.Quests = {std::make_shared<Quest>(Quest{1, "a long enough text", true})};
    std::vector<std::uint8_t> bytes = Json::to_cbor(RecordWriter(reg).Write(s));
    // Cuts in the middle of the data, after a single byte, and down to no input at all.
    for (std::size_t keep : {bytes.size() / 2, std::size_t{1}, std::size_t{0}}) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(keep));
        // With exceptions off, the parser returns a discarded value for broken input, so the error
        // has to come from the record reader.
        const Json parsed = Json::from_cbor(cut, true, /*allow_exceptions=*/false);
        Save back;
        EXPECT_THROW(RecordReader(reg).Read(parsed, back), ContentError) << keep << " bytes";
    }
}

TEST_F(RecordGraph, NonFiniteFloatsSurviveCbor) {
    Save s;
    // JSON text has no form for NaN or infinity, but CBOR does, so these values are tested through
    // the binary path.
    s.Speed = std::numeric_limits<float>::quiet_NaN();
    s.Big = -std::numeric_limits<double>::infinity();
    const Save b = ThroughCbor(s);
    // NaN is not equal to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(b.Speed));
    EXPECT_EQ(b.Big, -std::numeric_limits<double>::infinity());
}

TEST_F(RecordGraph, DumpWritesSharedRecordsInFullAndReferencesAsPaths) {
    Scene scene;
    GameObject& root = scene.CreateObject("Root");
    Save s;
    s.Speed = 0.1f;
    s.Rot = EulerToQuat(Vec3(0, 90, 0));
    s.Active = std::make_shared<Quest>(Quest{7, "q", true});
    s.Quests = {s.Active};
    s.Visual = &scene.CreateObject("Child", &root);
    s.Ring = std::make_shared<Node>(Node{1, nullptr});
    // The node points to itself, the shortest possible cycle.
    s.Ring->Next = s.Ring;

    const Json j = RecordWriter(reg, JsonMode::Dump).Write(s);
    s.Ring->Next.reset();

    // 0.1f widened to double is about 0.100000001, which is not equal to 0.1. The dump must
    // therefore pick the short decimal that stands for the float.
    EXPECT_EQ(j["Speed"].get<double>(), 0.1) << "shortest decimal form";
    EXPECT_EQ(j["Active"], j["Quests"][0]);
    EXPECT_EQ(j["Active"]["Index"], 7);
    EXPECT_FALSE(j["Active"].contains("$id"));
    EXPECT_EQ(j["Visual"], (Json{{"path", "Root/Child"}}));
    // Shared records may be repeated in full, as the quest is, but a record met again inside
    // itself must be cut off.
    EXPECT_EQ(j["Ring"]["Next"], "<cycle>");
    // The dump shows a rotation as three angles in degrees, where the default mode keeps the
    // quaternion.
    ASSERT_EQ(j["Rot"].size(), 3u);
    EXPECT_NEAR(j["Rot"][1].get<double>(), 90.0, 1e-3);
}

TEST_F(RecordGraph, DumpOfAComponentNamesItsTypeAndInheritedFieldsFirst) {
    Scene scene;
    GameObject& tower = scene.CreateObject("Tower");
    auto& mover = scene.CreateObject("Top", &tower).AddComponent<Mover>();
    auto& light = tower.AddComponent<Lighthouse>();
    light.Level = 4;
    light.IsMain = true;
    light.mover = &mover;
    light.resource = Res::Stone;
    const Json j = RecordWriter(reg, JsonMode::Dump).WriteComponent(light);
    // Comparing the text and not the parsed values also pins the key order: type and enabled, then
    // the fields from Building, then those of Lighthouse.
    EXPECT_EQ(j.dump(), R"({"type":"Lighthouse","enabled":true,"Level":4,"holder":null,)"
                        R"("IsMain":true,"mover":{"path":"Tower/Top"},"resource":"Stone"})");
}
