/*
 * Supplies the HTML page a Flash object's web view loads, and the script text that starts a movie
 * in it. The page defines window.tomeletFlash, whose functions the object calls by running script.
 * The page answers through window.prompt, with a marker in front of a JSON array holding a method
 * name and two strings.
 */
#include "objects/media/FlashHostPage.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tomelet {

QByteArray flashHostPage() {
    // Order inside the page matters: the fetch wrapper and the RufflePlayer config are set up in
    // the first script, before the second script loads ruffle.js. Fetches of tomelet-files:
    // addresses go through XMLHttpRequest and come back as a 200 Response carrying the request's
    // content type; every other address goes to the engine's own fetch. Each load removes the
    // earlier player element and makes a new one. A scaleMode outside 0 to 3 falls back to
    // showAll, and an empty backgroundColour leaves the option out.
    return QByteArrayLiteral(R"(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<style>html, body { margin: 0; width: 100%; height: 100%; overflow: hidden; }
#stage > * { width: 100%; height: 100%; display: block; }
#stage { width: 100%; height: 100%; }</style>
<script>
// This engine's fetch() refuses private schemes, which XMLHttpRequest reads; Ruffle fetches its
// code and the movie.
(function () {
  var engineFetch = window.fetch.bind(window);
  window.fetch = function (input, init) {
    var url = typeof input === "string" ? input : (input && input.url) || String(input);
    if (url.indexOf("tomelet-files:") !== 0) return engineFetch(input, init);
    return new Promise(function (resolve, reject) {
      var request = new XMLHttpRequest();
      request.open("GET", url);
      request.responseType = "arraybuffer";
      request.onload = function () {
        resolve(new Response(request.response, { status: 200, headers: {
          "Content-Type": request.getResponseHeader("Content-Type") || "" } }));
      };
      request.onerror = function () { reject(new TypeError("Failed to fetch " + url)); };
      request.send();
    });
  };
})();
window.RufflePlayer = { config: { polyfills: false, publicPath: "tomelet-files://player/",
  splashScreen: false, unmuteOverlay: "hidden", letterbox: "on",
  logLevel: "error", openUrlMode: "deny", warnOnUnsupportedContent: false } };
(function () {
  var marker = "\u0001tomelet-external\u0001";
  function tell(method, first, second) {
    window.prompt(marker + JSON.stringify([method, String(first), String(second || "")]), "");
  }
  var player = null;
  window.tomeletFlash = {
    load: function (settings) {
      var stage = document.getElementById("stage");
      if (player) stage.removeChild(player);
      player = window.RufflePlayer.newest().createPlayer();
      stage.appendChild(player);
      player.onFSCommand = function (command, args) {
        tell("fsCommand", command, args);
        return true;
      };
      player.addEventListener("loadeddata", function () { tell("loaded", ""); });
      var scales = ["showAll", "noBorder", "exactFit", "noScale"];
      var options = { url: settings.url, autoplay: settings.autoStart ? "on" : "off",
        allowScriptAccess: true, menu: settings.contextMenu,
        contextMenu: settings.contextMenu ? "on" : "off",
        scale: scales[settings.scaleMode] || "showAll" };
      if (settings.backgroundColour) options.backgroundColor = settings.backgroundColour;
      player.ruffle ? player.ruffle().load(options) : player.load(options);
      return true;
    },
    play: function () { if (player) player.play(); return !!player; },
    pause: function () { if (player) player.pause(); return !!player; },
    playing: function () { return !!player && player.isPlaying; },
    frames: function () {
      return player && player.metadata ? player.metadata.numFrames : 0;
    }
  };
})();
</script>
<script src="tomelet-files://player/ruffle.js"></script>
</head><body><div id="stage"></div></body></html>
)");
}

// The settings go in as JSON rather than pasted text, so the strings are quoted and escaped. The
// result reads window.tomeletFlash.load({...}) with the keys url, autoStart, backgroundColour,
// contextMenu and scaleMode.
QString flashLoadScript(const FlashMovieSettings& settings) {
    const QJsonObject object{{QStringLiteral("url"), settings.url},
                             {QStringLiteral("autoStart"), settings.autoStart},
                             {QStringLiteral("backgroundColour"), settings.backgroundColour},
                             {QStringLiteral("contextMenu"), settings.contextMenu},
                             {QStringLiteral("scaleMode"), settings.scaleMode}};
    return QStringLiteral("window.tomeletFlash.load(") +
           QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) +
           QStringLiteral(")");
}

} // namespace tomelet
