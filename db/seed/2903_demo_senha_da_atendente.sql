-- The branch attendant's first password lasts as long as the other demo roles' do: it was due on the load day
-- itself, so the login the working day starts with wrote nothing until its password was changed.
update segUsuario set dtVencimentoSenha = current_date + 90
 where upper(nmLogin) = 'ANA.MOREIRA' and dtVencimentoSenha <= current_date;
