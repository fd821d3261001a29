// The page bridge: window.__TIRSA_BRIDGE__ with invoke(name, args) and
// listen(event, handler). Injected by the shell at document start in the top frame,
// before any script of the page, with the three names below filled in.
//
// The per-process key lives only in this closure. Everything the bridge needs later
// is captured here, before the page runs, so that a page which replaces globals
// (JSON, Promise, the message handlers, prototypes) cannot see the key or the
// envelope. Every call carries the key and the sending document's origin; the
// shell refuses calls whose key is wrong or whose origin is not the origin of the
// webview's current address.
(function () {
  'use strict';
  const KEY = __SHELL_KEY__;
  const HANDLER = __SHELL_HANDLER__;
  const EVENT_HOOK = __SHELL_EVENT_HOOK__;

  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers[HANDLER];
  if (!channel || typeof channel.postMessage !== 'function') return;

  const apply = Reflect.apply;
  // Bound once: a call then makes no argument list for it.
  const post = apply(Function.prototype.bind, channel.postMessage, [channel]);
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const then = Promise.prototype.then;
  const reject = Promise.reject.bind(Promise);
  const defineProperty = Object.defineProperty;
  const freeze = Object.freeze;
  const getPrototypeOf = Object.getPrototypeOf;
  const ObjectPrototype = Object.prototype;
  const hasOwn = Object.hasOwn;
  const ownKeys = Reflect.ownKeys;
  const getOwnPropertyDescriptor = Reflect.getOwnPropertyDescriptor;
  const isView = ArrayBuffer.isView;
  const U8 = Uint8Array;
  const objectToString = Object.prototype.toString;
  const arrayBufferByteLength = Object.getOwnPropertyDescriptor(ArrayBuffer.prototype, 'byteLength').get;
  const viewBuffer = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(U8.prototype), 'buffer').get;
  const viewOffset = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(U8.prototype), 'byteOffset').get;
  const viewLength = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(U8.prototype), 'byteLength').get;
  const dataViewBuffer = Object.getOwnPropertyDescriptor(DataView.prototype, 'buffer').get;
  const dataViewOffset = Object.getOwnPropertyDescriptor(DataView.prototype, 'byteOffset').get;
  const dataViewLength = Object.getOwnPropertyDescriptor(DataView.prototype, 'byteLength').get;
  const fromCharCode = String.fromCharCode;
  const btoa = window.btoa;
  const now = Date.now;
  // The key and a document's origin never change: the start of every envelope is
  // made once.
  const KEY_START = '{"key":"' + KEY + '",';
  const PREFIX = KEY_START + '"origin":' + JSON.stringify(window.location.origin) + ',"cmd":';
  const charCodeAt = String.prototype.charCodeAt;
  const substring = String.prototype.substring;
  // A longer envelope goes as pieces of at most this many code units, each a
  // message of its own that starts with the key:
  //   {"key":"<key>","part":<i>,"of":<n>}<piece i of the envelope's text>
  // The web engine copies every message several times on its way; pieces keep those
  // copies small. All of a call's pieces are posted in this one turn, so nothing
  // comes between them; the shell answers the last with the call's answer and the
  // others with null.
  const PIECE = 0x40000;
  const PIECE_PREFIX = KEY_START + '"part":';
  const consoleError = console.error.bind(console);
  const Err = Error;
  const NO_ARGUMENTS = freeze([]);

  // What a rejection carries: always a plain string.
  function errorText(e) {
    if (typeof e === 'string') return e;
    if (e !== null && typeof e === 'object' && typeof e.message === 'string') return e.message;
    return String(e);
  }

  // The tag sorts out every ordinary object first, without the cost of a thrown
  // error; the byteLength getter then tells a real buffer from a look-alike.
  function isArrayBuffer(value) {
    if (apply(objectToString, value, NO_ARGUMENTS) !== '[object ArrayBuffer]') return false;
    try {
      apply(arrayBufferByteLength, value, NO_ARGUMENTS);
      return true;
    } catch (_) {
      return false;
    }
  }

  // The bytes of an ArrayBuffer or a view on one, or null for anything else.
  function bytesOf(value) {
    if (isArrayBuffer(value)) return new U8(value);
    if (!isView(value)) return null;
    try {
      return new U8(apply(viewBuffer, value, NO_ARGUMENTS), apply(viewOffset, value, NO_ARGUMENTS),
                    apply(viewLength, value, NO_ARGUMENTS));
    } catch (_) {
      return new U8(apply(dataViewBuffer, value, NO_ARGUMENTS), apply(dataViewOffset, value, NO_ARGUMENTS),
                    apply(dataViewLength, value, NO_ARGUMENTS));
    }
  }

  function base64(bytes) {
    let binary = '';
    const step = 0x8000;
    for (let i = 0; i < bytes.length; i += step) {
      binary += apply(fromCharCode, null, bytes.subarray(i, i + step));
    }
    return btoa(binary);
  }

  // Functions and symbols would vanish silently from JSON: refuse them instead.
  function sendable(key, value) {
    const kind = typeof value;
    if (kind === 'function' || kind === 'symbol') {
      throw new Err('a ' + kind + ' cannot be sent' + (key === '' ? '' : ' (key ' + stringify(key) + ')'));
    }
    return value;
  }

  // The JSON text of an ordinary object whose own enumerable properties all hold
  // a string, number, boolean or null, read from their descriptors: no page code
  // runs and nothing unsendable can be met, so no member needs the check. null for
  // any other value (a getter, a nested object, a toJSON to call), which then goes
  // through stringify with the check of every member.
  function flatText(value) {
    if (getPrototypeOf(value) !== ObjectPrototype || hasOwn(ObjectPrototype, 'toJSON')) return null;
    const keys = ownKeys(value);
    let text = '';
    for (let i = 0; i < keys.length; ++i) {
      const key = keys[i];
      if (typeof key !== 'string') continue;
      if (key === 'toJSON') return null;
      const property = getOwnPropertyDescriptor(value, key);
      if (property === undefined || !property.enumerable) continue;
      if (!hasOwn(property, 'value')) return null;
      const member = property.value;
      const kind = typeof member;
      if (member !== null && kind !== 'string' && kind !== 'number' && kind !== 'boolean') return null;
      text += (text === '' ? '{' : ',') + stringify(key) + ':' + stringify(member);
    }
    return text === '' ? '{}' : text + '}';
  }

  // The "args" or "bytes" member of the envelope, as JSON text. Any value other
  // than a byte buffer is sent as it is: the shell reads one that is not an object
  // as arguments with no keys. A value with no JSON form (undefined, or a toJSON
  // giving undefined) is sent as no arguments.
  function payloadMember(args) {
    const bytes = args !== null && typeof args === 'object' ? bytesOf(args) : null;
    if (bytes !== null) return '"bytes":"' + base64(bytes) + '"';
    const flat = args !== null && typeof args === 'object' ? flatText(args) : null;
    const json = flat !== null ? flat : args === undefined ? undefined : stringify(args, sendable);
    return '"args":' + (json === undefined ? '{}' : json);
  }

  function answerOf(text) {
    try {
      return parse(text);
    } catch (_) {
      throw 'the shell sent an answer that is not JSON';
    }
  }

  function failureOf(e) {
    throw errorText(e);
  }
  const SETTLE = freeze([answerOf, failureOf]);

  // Where the piece of text that starts at `at` ends: PIECE code units on, one
  // earlier where that would part a surrogate pair.
  function pieceEnd(text, at) {
    if (text.length - at <= PIECE) return text.length;
    const end = at + PIECE;
    const unit = apply(charCodeAt, text, [end - 1]);
    return unit >= 0xd800 && unit <= 0xdbff ? end - 1 : end;
  }

  function send(text) {
    if (text.length <= PIECE) return post(text);
    // Counted first, as every header names the count: two passes instead of an
    // array, whose prototype the page may have changed.
    let count = 0;
    for (let at = 0; at < text.length; at = pieceEnd(text, at)) ++count;
    let last;
    for (let i = 0, at = 0; i < count; ++i) {
      const end = pieceEnd(text, at);
      last = post(PIECE_PREFIX + i + ',"of":' + count + '}' + apply(substring, text, [at, end]));
      at = end;
    }
    return last;
  }

  function invoke(name, args) {
    let pending;
    try {
      if (typeof name !== 'string') throw new Err('the command name must be a string');
      // Built by hand: page code (toJSON, getters) may run while args are encoded,
      // and must never see an object that holds the key.
      pending = send(PREFIX + stringify(name) + ',' + payloadMember(args) + '}');
    } catch (e) {
      return reject(errorText(e));
    }
    return apply(then, pending, SETTLE);
  }

  // An event the shell sent just before a new document replaced the old one may
  // reach the new one, so an id left behind by an earlier document must never name
  // a listener of this one. The ids count up from 1024 times the clock's
  // milliseconds at this document's first listen: an earlier document of the
  // window started counting earlier, and would need over a thousand listeners per
  // millisecond to reach these (only a clock set back between the two defeats
  // this). They stay below 2^53 until the year 2248. Random ids would bring the
  // crypto object into every page at document start.
  const listeners = Object.create(null);
  let lastListenerId = 0;
  function newListenerId() {
    if (lastListenerId === 0) lastListenerId = now() * 1024;
    return ++lastListenerId;
  }

  function listen(event, handler) {
    if (typeof event !== 'string') return reject('listen: the event name must be a string');
    if (typeof handler !== 'function') return reject('listen: the handler must be a function');
    const id = newListenerId();
    listeners[id] = { event: event, handler: handler };
    const registered = invoke('plugin:event|listen', { event: event, handler: id });
    return apply(then, registered, [function () {
      return function unlisten() {
        delete listeners[id];
        return invoke('plugin:event|unlisten', { event: event, eventId: id });
      };
    }, function (e) {
      delete listeners[id];
      throw e;
    }]);
  }

  // Called by the shell: {event, payload, ids}.
  function deliver(message) {
    const ids = message.ids;
    for (let i = 0; i < ids.length; ++i) {
      const entry = listeners[ids[i]];
      if (entry === undefined || entry.event !== message.event) continue;
      try {
        entry.handler({ event: message.event, payload: message.payload });
      } catch (e) {
        consoleError(e);
      }
    }
  }

  defineProperty(window, EVENT_HOOK, { value: deliver, writable: false, configurable: false, enumerable: false });
  defineProperty(window, '__TIRSA_BRIDGE__', {
    value: freeze({ invoke: invoke, listen: listen }),
    writable: false,
    configurable: false,
    enumerable: true,
  });
})();
