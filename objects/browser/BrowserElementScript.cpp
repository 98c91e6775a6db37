/*
 * Builds the page script that reads or sets form elements. elementScript splits an element path
 * into frame, form and name, then packs these with the value into a JSON argument list. It appends
 * that list to a call of a fixed page function, wrapped in JSON.stringify so that the page hands
 * back text. The page function walks same-origin frames recursively, collects the matching inputs,
 * selects, textareas and buttons, and answers with an array. When reading, a radio group gives its
 * checked value, checked boxes are joined by "+", and selected option texts are joined by "\r".
 * When setting, a list takes "|"-separated texts, and each changed element fires a bubbling change
 * event.
 */
#include "objects/browser/BrowserElementScript.h"

#include "objects/core/PlayerText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tomelet {
namespace {

// Frames are entered where the page lets us in (same origin); each document's forms of that
// name, or all its elements when it has no forms; radio buttons, check boxes and lists as
// form authors expect them.
constexpr char ElementFunction[] =
    R"((function (frameName, formName, name, setting, value, valueIsTrue) {
  function same(a, b) { return a.trim().toUpperCase() === b.toUpperCase(); }
  function documents(doc) {
    var frames = doc.querySelectorAll("frame, iframe");
    if (frames.length === 0) return [doc];
    var found = [];
    for (var i = 0; i < frames.length; ++i) {
      var frame = frames[i];
      if (frameName !== "" && !same(frame.name || frame.id || "", frameName)) continue;
      var inner = null;
      try { inner = frame.contentDocument; } catch (e) {}
      if (inner) found = found.concat(documents(inner));
    }
    return found;
  }
  var elements = [];
  documents(document).forEach(function (doc) {
    var holders = doc.forms.length ? Array.prototype.filter.call(doc.forms, function (form) {
      return formName === "" || same(form.name || form.id || "", formName);
    }) : [doc];
    holders.forEach(function (holder) {
      var all = holder.querySelectorAll("input, select, textarea, button");
      for (var i = 0; i < all.length; ++i)
        if (same(all[i].name || all[i].id || "", name)) elements.push(all[i]);
    });
  });
  if (elements.length === 0) return ["missing"];
  var kind = (elements[0].type || "").toLowerCase();
  if (!setting) {
    if (kind === "radio") {
      for (var r = 0; r < elements.length; ++r) if (elements[r].checked) return ["ok", elements[r].value];
      return ["ok", ""];
    }
    if (kind === "checkbox") {
      var ticked = elements.filter(function (box) { return box.checked; }).map(function (box) {
        return box.hasAttribute("value") ? box.value : "Checked";
      });
      return ["ok", ticked.join("+")];
    }
    var first = elements[0];
    if (first.tagName === "SELECT")
      return ["ok", Array.prototype.filter.call(first.options, function (o) { return o.selected; })
                      .map(function (o) { return o.text; }).join("\r")];
    return ["ok", first.value];
  }
  var fileAt = null;
  elements.forEach(function (element) {
    var type = (element.type || "").toLowerCase();
    if (type === "file") {
      // Only a user's click opens the file chooser: where to click, in the middle of the view.
      if (fileAt === null) {
        element.scrollIntoView({ block: "center", inline: "center" });
        var box = element.getBoundingClientRect();
        fileAt = [box.left + box.width / 2, box.top + box.height / 2];
        for (var view = element.ownerDocument.defaultView; view.frameElement; view = view.parent) {
          var frameBox = view.frameElement.getBoundingClientRect();
          fileAt[0] += frameBox.left;
          fileAt[1] += frameBox.top;
        }
      }
      return;
    }
    if (type === "radio") {
      if (element.value === value) element.checked = true;
    } else if (type === "checkbox") {
      element.checked = element.hasAttribute("value") ? value.indexOf(element.value) >= 0 : valueIsTrue;
    } else if (element.tagName === "SELECT") {
      var wanted = value.split("|").join("\r").toUpperCase() + "\r";
      Array.prototype.forEach.call(element.options, function (o) {
        o.selected = wanted.indexOf(o.text.toUpperCase() + "\r") >= 0;
      });
    } else {
      element.value = value;
    }
    element.dispatchEvent(new Event("change", { bubbles: true }));
  });
  return fileAt === null ? ["ok", ""] : ["ok", "", fileAt];
}))";

} // namespace

QString elementScript(std::string_view elementPath, const QString* value, bool valueIsTrue) {
    QString path = toQString(elementPath);
    QString frame;
    QString form;
    // Only the first dot splits off the frame. For "main.order:qty" the frame is "main" and
    // "order:qty" is left for the form and name.
    if (const qsizetype dot = path.indexOf(QLatin1Char('.')); dot >= 0) {
        frame = path.left(dot).trimmed();
        path = path.mid(dot + 1);
    }
    // The first colon ends the form, so "order:qty" gives form "order" and name "qty". With
    // neither sign present, the whole path is the name, and frame and form stay empty so that they
    // match all.
    if (const qsizetype colon = path.indexOf(QLatin1Char(':')); colon >= 0) {
        form = path.left(colon).trimmed();
        path = path.mid(colon + 1);
    }
    // The order follows the page function's parameters: frameName, formName, name, setting, value,
    // valueIsTrue. A read passes setting false and an empty value.
    const QJsonArray arguments{
        frame, form, path.trimmed(), value != nullptr, value ? *value : QString(), valueIsTrue};
    // Compact JSON of the array, for example ["","order","qty",true,"5",false]. Cutting the outer
    // brackets leaves a ready argument list, so each text reaches the page quoted and escaped by
    // JSON rather than pasted in raw.
    const QString list = QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
    // The function is called at once and its array goes through JSON.stringify, so the script's
    // result is JSON text for the caller to parse.
    return QLatin1String("JSON.stringify(") + QLatin1String(ElementFunction) + QLatin1Char('(') +
           list.mid(1, list.size() - 2) + QLatin1String("))");
}

} // namespace tomelet
