#include "shell/page_scripts.h"

#include <QFile>

namespace velto::shell {
namespace {

// Qt 6.4 refuses fetch() on custom schemes, while XMLHttpRequest works:
// same-origin app: requests go through XMLHttpRequest, everything else
// through the real fetch.
constexpr const char* kFetchShim = R"JS(
(function () {
  'use strict';
  if (location.protocol !== 'app:' || location.host !== 'localhost' || !window.fetch) return;
  var nativeFetch = window.fetch.bind(window);
  function requestUrl(input) {
    if (typeof input === 'string') return input;
    if (input instanceof URL) return input.href;
    if (input && typeof input.url === 'string') return input.url;
    return String(input);
  }
  function parseHeaders(text) {
    var headers = new Headers();
    text.trim().split(/[\r\n]+/).forEach(function (line) {
      var colon = line.indexOf(':');
      if (colon <= 0) return;
      try { headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim()); } catch (error) { /* skip */ }
    });
    return headers;
  }
  window.fetch = function (input, init) {
    var url;
    try { url = new URL(requestUrl(input), location.href); } catch (error) { return nativeFetch(input, init); }
    if (url.protocol !== 'app:' || url.host !== location.host) return nativeFetch(input, init);
    var method = (init && init.method) || (input instanceof Request ? input.method : 'GET');
    var signal = (init && init.signal) || (input instanceof Request ? input.signal : undefined);
    return new Promise(function (resolve, reject) {
      if (signal && signal.aborted) { reject(new DOMException('The operation was aborted.', 'AbortError')); return; }
      var xhr = new XMLHttpRequest();
      xhr.open(method, url.href, true);
      xhr.responseType = 'arraybuffer';
      var headers = new Headers((init && init.headers) || (input instanceof Request ? input.headers : undefined));
      headers.forEach(function (value, name) { xhr.setRequestHeader(name, value); });
      xhr.onload = function () {
        var status = xhr.status || 200;
        var empty = method === 'HEAD' || status === 204 || status === 304;
        var response = new Response(empty ? null : xhr.response,
          { status: status, statusText: xhr.statusText || 'OK', headers: parseHeaders(xhr.getAllResponseHeaders()) });
        Object.defineProperty(response, 'url', { value: url.href });
        resolve(response);
      };
      xhr.onerror = function () { reject(new TypeError('Failed to fetch')); };
      xhr.onabort = function () { reject(new DOMException('The operation was aborted.', 'AbortError')); };
      if (signal) signal.addEventListener('abort', function () { xhr.abort(); });
      xhr.send((init && init.body) || null);
    });
  };
})();
)JS";

// Resolves `__veltoShell.ready` with the host object once the channel is up.
// The transport object can appear a moment after document creation, so the
// bootstrap waits for it briefly.
constexpr const char* kBootstrap = R"JS(
(function () {
  'use strict';
  if (location.protocol !== 'app:' || location.host !== 'localhost' || window.__veltoShell) return;
  var ready = new Promise(function (resolve, reject) {
    var attempts = 0;
    function connect() {
      if (typeof qt !== 'undefined' && qt.webChannelTransport && typeof QWebChannel === 'function') {
        new QWebChannel(qt.webChannelTransport, function (channel) { resolve(channel.objects.velto); });
        return;
      }
      attempts += 1;
      if (attempts > 500) { reject(new Error('The Velto shell channel is not available')); return; }
      setTimeout(connect, 10);
    }
    connect();
  });
  Object.defineProperty(window, '__veltoShell', {
    value: Object.freeze({ ready: ready }), configurable: false, enumerable: false, writable: false,
  });
})();
)JS";

QString qwebchannel_source() {
  QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  // Ends the process, because without this library the bootstrap's test for QWebChannel could not
  // pass and app pages would wait only to see `ready` rejected.
  if (!file.open(QIODevice::ReadOnly)) qFatal("qwebchannel.js is missing from the Qt WebChannel resources");
  return QString::fromUtf8(file.readAll());
}

}  // namespace

QWebEngineScript shell_page_script() {
  QWebEngineScript script;
  script.setName(QStringLiteral("velto-shell"));
  // Runs before the page's own scripts, so they already find the replaced fetch and `__veltoShell`
  // in place.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  // The main world shares its globals with the page; from an isolated world, page code would see
  // neither `__veltoShell` nor the new fetch.
  script.setWorldId(QWebEngineScript::MainWorld);
  // A frame inside the page therefore keeps its native fetch and has no `__veltoShell` of its own.
  script.setRunsOnSubFrames(false);
  script.setSourceCode(qwebchannel_source() + QString::fromUtf8(kFetchShim) + QString::fromUtf8(kBootstrap));
  return script;
}

}  // namespace velto::shell
