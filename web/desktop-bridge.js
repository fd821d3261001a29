// The desktop bridge: runs in the top frame of every window after the page
// globals. Its two parts, the speech bridge (answers the page's tirsa.tts.*
// messages through the shell's speech commands) and the launcher guard (sends a
// window that landed on the server's entry page back to its start address),
// live here. The build fills in the platform's domain below.
(function () {
  "use strict";

  var MAKER_DOMAIN = "@TIRSA_MAKER_DOMAIN@";

  // ---- Speech bridge -------------------------------------------------------

  var MAX_TEXT = 400;
  var DEFAULT_LANG = "fa-IR";
  var DEFAULT_RATE = 1.0;
  var TTS_PREFIX = "tirsa.tts.";

  function installSpeechBridge() {
    if (window.__TIRSA_DESKTOP_BRIDGE_INSTALLED__) return;
    window.__TIRSA_DESKTOP_BRIDGE_INSTALLED__ = true;
    window.__TIRSA_DESKTOP__ = true;

    function isTrustedOrigin(origin) {
      if (origin === window.location.origin) return true;
      var host;
      try {
        host = new URL(origin).hostname;
      } catch (e) {
        return false;
      }
      return host === MAKER_DOMAIN || host.endsWith("." + MAKER_DOMAIN) ||
        host === "localhost" || host === "127.0.0.1";
    }

    // The command's promise, or null without a page bridge or when the call throws.
    function invoke(name, args) {
      try {
        var bridge = window.__TIRSA_BRIDGE__;
        if (bridge && typeof bridge.invoke === "function") return bridge.invoke(name, args);
      } catch (e) {
        // no bridge: no speech
      }
      return null;
    }

    // Starts a command whose outcome nobody waits for.
    function fire(name, args) {
      var pending = invoke(name, args);
      if (pending && typeof pending.catch === "function") pending.catch(function () {});
    }

    var probeDone = false;
    var available = false;

    // The first call asks the shell; later calls answer what is known by then
    // (false while the first answer is outstanding).
    function probeNativeTts() {
      if (probeDone) return Promise.resolve(available);
      probeDone = true;
      var pending = invoke("tts_available", {});
      if (pending == null || typeof pending.then !== "function") {
        available = false;
        return Promise.resolve(false);
      }
      return new Promise(function (resolve) {
        function settle(value) {
          available = value;
          resolve(value);
        }
        try {
          pending.then(function (answer) { settle(!!answer); }, function () { settle(false); });
        } catch (e) {
          settle(false);
        }
      });
    }

    function speak(data) {
      var text = typeof data.text === "string" ? data.text.slice(0, MAX_TEXT).trim() : "";
      if (!text) return;
      var lang = typeof data.lang === "string" ? data.lang : DEFAULT_LANG;
      var rate = typeof data.rate === "number" && data.rate > 0 && data.rate <= 2 ? data.rate
        : DEFAULT_RATE;
      probeNativeTts().then(function (ok) {
        if (ok) fire("tts_speak", { text: text, lang: lang, rate: rate });
      });
    }

    function stop() {
      if (available) fire("tts_stop", {});
    }

    // Answered only when speech exists, so that the page keeps its own fallback.
    function ping(event) {
      probeNativeTts().then(function (ok) {
        if (!ok) return;
        var target = event.source || window;
        var targetOrigin = event.origin === "null" ? "*" : event.origin;
        try {
          target.postMessage({ type: "tirsa.tts.pong" }, targetOrigin);
        } catch (e) {
          // the asking window is gone or unreachable
        }
      });
    }

    window.addEventListener("message", function (event) {
      var data = event.data;
      if (!data || typeof data.type !== "string" || data.type.indexOf(TTS_PREFIX) !== 0) return;
      if (!isTrustedOrigin(event.origin)) return;
      switch (data.type) {
        case "tirsa.tts.speak":
          speak(data);
          break;
        case "tirsa.tts.stop":
          stop();
          break;
        case "tirsa.tts.ping":
          ping(event);
          break;
        default:
          break;
      }
    });
  }

  // ---- Launcher guard ------------------------------------------------------

  // Query keys of sign-in and hand-off routes, which are never sent back.
  var KEEP_PARAMS = ["auth", "next", "redirect", "share", "tirsa_sso", "signin", "login", "ticket"];
  var LAUNCHER_ENTRY_PATHS = ["", "/", "/index.html", "/index.htm", "/home"];
  var PANEL_PATH_PREFIX = "/app/";
  var EXEMPT_PANEL = "/app/browser";
  var BOUNCE_KEY = "tirsa.scope.bounce";
  var BOUNCE_WINDOW_MS = 15000;
  var BOUNCE_LIMIT = 3;
  var FALLBACK_KEY = "qxb";
  var FALLBACK_LIMIT = 2;

  function isLauncherEntry(path) {
    return LAUNCHER_ENTRY_PATHS.indexOf(path) !== -1;
  }

  // "/app/<name>" of a path that begins with it, or "" (plain string steps: the
  // guard runs in every page at document start, before any page script).
  function ownPanelPath(path) {
    if (path.indexOf(PANEL_PATH_PREFIX) !== 0) return "";
    var end = path.indexOf("/", PANEL_PATH_PREFIX.length);
    if (end === -1) end = path.length;
    return end > PANEL_PATH_PREFIX.length ? path.slice(0, end) : "";
  }

  // The address to send the window back to, or "" to leave the page alone.
  function scopeTarget(start, here, ref) {
    var startUrl;
    var hereUrl;
    try {
      startUrl = new URL(start);
      hereUrl = new URL(here);
    } catch (e) {
      return "";
    }
    if (hereUrl.origin !== startUrl.origin) return "";
    var own = ownPanelPath(startUrl.pathname);
    if (!own || own === EXEMPT_PANEL) return "";
    if (hereUrl.pathname === own || hereUrl.pathname.indexOf(own + "/") === 0) return "";
    for (var i = 0; i < KEEP_PARAMS.length; i++) {
      if (hereUrl.searchParams.has(KEEP_PARAMS[i])) return "";
    }
    if (isLauncherEntry(hereUrl.pathname)) return startUrl.href;
    if (ref) {
      try {
        var refUrl = new URL(ref);
        if (refUrl.origin === startUrl.origin && isLauncherEntry(refUrl.pathname)) {
          return startUrl.href;
        }
      } catch (e) {
        // an unreadable referrer counts as none
      }
    }
    return "";
  }

  // The bounces counted in session storage: true when the count allows one more
  // and has been stored, false when the limit is reached. Throws when the storage
  // cannot be used.
  function countBounceInStorage() {
    var now = Date.now();
    var n = 0;
    var stored = window.sessionStorage.getItem(BOUNCE_KEY);
    if (stored !== null) {
      var last = JSON.parse(stored);
      if (last && typeof last === "object" && typeof last.t === "number" &&
          now - last.t < BOUNCE_WINDOW_MS && typeof last.n === "number") {
        n = last.n | 0;
      }
    }
    if (n >= BOUNCE_LIMIT) return false;
    window.sessionStorage.setItem(BOUNCE_KEY, JSON.stringify({ n: n + 1, t: now }));
    return true;
  }

  // The digits of the first "?qxb=<digits>" or "&qxb=<digits>" in an address, as
  // a number; 0 without one. Plain string steps: a regular expression literal
  // would bring the expression compiler into every page at document start.
  function fallbackCountIn(address) {
    var name = FALLBACK_KEY + "=";
    for (var at = address.indexOf(name, 1); at !== -1; at = address.indexOf(name, at + 1)) {
      var before = address.charAt(at - 1);
      if (before !== "?" && before !== "&") continue;
      var first = at + name.length;
      var end = first;
      while (end < address.length && address.charAt(end) >= "0" && address.charAt(end) <= "9") end++;
      if (end > first) return parseInt(address.slice(first, end), 10);
    }
    return 0;
  }

  // Without session storage the count travels in the address itself.
  function bounceCountedInAddress(here, target) {
    var seen = fallbackCountIn(here);
    if (seen >= FALLBACK_LIMIT) return;
    try {
      var next = new URL(target);
      next.searchParams.set(FALLBACK_KEY, String(seen + 1));
      window.location.replace(next.href);
    } catch (e) {
      // leave the page alone
    }
  }

  // True for the characters that a path keeps as they are when an address is
  // parsed, none of which can make a dot segment: letters, digits, "-", "_", "~"
  // and "/".
  function isPlainPathCharacter(code) {
    return (code >= 0x61 && code <= 0x7a) || (code >= 0x41 && code <= 0x5a) || (code >= 0x30 && code <= 0x39) ||
      code === 0x2d || code === 0x5f || code === 0x7e || code === 0x2f;
  }

  // True when scopeTarget(start, the page's address, any referrer) is "" for
  // certain, found from the page's location and the start address's text
  // without parsing an address: the usual case at document start, a page of the
  // start's own panel. A start that is "<the page's http(s) origin>/<plain
  // path>", then the end, "?" or "#", has that origin and that path. false
  // leaves the answer to scopeTarget.
  function staysWithoutParsing(start, location) {
    var origin = location.origin;
    if (origin.indexOf("https://") !== 0 && origin.indexOf("http://") !== 0) return false;
    if (start.indexOf(origin + "/") !== 0) return false;
    var end = origin.length;
    while (end < start.length && isPlainPathCharacter(start.charCodeAt(end))) end++;
    if (end < start.length && start.charAt(end) !== "?" && start.charAt(end) !== "#") return false;
    var own = ownPanelPath(start.slice(origin.length, end));
    if (!own || own === EXEMPT_PANEL) return true;
    var path = location.pathname;
    return path === own || path.indexOf(own + "/") === 0;
  }

  function installLauncherGuard() {
    if (window.__QX_SCOPE_GUARD__) return;
    window.__QX_SCOPE_GUARD__ = true;
    window.__qxScopeTarget = scopeTarget;
    try {
      if (window.top !== window) return;
      var start = window.__QX_PANEL_URL;
      if (typeof start !== "string" || !start) return;
      if (staysWithoutParsing(start, window.location)) return;
      var here = window.location.href;
      var ref = "";
      try {
        ref = document.referrer ? String(document.referrer) : "";
      } catch (e) {
        ref = "";
      }
      var target = scopeTarget(start, here, ref);
      if (!target) return;
      var allowed;
      try {
        allowed = countBounceInStorage();
      } catch (e) {
        bounceCountedInAddress(here, target);
        return;
      }
      if (allowed) window.location.replace(target);
    } catch (e) {
      // the guard never breaks a page
    }
  }

  installSpeechBridge();
  installLauncherGuard();
})();
