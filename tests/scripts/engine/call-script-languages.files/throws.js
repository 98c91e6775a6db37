{Tomelet Function}
Language=JavaScript
{End}
throw "thrown by the function";
