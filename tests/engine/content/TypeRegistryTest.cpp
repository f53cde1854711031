/*
 * Checks how a TypeRegistry describes record and component types, and that RecordReader and
 * RecordWriter follow those descriptions when they move values between Json and objects. Each test
 * builds its own registry, usually filled by RegisterTestTypes, so nothing registered in one test
 * reaches another. Mistakes must surface as std::logic_error, either at the registering call or
 * later from Validate.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestTypes.h"
#include "engine/content/RecordReader.h"
#include "engine/content/RecordWriter.h"
#include "engine/core/Scene.h"

using namespace engine;
using namespace content_test;

namespace {

// Keeps the order of type.fields(), so comparing the result with a list checks the order as well
// as the names.
std::vector<std::string> FieldNames(const TypeInfo& type) {
    std::vector<std::string> names;
    for (const FieldRef& f : type.fields())
        names.push_back(f.field->name());
    return names;
}

struct Unregistered {
    int x = 0;
};
struct NeedsUnregistered {
    std::vector<std::shared_ptr<Unregistered>> items;
};
enum class Loose { A };
struct NeedsEnum {
    std::map<Loose, int> byLoose;
};

}  // namespace

TEST(TypeRegistry, DerivedTypeListsBaseFieldsFirstAndIsAItsBase) {
    TypeRegistry reg;
    RegisterTestTypes(reg);
    const TypeInfo* lighthouse = reg.Find("Lighthouse");
    const TypeInfo* building = reg.Find<Building>();
    ASSERT_TRUE(lighthouse && building);
    EXPECT_EQ(FieldNames(*lighthouse),
              (std::vector<std::string>{"Level", "holder", "IsMain", "mover", "resource"}));
    EXPECT_TRUE(lighthouse->IsA(*building));
    EXPECT_FALSE(building->IsA(*lighthouse));
    // Compares pointers: the inherited field must name Building's own TypeInfo as its owner, even
    // when looked up through Lighthouse.
    EXPECT_EQ(lighthouse->FindField("Level")->owner, building);

    // The dynamic type of a live component, through a base reference.
    Scene scene;
    Component& c = scene.CreateObject("l").AddComponent<Lighthouse>();
    EXPECT_EQ(reg.TypeOf(c), lighthouse);
    EXPECT_EQ(reg.TypeOf(scene.CreateObject("s").AddComponent<Stray>()), nullptr);
}

TEST(TypeRegistry, PrivateFieldsDeclaredByDescribeReadAndWrite) {
    TypeRegistry reg;
    RegisterTestTypes(reg);
    Secret secret;
    RecordReader(reg).Read(Json{{"code", 42}}, secret);
    EXPECT_EQ(secret.code(), 42);
    secret.SetCode(5);
    // The 5 differs from the 42 read earlier, so the written value has to come from the object's
    // present state.
    EXPECT_EQ(RecordWriter(reg).Write(secret), (Json{{"code", 5}}));
    EXPECT_EQ(FieldNames(*reg.Find("Vault")), std::vector<std::string>{"code"});
}

TEST(TypeRegistry, RegistrationMistakesAreLogicErrors) {
    struct Case {
        const char* what;
        std::function<void(TypeRegistry&)> mistake;
    };
    // The first two cases rely on RegisterTestTypes having taken both the name "Coin" and the type
    // Coin: one reuses the name for a new type, the other the type under a new name.
    const std::vector<Case> cases = {
        {"same name twice", [](TypeRegistry& r) { r.Record<Unregistered>("Coin"); }},
        {"same type twice", [](TypeRegistry& r) { r.Record<Coin>("Coin2"); }},
        {"field twice",
         [](TypeRegistry& r) {
             r.Record<Unregistered>("U").Field("x", &Unregistered::x).Field("x", &Unregistered::x);
         }},
        {"field hides a base field",
         [](TypeRegistry& r) {
             struct Sub : Coin {};
             r.Record<Sub>("Sub").Base<Coin>().Field("Value", &Sub::Value);
         }},
        {"base not registered",
         [](TypeRegistry& r) {
             struct Sub : Unregistered {};
             r.Record<Sub>("Sub").Base<Unregistered>();
         }},
        {"reserved component field",
         [](TypeRegistry& r) {
             struct C : Component {
                 int type = 0;
             };
             // The name itself is refused here; the member is a plain int and no other field of C
             // uses it.
             r.Component<C>("C").Field("type", &C::type);
         }},
    };
    for (const Case& c : cases) {
        // A fresh registry for each case keeps a half-done registration from one mistake from
        // causing the next case's throw.
        TypeRegistry reg;
        RegisterTestTypes(reg);
        EXPECT_THROW(c.mistake(reg), std::logic_error) << c.what;
    }
}

TEST(TypeRegistry, ValidateNamesAFieldWhoseTypeIsNotRegistered) {
    TypeRegistry reg;
    RegisterTestTypes(reg);
    EXPECT_NO_THROW(reg.Validate());

    // Registering a field with an unknown element type is accepted; the complaint waits for
    // Validate, once everything has been declared.
    reg.Record<NeedsUnregistered>("NeedsUnregistered").Field("items", &NeedsUnregistered::items);
    try {
        reg.Validate();
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        // The message has to name the record and the field together, so that whoever reads it can
        // find the declaration.
        EXPECT_NE(std::string(e.what()).find("NeedsUnregistered.items"), std::string::npos)
            << e.what();
    }

    TypeRegistry reg2;
    reg2.Record<NeedsEnum>("NeedsEnum").Field("byLoose", &NeedsEnum::byLoose);
    EXPECT_THROW(reg2.Validate(), std::logic_error) << "an enum map key needs its enum";
    // Adding the enum after the record that uses it repairs the same registry, so the order of
    // registration is free.
    reg2.Enum<Loose>("Loose", {{"A", Loose::A}});
    EXPECT_NO_THROW(reg2.Validate());
}

namespace {
struct Made {
    bool byFactory = false;
    int n = 0;
};
struct HasMade {
    std::shared_ptr<Made> made;
};
class Tagged : public Component {
  public:
    // With no default constructor, Tagged can only be added with a tag in hand, which is what its
    // factory below supplies.
    explicit Tagged(std::string t) : tag(std::move(t)) {}
    std::string tag;
    int n = 0;
};
}  // namespace

TEST(TypeRegistry, CustomFactoriesMakeTheObjectsThatAreRead) {
    TypeRegistry reg;
    reg.Record<Made>("Made")
        .Factory([] {
            auto m = std::make_shared<Made>();
            m->byFactory = true;
            return m;
        })
        .Field("n", &Made::n);
    reg.Record<HasMade>("HasMade").Field("made", &HasMade::made);
    reg.Component<Tagged>("Tagged")
        .Factory([](GameObject& o) -> Tagged& { return o.AddComponent<Tagged>("made"); })
        .Field("n", &Tagged::n);

    HasMade h;
    // h.made starts null, so the reader must create the object itself before it can fill in n.
    RecordReader(reg).Read(Json{{"made", {{"n", 2}}}}, h);
    ASSERT_TRUE(h.made);
    EXPECT_TRUE(h.made->byFactory);
    EXPECT_EQ(h.made->n, 2);

    Scene scene;
    GameObject& o = scene.CreateObject("o");
    Component& c = reg.Find("Tagged")->AddComponentTo(o);
    // The tag "made" is given only inside the factory, so finding it here proves that
    // AddComponentTo went through it.
    EXPECT_EQ(dynamic_cast<Tagged&>(c).tag, "made");
}
