// The page API script in a bare script engine with a recording channel: the
// "args" member of every envelope is the JSON text of the arguments, whatever
// shape they have, and page code in them runs as often as JSON.stringify runs it;
// listener ids never repeat those of an earlier document.
#include <string>

#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include "shell/page_api_script.h"

namespace {

constexpr const char* kPage = R"js(
  var window = globalThis;
  window.location = { origin: "https://panel.test" };
  window.btoa = function (s) { return s; };
  window.console = { error: function () {} };
  var sent = [];
  window.webkit = { messageHandlers: { shellBridge: { postMessage: function (text) {
    sent.push(text);
    return new Promise(function () {});
  } } } };
)js";

// Each case: a JavaScript expression giving the arguments (it may count in
// `runs`), and what the envelope's args member and `runs` must then be.
struct Case {
  const char* args;
  const char* expected_args;
  int runs;
};

const Case kCases[] = {
    {"({})", "{}", 0},
    {"({ a: 1, b: 'x', c: true, d: null })", R"({"a":1,"b":"x","c":true,"d":null})", 0},
    {"({ b: 1, 2: 'two', 1: 'one' })", R"({"1":"one","2":"two","b":1})", 0},
    {"({ z: -0, n: NaN, i: Infinity, f: 1.5e300 })", R"({"z":0,"n":null,"i":null,"f":1.5e+300})", 0},
    {"({ s: 'q\" b\\\\ nul\\u0000 lone\\ud800 \\u2028' })", R"({"s":"q\" b\\ nul\u0000 lone\ud800 )" "\u2028" R"("})", 0},
    {"Object.defineProperty({ a: 1 }, '__proto__', { value: 2, enumerable: true })", R"({"a":1,"__proto__":2})", 0},
    {"Object.defineProperty({ a: 1 }, 'hidden', { value: 2, enumerable: false })", R"({"a":1})", 0},
    {"({ a: 1, [Symbol('s')]: 2, [Symbol.toStringTag]: 'ArrayBuffer' })", R"({"a":1})", 0},
    {"({ a: 1, get g() { ++runs; return 2; } })", R"({"a":1,"g":2})", 1},
    {"({ a: 1, toJSON: function () { ++runs; return { b: 2 }; } })", R"({"b":2})", 1},
    {"({ a: { b: [1, 'x', null] } })", R"({"a":{"b":[1,"x",null]}})", 0},
    {"Object.assign(Object.create(null), { a: 1 })", R"({"a":1})", 0},
    {"new (class { constructor() { this.a = 1; } })()", R"({"a":1})", 0},
    {"(Object.prototype.toJSON = function () { ++runs; return 'own'; }, { a: 1 })", R"("own")", 1},
    {"(delete Object.prototype.toJSON, new Proxy({ a: 1 }, { get: function (t, k) { ++runs; return t[k]; } }))",
     R"({"a":1})", -1},
    {"[1, 'x']", R"([1,"x"])", 0},
    {"'text'", R"("text")", 0},
    {"undefined", "{}", 0},
};

class PageApiEnvelope : public ::testing::Test {
 protected:
  void SetUp() override { load_document(""); }

  // A fresh document: the recording page, then `before_script`, then the page API.
  void load_document(const std::string& before_script) {
    if (context_ != nullptr) g_object_unref(context_);
    context_ = jsc_context_new();
    g_object_unref(evaluate(kPage));
    g_object_unref(evaluate(before_script.c_str()));
    g_object_unref(evaluate(shell::page_api_script("k").c_str()));
  }
  void TearDown() override { g_object_unref(context_); }

  JSCValue* evaluate(const char* code) {
    JSCValue* value = jsc_context_evaluate(context_, code, -1);
    if (JSCException* exception = jsc_context_get_exception(context_)) {
      ADD_FAILURE() << code << ": " << jsc_exception_get_message(exception);
      jsc_context_clear_exception(context_);
    }
    return value;
  }

  std::string text_of(const char* code) {
    JSCValue* value = evaluate(code);
    char* text = jsc_value_to_string(value);
    std::string out = text ? text : "";
    g_free(text);
    g_object_unref(value);
    return out;
  }

  // The handler ids of `count` listens in a new document whose clock reads `ms`, as
  // "<first> <last> <whether all are exact integers>".
  std::string listener_ids(const std::string& ms, int count) {
    load_document("Date.now = function () { return " + ms + "; };");
    const std::string run = "var ids = []; for (var i = 0; i < " + std::to_string(count) +
                            "; ++i) { __TIRSA_BRIDGE__.listen('e', function () {});"
                            " ids.push(JSON.parse(sent[sent.length - 1]).args.handler); }"
                            " ids[0] + ' ' + ids[ids.length - 1] + ' ' + ids.every(Number.isSafeInteger)";
    return text_of(run.c_str());
  }

  JSCContext* context_ = nullptr;
};

TEST_F(PageApiEnvelope, ArgsMemberIsTheJsonOfTheArguments) {
  const std::string prefix = R"({"key":"k","origin":"https://panel.test","cmd":"c","args":)";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args);
    const std::string call =
        std::string("var runs = 0; __TIRSA_BRIDGE__.invoke('c', ") + c.args + "); sent[sent.length - 1]";
    EXPECT_EQ(text_of(call.c_str()), prefix + c.expected_args + "}");
    // A proxy's traps may be asked more than once: only that the answer came through counts.
    if (c.runs >= 0) {
      EXPECT_EQ(text_of("String(runs)"), std::to_string(c.runs));
    }
  }
}

TEST_F(PageApiEnvelope, UnsendableMembersAreRefusedAndNothingIsSent) {
  const char* const cases[] = {"({ f: function () {} })", "({ s: Symbol('x') })", "({ a: { f: function () {} } })",
                               "Object.defineProperty({}, 'g', { get: function () { return function () {}; }, enumerable: true })"};
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    const std::string call = std::string("var before = sent.length, failed = null; __TIRSA_BRIDGE__.invoke('c', ") +
                             args + ").catch(function (e) { failed = e; }); String(sent.length - before)";
    EXPECT_EQ(text_of(call.c_str()), "0");
    // The rejection is settled by the engine's job queue, which has run once evaluation returns.
    EXPECT_NE(text_of("String(failed)").find("cannot be sent"), std::string::npos);
  }
}

TEST_F(PageApiEnvelope, ListenerIdsNeverRepeatThoseOfAnEarlierDocument) {
  // A document that listened a thousand times, then the next one a millisecond later.
  EXPECT_EQ(listener_ids("1798761600000", 1000), "1841931878400001 1841931878401000 true");
  EXPECT_EQ(listener_ids("1798761600001", 2), "1841931878401025 1841931878401026 true");
  // Far ahead, the ids are still exact integers.
  EXPECT_EQ(listener_ids("8796093022207", 2), "9007199254739969 9007199254739970 true");
}

}  // namespace
