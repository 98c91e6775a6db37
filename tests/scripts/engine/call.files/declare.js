{Tomelet Function}
Language=JavaScript
{End}
var kept = "declared by an earlier call";
