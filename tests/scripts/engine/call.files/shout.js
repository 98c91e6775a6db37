{Tomelet Function}
Language=JavaScript
Param=[Name]|Text
Param=[Count]|Number
Param=[Out]|Variable
{End}
var text = "[Name]".toUpperCase();
for (var i = 1; i < [Count]; ++i) text += "!";
tlSetVar("[Out]", text);
Publication.tlSetVar("Length", text.length);
tlExecAction('AlertBox "from JavaScript" "' + tlGetVar("[Out]") + ' ' + Publication.tlGetVar("Length") + '"');
