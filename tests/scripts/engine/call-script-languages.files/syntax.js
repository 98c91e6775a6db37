{Tomelet Function}
Language=JavaScript
{End}
var x = ;
