{Tomelet Function}
Language=JavaScript
{End}
var fine = 1;
noSuchFunction(fine);
