{Tomelet Function}
Language=JScript
{End}
tlSetVar("Seen", tlGetVar("Caller"));
