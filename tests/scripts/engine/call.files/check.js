{Tomelet Function}
Language=JavaScript
{End}
tlSetVar("Declared", typeof kept);
