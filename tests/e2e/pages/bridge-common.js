// Shared by the bridge test pages. A page's plan is JSON in its fragment
// (percent-encoded); what a call gave is {ok, value} or {ok, error}.
window.bridgePlan = function () {
  return JSON.parse(decodeURIComponent(location.hash.slice(1)) || "{}");
};

window.bridgeSettle = function (promise) {
  return Promise.resolve(promise).then(
    function (value) { return { ok: true, value: value === undefined ? "(undefined)" : value }; },
    function (error) { return { ok: false, error: typeof error === "string" ? error : "(not a string) " + String(error) }; });
};

// Resolves with check()'s first truthy answer, or with null after ms.
window.bridgeWaitFor = function (check, ms) {
  return new Promise(function (resolve) {
    const deadline = Date.now() + ms;
    (function poll() {
      const found = check();
      if (found || Date.now() >= deadline) return resolve(found || null);
      setTimeout(poll, 10);
    })();
  });
};

// Runs fn(), and reports its result (or its exception) under kind.
window.bridgeRun = function (kind, fn) {
  window.addEventListener("load", function () {
    Promise.resolve().then(fn).then(
      function (data) { return e2eReport(kind, data); },
      function (error) { return e2eReport(kind, { pageError: String(error && error.stack || error) }); });
  });
};
