// Redaction, checked as tables of input and expected output, then as properties over a corpus.
#include "diagnostics/CrashRedact.h"
#include "foundation/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace orvan {
namespace {

using CrashRedact::Try;

TEST(CrashRedact, RulesOnSingleLines) {
    struct Case { const char* name; std::string in; std::string out; };
    for (const Case& c : std::vector<Case>{
        {"shell prompt", "$ rm -rf /tmp/x", "$ <command>"},
        {"prompt after spaces", "   > ls -la ~", "> <command>"},
        {"url with user and password", "fetch https://bob:hunter2@example.com/x failed", "fetch <url> failed"},
        {"scp-like address", "clone git@github.com:me/app.git", "clone <url>"},
        {"mail address", "mail bob.smith+x@example.co.uk today", "mail <email> today"},
        {"ipv4 with port", "conn 10.0.0.1:8080 refused", "conn <ip> refused"},
        {"ipv6 with zone", "addr fe80::1%en0 up", "addr <ip> up"},
        {"ipv6 with trailing colon", "peer (2001:db8::7): gone", "peer (<ip>): gone"},
        {"double colon alone", "a :: b", "a :: b"},
        {"clock times", "at 12:34:56 and 12:34:56: ok", "at 12:34:56 and 12:34:56: ok"},
        {"bearer then key rule", "Authorization: Bearer abc", "Authorization: <hidden>"},
        {"bearer alone", "sent bearer abc.def", "sent Bearer <secret>"},
        {"compact json", R"({"status":"ok","path":"x"})", R"({"status":"ok","path":"<text>"})"},
        {"json with a space", R"({"status": "ok"})", R"({"status"<text>"ok"})"},
        {"json kind value too odd", R"({"type":"a b"})", R"({"type":"<text>"})"},
        {"project name", "project foo", "project <name>"},
        {"project in plain english", "project not found", "project not found"},
        {"repo and branch", "warning: repo my-app has no branch main", "warning: repo <name> has no branch <name>"},
        {"key assignment", "API_KEY=abc", "API_KEY=<hidden>"},
        {"environment assignment", "HOME=/Users/x", "HOME=<hidden>"},
        {"opaque run of 32", "id abcdefghijklmnopqrstuvwxyz012345", "id <secret>"},
        {"opaque run of 31", "id abcdefghijklmnopqrstuvwxyz01234", "id abcdefghijklmnopqrstuvwxyz01234"},
        {"jwt", "got eyJhbGci.eyJzdWIi.sig_x", "got <secret>"},
        {"key word before a key", "key: sk-abcdefgh1234 used", "key: <hidden>"},
        {"sk key without a key word", "using sk-abcdefgh1234 now", "using <secret> now"},
        {"stripe-like key", "(sk_live_abcdefgh1) in", "(<secret>) in"},
        {"github token", "ghp_abcdefghijklmnop1234 x", "<secret> x"},
        {"github fine-grained token", "github_pat_ABCDEFGHIJ0123456789ab", "<secret>"},
        {"slack token", "xoxb-123-abc sent", "<secret> sent"},
        {"aws key id", "AKIAABCDEFGHIJKLMNOP denied", "<secret> denied"},
        {"command not found", "sh: foo-tool: command not found", "sh: <command>: command not found"},
        {"command line", "executing: /usr/bin/env python3 x.py", "executing: <command>"},
        {"spawn", "could not spawn helper-x now", "could not spawn <command> now"},
        {"unix path", "error: failed to open /Users/alice/p/config.json: No such file",
         "error: failed to open <path>: No such file"},
        {"windows path", "C:\\Users\\bob\\file.txt missing", "<path> missing"},
        {"unc path", "\\\\server\\share\\x", "<path>"},
        {"relative path", "see src/app/main.cpp", "see <path>"},
        {"quoted phrase", "it's a 'nice day' today", "it's a '<text>' today"},
        {"tab in quotes becomes a space first", "said \"a\tb\"", "said \"<text>\""},
        // Realistic log lines that hold nothing private come through whole.
        {"libc++ frame", "0   libc++abi.dylib  0x00000001a2b3c4d5 std::__1::basic_string<char> append + 24",
         "0   libc++abi.dylib  0x00000001a2b3c4d5 std::__1::basic_string<char> append + 24"},
        {"qt frame", "1   QtCore  0x0000000104f2e3a0 QObject::connect(QObject const*, char const*) + 112",
         "1   QtCore  0x0000000104f2e3a0 QObject::connect(QObject const*, char const*) + 112"},
        {"versions and builds", "Orvan Companion 1.4.2 (build 20240501.3) on macOS 14.4.1",
         "Orvan Companion 1.4.2 (build 20240501.3) on macOS 14.4.1"},
        {"exception name", "NSInvalidArgumentException", "NSInvalidArgumentException"},
        {"assertion", "Assertion failed: (index < size()), function at, line 42.",
         "Assertion failed: (index < size()), function at, line 42."},
        // Unicode traps.
        {"zero width inside a key word", "to\u200Bken = x", "token = <hidden>"},
        {"zero width hides a boundary", "foo\u200Bbearer abc", "<line>"},
        {"bidi override hides a key", "user\u202Epassword=hunter2", "<line>"},
        {"non-breaking space after bearer", "Bearer\u00A0abcdefgh", "Bearer <secret>"},
        {"accented letter is not a word character", "\u00E9token=abc", "\u00E9token=<hidden>"},
        {"emoji before a secret", "\U0001F600sk-abcdefghijkl", "\U0001F600<secret>"},
        {"emoji before a mail address", "\U0001F4E7 bob@example.com", "\U0001F4E7 <email>"},
        {"full-width digits are not an address", "\uFF11\uFF10.\uFF10.\uFF10.\uFF11", "\uFF11\uFF10.\uFF10.\uFF10.\uFF11"},
        {"vertical tab makes a line unreadable", "ok\vfine", "<line>"},
        {"form feed and white space only", " \f ", ""},
        {"soft hyphen dropped", "pass\u00ADword: x", "password: <hidden>"},
        {"control characters dropped", "a\x01" "b\x7F" "c", "abc"},
        {"ill-formed bytes become replacement characters", "bad \xC3 byte", "bad \uFFFD byte"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CrashRedact::text(c.in, 512), c.out) << "input: " << c.in;
    }
}

TEST(CrashRedact, LineLengths) {
    const std::string read = "x " + std::string(510, 'a');
    ASSERT_EQ(read.size(), 512u);
    const std::string tooLong = read + "b";
    // A 512-byte line is read (the run becomes a placeholder); one byte more is not read at all.
    EXPECT_EQ(CrashRedact::text(read, 512), "x <secret>");
    EXPECT_EQ(CrashRedact::text(tooLong, 512), "<line>");
    EXPECT_EQ(CrashRedact::text(std::string(600, ' '), 512), "");

    // A read line is cut to 160 bytes at a scalar boundary, emoji and all.
    std::string words;
    while (words.size() < 400) words += "word \U0001F600 ";
    std::string cut = CrashRedact::text(words, 512);
    EXPECT_LE(cut.size(), CrashRedact::maxLine);
    EXPECT_GT(cut.size(), CrashRedact::maxLine - 4);
    EXPECT_TRUE(Text::isValidUtf8(cut));
    EXPECT_EQ(words.rfind(cut, 0), 0u);
}

TEST(CrashRedact, LongRunsNoLongerExhaustTheEngine) {
    // A long word run before a mail address used to make the address rule backtrack from every
    // start until it ran out of time; now it is read and redacted like any other line.
    const std::string slow = std::string(300, 'a') + " bob@example.com";
    EXPECT_EQ(CrashRedact::text(slow, 512), "<secret> <email>");
    std::string key(440, 'k');
    key += " token = 1";
    EXPECT_EQ(CrashRedact::text(key, 512), "<secret> token = <hidden>");
}

// A pattern that backtracks without end, tried by the engine everywhere and from a scanner: both
// ways the time-out must be seen, so that redaction fails closed instead of passing half a line.
Try everyPosition(const icu::UnicodeString& text, int32_t from) {
    return from < text.length() ? Try{from, from + 1} : Try{};
}

TEST(CrashRedact, AnEngineThatRunsOutOfTimeIsSeen) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    std::unique_ptr<icu::RegexPattern> runaway(
        icu::RegexPattern::compile(icu::UnicodeString(u"(a+)+b"), 0, where, status));
    ASSERT_TRUE(U_SUCCESS(status));
    const auto text = icu::UnicodeString::fromUTF8(std::string(40, 'a') + "c");
    for (CrashRedact::Starts starts : {CrashRedact::Starts{}, CrashRedact::Starts{everyPosition}}) {
        CrashRedact::Rule rule{runaway.get(), icu::UnicodeString(u"x"), nullptr, starts};
        EXPECT_FALSE(CrashRedact::replace(rule, text).has_value());
    }
    // The same pattern on text it settles quickly still works.
    CrashRedact::Rule rule{runaway.get(), icu::UnicodeString(u"x"), nullptr, nullptr};
    auto quick = CrashRedact::replace(rule, icu::UnicodeString(u"aab c"));
    ASSERT_TRUE(quick.has_value());
    EXPECT_TRUE(*quick == icu::UnicodeString(u"x c"));
}

TEST(CrashRedact, NewestLinesSurviveTheBudget) {
    std::string many;
    for (int i = 0; i < 1000; ++i) many += "line " + std::to_string(i) + "\n";
    std::string out = CrashRedact::text(many, 512);
    EXPECT_LE(out.size(), 512u);
    EXPECT_EQ(out.substr(out.size() - 8), "line 999");
    EXPECT_EQ(out.rfind("line ", 0), 0u) << "begins on a whole line: " << out.substr(0, 20);

    // Carriage returns of CRLF line breaks go; the last line keeps what it has.
    EXPECT_EQ(CrashRedact::text("one\r\ntwo\r\nthree", 512), "one\ntwo\nthree");
    // Only 4,096 raw bytes are read, counted from the end.
    std::string longLog;
    for (int i = 0; i < 200; ++i) longLog += std::string(40, 'a' + i % 26) + " " + std::to_string(i) + "\n";
    std::string tail = CrashRedact::text(longLog, 100000);
    EXPECT_EQ(tail.find(" 99\n"), std::string::npos);
    EXPECT_NE(tail.find(" 199"), std::string::npos);
    // Blank lines that are too long or unreadable stay blank and cost nothing.
    EXPECT_EQ(CrashRedact::text("keep\n" + std::string(700, ' ') + "\n\f\nend", 512), "keep\n\n\nend");
    EXPECT_EQ(CrashRedact::text("", 512), "");
    EXPECT_EQ(CrashRedact::text("abc", 0), "");
}

TEST(CrashRedact, PiecesOnTheirOwn) {
    struct Rewrite { const char* in; const char* out; };
    for (const Rewrite& r : std::vector<Rewrite>{
             {R"(\w+)", "[A-Za-z0-9_]+"},
             {R"([\w.])", "[A-Za-z0-9_.]"},
             {R"(\d[\d])", "[0-9][0-9]"},
             {R"(\s[\s])", "[ \\t\\n\\f\\r][ \\t\\n\\f\\r]"},
             {R"(\S)", "[^ \\t\\n\\f\\r]"},
             {R"([\]\w]\w)", "[\\]A-Za-z0-9_][A-Za-z0-9_]"},
             {R"(\x{FEFF}\.)", R"(\x{FEFF}\.)"},
             {"ab\\", "ab"},
         }) {
        EXPECT_EQ(CrashRedact::ascii(r.in), r.out) << r.in;
    }
    EXPECT_NE(CrashRedact::ascii(R"(\b)").find("(?<![A-Za-z0-9_])"), std::string::npos);

    EXPECT_TRUE(CrashRedact::isIPv6("fe80::1%en0"));
    EXPECT_FALSE(CrashRedact::isIPv6("fe80::1%"));
    EXPECT_TRUE(CrashRedact::isIPv6("::ffff:1.2.3.4"));
    EXPECT_FALSE(CrashRedact::isIPv6("12:34:56"));
    EXPECT_FALSE(CrashRedact::isIPv6("1.2.3.4"));

    EXPECT_TRUE(CrashRedact::invisibleBetweenText("a\u200Bb"));
    EXPECT_FALSE(CrashRedact::invisibleBetweenText("a \u200Bb"));
    EXPECT_FALSE(CrashRedact::invisibleBetweenText("\u200Bab"));
    EXPECT_TRUE(CrashRedact::invisibleBetweenText("a\u200B\x01" "b"));
    EXPECT_EQ(CrashRedact::redactLine("a\tb\u200Bc\x02", false), "a bc");
    EXPECT_EQ(CrashRedact::redactLine("a\tb\u200Bc\x02", true), "a b c");
    EXPECT_EQ(CrashRedact::spaceBytes("\u3000 a \u00A0", true), 3u);
    EXPECT_EQ(CrashRedact::spaceBytes("\u3000 a \u00A0", false), 4u);
    EXPECT_EQ(CrashRedact::rules().size(), 32u);
}

// Random text with secrets of the covered shapes planted in it.
std::vector<std::string> corpus() {
    std::mt19937 rng(7);
    const std::vector<std::string> pieces = {
        "error", " ", "  ", "\n", "\r\n", "\t", ":", "=", "/", "\"", "'", "a-b", "\u00E9", "\U0001F600",
        "\u200B", "\u202E", "\u00A0", "\uFF11", "\u4E2D\u6587", "\v", "\f", "x.y", "::", "[", "{", "@"};
    const std::vector<std::string> secrets = {"Bearer abc123def", "sk-abcdefgh12345", "ghp_abcdefghijklmnop1234",
                                              "AKIAABCDEFGHIJKLMNOP", "eyJhbGci.eyJzdWIi.c2ln", "bob@example.com",
                                              "192.168.10.20"};
    std::vector<std::string> out;
    for (int n = 0; n < 300; ++n) {
        std::string s;
        int parts = static_cast<int>(rng() % 60);
        for (int k = 0; k < parts; ++k) s += pieces[rng() % pieces.size()];
        if (n % 3 == 0) s.insert(rng() % (s.size() + 1), std::string(rng() % 700, 'q'));
        if (n % 2 == 0) s += " " + secrets[rng() % secrets.size()] + " ";
        out.push_back(s);
    }
    return out;
}

TEST(CrashRedact, PropertiesOverACorpus) {
    const std::vector<std::string> secrets = {"abc123def", "sk-abcdefgh12345", "ghp_abcdefghijklmnop1234",
                                              "AKIAABCDEFGHIJKLMNOP", "eyJhbGci", "bob@example.com",
                                              "192.168.10.20"};
    for (std::size_t max : {0u, 1u, 7u, 120u, 512u}) {
        for (const std::string& in : corpus()) {
            std::string out = CrashRedact::text(in, max);
            ASSERT_LE(out.size(), max) << in;
            ASSERT_TRUE(Text::isValidUtf8(out)) << in;
            for (const std::string& secret : secrets) ASSERT_EQ(out.find(secret), std::string::npos) << in;
            // Whatever the rules would still catch is gone: a second pass changes nothing.
            if (max == 512) EXPECT_EQ(CrashRedact::text(out, max), out) << in;
        }
    }
}

} // namespace
} // namespace orvan
