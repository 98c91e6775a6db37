{Tomelet Function}
Language=JavaScript
{End}
while (true) {}
