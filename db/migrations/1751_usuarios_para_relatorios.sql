-- The users' view as the back-office and after-sales screens read it: besides the key, login, name and
-- branch, the person key, the name shown in lists, the branch's name and the deactivation date.
create or replace view vwUsuario as
select u.idPessoa as idUsuario, u.nmLogin, p.nmPessoa as nmUsuario, u.idFilial,
       u.idPessoa, trim(p.nmPessoa) as Usuario, trim(f.nmFilial) as nmFilial, u.dtInativo
  from segUsuario u
  join tbgPessoa p on p.idPessoa = u.idPessoa
  left join tbgFilial f on f.idFilial = u.idFilial;
