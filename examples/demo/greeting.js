{Tomelet Function}
Version=1.0
Language=JavaScript
Param=[Name]|Text
Param=[Result]|Variable
{End}
// The parameters are written into this text before it runs: "[Name]" is a string here.
var name = "[Name]";
var words = name.split(" ").length;
tlSetVar("[Result]", "JavaScript greets " + name + " (" + words + (words == 1 ? " word" : " words") + ").");
