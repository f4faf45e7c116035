-- The outside parties' secrets came after the guard of secret rows: a check's refusal on their table never
-- echoes the row, and the reader's rights leave their value out.
select fnGuardaLinhasSecretas();
select fnDireitosDoLeitor();
