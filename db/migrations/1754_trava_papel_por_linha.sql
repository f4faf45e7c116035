-- Role changes of one user (password, digest upgrade, activation) are serialised on a counter row that
-- only the owner's routines lock, like the other counters: an advisory key could be held by any client
-- and stop that user's password change.
create or replace function fnTravaPapel(p_nmPapel varchar) returns void
language plpgsql as $$
begin
    perform fnTravaContador('segUsuario.nmPapel', hashtext(coalesce(p_nmPapel, '')));
end $$;
