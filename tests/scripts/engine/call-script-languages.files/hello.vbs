{Tomelet Function}
Language=VBScript
Param=[Name]|Text
{End}
MsgBox "[Name]"
