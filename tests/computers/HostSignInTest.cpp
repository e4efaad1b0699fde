// What a computer hands back for a sign-in is checked before anything opens or leaves: the page,
// a pasted code, and the step each reported state leads to.
#include "computers/HostSignIn.h"
#include "computers/HostSignInStep.h"

#include <gtest/gtest.h>

namespace orvan {
namespace {

HostSignInState stateOf(const char* name) {
    HostSignInState state;
    state.state = name;
    return state;
}

TEST(HostSignInTest, OnlyAnHttpsPageWithAHostAndNoCredentialsOpens) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"https://signin.example.com/device?x=1", true}, {"HTTPS://Signin.Example.com/", true},
        {"https://signin.example.com:8443/a#b", true},   {"http://signin.example.com/", false},
        {"https://user@signin.example.com/", false},     {"https://user:secret@signin.example.com/", false},
        {"https://:secret@signin.example.com/", false},  {"https://@signin.example.com/", false},
        {"https:///path-only", false},                   {"https:signin.example.com", false},
        {"javascript:alert(1)", false},                  {"file:///etc/passwd", false},
        {"--help", false},                               {"https://sign in.example.com/", false},
        {"https://signin.example.com/\n--x", false},     {"", false},
        {"\xff\xfe", false},                             {"HTTPS://Signin.Example.com/a b", false},
        {"https://signin.example.com/a?b=c d", false}, // spaces are not a page
    };
    for (const auto& [text, opens] : cases) EXPECT_EQ(HostSignIn::page(text).has_value(), opens) << text;
}

TEST(HostSignInTest, APastedCodeIsTrimmedShortAndPrintable) {
    const std::string kilobyte(1000, 'a');
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"  cdx-55\n", "cdx-55"}, {kilobyte, kilobyte}, {" " + kilobyte + "\n", kilobyte}, {kilobyte + "a", std::nullopt},
        {std::string("a\0b", 3), std::nullopt}, {"", std::nullopt}, {" \t\n", std::nullopt}, {"ab\x1b[2Jcd", std::nullopt},
        {"ab\x7f", std::nullopt}, {"ab\xc2\x85x", std::nullopt}, {"a\tb", std::nullopt}, {"\xff", std::nullopt},
        {"é-ß-漢", "é-ß-漢"},
    };
    for (const auto& [text, clean] : cases) EXPECT_EQ(HostSignIn::cleanCode(text), clean) << text.substr(0, 40);
    // Bytes count, not characters.
    EXPECT_TRUE(HostSignIn::cleanCode(std::string(998, 'a') + "é"));
    EXPECT_FALSE(HostSignIn::cleanCode(std::string(999, 'a') + "é"));
}

TEST(HostSignInTest, EachReportedStateLeadsToItsStep) {
    using Kind = HostSignInStep::Kind;
    struct Case { std::string json; Kind kind; std::string sentence; };
    const std::vector<Case> cases{
        {R"({"state":"show-link","url":"https://a.example/x","code":" K-1 "})", Kind::waiting, ""},
        {R"({"state":" waiting-for-code\n","url":"https://a.example/","paste":true})", Kind::waiting, ""},
        {R"({"state":"show-link","url":"http://a.example/"})", Kind::failed,
         "That computer did not give a sign-in page this Mac can open."},
        {R"({"state":"waiting-for-code","url":"https://me@a.example/"})", Kind::failed,
         "That computer did not give a sign-in page this Mac can open."},
        {R"({"state":"show-link","url":42})", Kind::failed, "That computer did not give a sign-in page this Mac can open."},
        {R"({"state":"starting"})", Kind::starting, ""},
        {R"({"state":"verifying","url":"https://a.example/"})", Kind::verifying, ""},
        {R"({"state":"done","paste":"yes"})", Kind::done, ""},
        {R"({"state":"failed"})", Kind::failed, "The sign-in did not finish. Try again."},
        {R"({"state":"failed","message":"  Refused.  "})", Kind::failed, "Refused."},
        {R"({"state":"canceled"})", Kind::failed, "The sign-in was stopped."},
        {R"({"state":"canceled","message":"Stopped there."})", Kind::failed, "Stopped there."},
        {R"({"state":"none"})", Kind::failed, "The sign-in stopped. Try again."},
        {R"({"state":7,"message":"Gone."})", Kind::failed, "Gone."},
        {R"({})", Kind::failed, "The sign-in stopped. Try again."},
    };
    for (const auto& c : cases) {
        auto state = decodeJson<HostSignInState>(c.json);
        ASSERT_TRUE(state) << c.json;
        auto step = HostSignInStep::of(*state);
        EXPECT_EQ(step.kind, c.kind) << c.json;
        EXPECT_EQ(step.sentence, c.sentence) << c.json;
    }
    auto first = decodeJson<HostSignInState>(cases[0].json);
    EXPECT_EQ(first->code, "K-1");
    EXPECT_EQ(HostSignInStep::of(*first).state, *first);
    EXPECT_FALSE(decodeJson<HostSignInState>("[]"));
    // Over, so a tool with such a state may start again.
    for (const char* over : {"none", "", "done", "failed", "canceled"}) EXPECT_TRUE(stateOf(over).isOver()) << over;
    EXPECT_FALSE(stateOf("verifying").isOver());
}

TEST(HostSignInTest, Words) {
    HostSignInTool tool{"codex", true, true, false, "own", ""};
    EXPECT_EQ(HostSignIn::line(tool, std::nullopt), "Not signed in. Signs in as its own sign-in there.");
    EXPECT_EQ(HostSignIn::line(tool, stateOf("show-link")), "Signing in now");
    EXPECT_EQ(HostSignIn::line(tool, stateOf("none")), "Not signed in. Signs in as its own sign-in there.");
    tool.lands = "account";
    EXPECT_EQ(HostSignIn::line(tool, std::nullopt), "Signed in. A new sign-in adds an account there.");
    tool.headless = false;
    EXPECT_EQ(HostSignIn::line(tool, std::nullopt), "Does not sign in from here.");
    tool.note = "Needs a screen.";
    EXPECT_EQ(HostSignIn::line(tool, std::nullopt), "Needs a screen.");
    EXPECT_FALSE(tool.canStart());

    HostSignInState done = stateOf("done");
    done.lands = "account";
    EXPECT_EQ(HostSignIn::result(done, "codex", "Lab"), "Codex signed in as a new account on Lab.");
    done.label = "work";
    EXPECT_EQ(HostSignIn::result(done, "codex", "Lab"), "Codex signed in on Lab as a new account, work.");
    done.lands = "own";
    EXPECT_EQ(HostSignIn::result(done, "aider", "Lab"), "Aider is signed in on Lab.");
    EXPECT_EQ(HostSignIn::verifying("grok"), "Checking with Grok that it is signed in…");
}

} // namespace
} // namespace orvan
