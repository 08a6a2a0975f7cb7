/*
 * Checks calls through the method table with zero to four arguments, made directly with CallMethod
 * and through events bound in scene JSON. Caller's methods write the arguments they received to a
 * list in the component, so a test can compare converted values with those given. Load puts a list
 * of calls into a scene file, loads it and returns the component whose event holds them. The
 * parameterised suite reuses Load with broken calls and checks the text of the ContentError.
 */
#include <gtest/gtest.h>

#include "TempContent.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/script/TypeInfo.h"

namespace quill::test {
namespace {

// Methods of every arity the method table takes, and an event to bind them from content.
class Caller : public Behaviour {
public:
    // Kept per component and not registered as a field. The copy test relies on this: the copy
    // must start with an empty list although the original already holds four lines.
    std::vector<std::string> calls;
    Event onDone;

    void None() { calls.push_back("None()"); }
    void One(int a) { calls.push_back("One(" + std::to_string(a) + ")"); }
    void Answer(const std::string& status, const std::string& text, int n) {
        calls.push_back("Answer(" + status + "," + text + "," + std::to_string(n) + ")");
    }
    void Four(float x, bool on, const std::string& name, int n) {
        // Scaling by ten and cutting to an integer keeps float formatting out of the expected
        // text: 0.5 is written as 5 and 2 as 20.
        calls.push_back("Four(" + std::to_string(int(x * 10)) + "," + (on ? "on" : "off") + "," +
                        name + "," + std::to_string(n) + ")");
    }
};

Registration<Caller, Behaviour> callerType("CallArgsCaller", [](auto& t) {
    // Load's JSON refers to the event by this name, so the two must stay the same.
    t.Field("onDone", &Caller::onDone);
    t.Method("None", &Caller::None);
    t.Method("One", &Caller::One);
    t.Method("Answer", &Caller::Answer);
    t.Method("Four", &Caller::Four);
});

class CallArguments : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }

    // One "Caller" object whose onDone event holds `calls` (a JSON list).
    Caller* Load(const std::string& calls) {
        // The calls are pasted in as they stand. They may be wrong as calls but must be valid
        // JSON, or the load would fail on the syntax before reaching the call under test. A
        // ContentError passes through to the caller.
        content_.Write("scenes/Calls.json", R"({"objects": [{"name": "Caller",
            "components": [{"type": "CallArgsCaller", "fields": {"onDone": )" +
                                                calls + "}}]}]}");
        SceneManager::LoadSceneNow("Calls");
        return GameObject::Find("Caller")->GetComponent<Caller>();
    }
    TempContent content_;
};

TEST_F(CallArguments, MethodTableTakesAnyNumberOfArgumentsAndConvertsEach) {
    Caller* c = Load("[]");
    const TypeInfo* t = c->type();
    ASSERT_NE(t->FindMethod("Four"), nullptr);
    EXPECT_EQ(t->FindMethod("Answer")->params.size(), 3u);
    EXPECT_EQ(t->FindMethod("Four")->params[3].kind, FieldType::Kind::Int);
    c->CallMethod("Answer", {Value::String("success"), Value::String(""), Value::Int(0)});
    // Numbers convert both ways: the integer 2 arrives as a float and is written as 20, the float
    // 3 arrives as the integer 3.
    c->CallMethod("Four", {Value::Int(2), Value::Bool(true), Value::String("x"), Value::Float(3)});
    EXPECT_EQ(c->calls, (std::vector<std::string>{"Answer(success,,0)", "Four(20,on,x,3)"}));

    // Wrong count and wrong kind are refused before the method runs.
    EXPECT_THROW(c->CallMethod("Answer", {Value::String("success")}), std::invalid_argument);
    EXPECT_THROW(
        c->CallMethod("Answer", {Value::String("a"), Value::String("b"), Value::String("c")}),
        std::invalid_argument);
    // Still the two lines from the good calls, so neither refused call reached the method.
    EXPECT_EQ(c->calls.size(), 2u);
}

TEST_F(CallArguments, ContentBindsMethodsOfSeveralArgumentsAndCopiesKeepThem) {
    Caller* c = Load(R"([
        {"target": "Caller", "method": "Answer", "args": ["fail", "gained", 100]},
        {"target": "Caller", "method": "One", "arg": 7},
        {"target": "Caller", "method": "Four", "args": [0.5, false, "b", 2]},
        {"target": "Caller", "method": "None"}])");
    // The bindings cover a list in "args", a single "arg" and no argument at all, and must run in
    // the order of the JSON list.
    c->onDone.Invoke();
    const std::vector<std::string> expected{"Answer(fail,gained,100)", "One(7)", "Four(5,off,b,2)",
                                            "None()"};
    EXPECT_EQ(c->calls, expected);

    // A copy's event calls the copy with the same fixed arguments.
    GameObject* copy = World::Get().Instantiate(c->gameObject());
    Caller* cc = copy->GetComponent<Caller>();
    cc->onDone.Invoke();
    EXPECT_EQ(cc->calls, expected);
    // The original stays at four lines. If the copy's event still pointed at the original, there
    // would be eight.
    EXPECT_EQ(c->calls.size(), expected.size());
}

struct BadCall {
    const char* name;
    const char* calls;
    const char* message;
};
// GoogleTest finds this through the argument's namespace, so it must stay beside BadCall. Failures
// then show the case name.
void PrintTo(const BadCall& c, std::ostream* os) {
    *os << c.name;
}

// Positions in the messages count from zero: onDone[0] is the first call and args[2] its third
// argument.
const BadCall kBadCalls[] = {
    {"ArgOnMethodOfThree", R"([{"target": "Caller", "method": "Answer", "arg": "success"}])",
     "field 'onDone[0]': method \"Answer\" takes 3 arguments: give them as \"args\""},
    {"NoArgsOnMethodOfThree", R"([{"target": "Caller", "method": "Answer"}])",
     "method \"Answer\" takes 3 arguments"},
    {"TooFewArgs", R"([{"target": "Caller", "method": "Answer", "args": ["success", ""]}])",
     "\"args\" must be a list of as many"},
    {"ArgsNotAList", R"([{"target": "Caller", "method": "Answer", "args": "success"}])",
     "\"args\" must be a list of as many"},
    {"ArgAndArgs", R"([{"target": "Caller", "method": "One", "arg": 1, "args": [1]}])",
     "\"arg\" and \"args\" together"},
    {"WrongKind", R"([{"target": "Caller", "method": "Answer", "args": ["success", "", "x"]}])",
     "field 'onDone[0].args[2]': expected an integer"},
};

// CallArguments is already a Test, so only the parameter interface is added. TestWithParam would
// bring in a second Test base.
class BadCalls : public CallArguments, public ::testing::WithParamInterface<BadCall> {};

TEST_P(BadCalls, AreContentErrorsNamingTheCall) {
    try {
        Load(GetParam().calls);
        // Reached only if Load returns normally. An exception of another type is not caught here,
        // and GoogleTest reports it as a failure.
        FAIL() << "loaded a broken call";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("scenes/Calls.json: object 'Caller'"),
                  std::string::npos)
            << e.what();
    }
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadCalls, ::testing::ValuesIn(kBadCalls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
