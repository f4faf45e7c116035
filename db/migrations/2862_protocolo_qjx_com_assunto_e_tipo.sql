-- A QJX protocol is saved with its subject and its type, from any client (an empty one used to be written
-- and listed with no subject).

create or replace function fnProtocoloQJXInvalido(p_dsAssunto varchar, p_dsProtocolo text, p_dtProtocolo timestamp,
                                                  p_idTipoProtocolo integer, p_idDestino integer, p_idStatus integer)
returns varchar
language plpgsql stable as $$
begin
    if nullif(trim(p_dsAssunto), '') is null then
        return 'Informe o Assunto do protocolo!';
    end if;
    if coalesce(p_idTipoProtocolo, 0) = 0 then
        return 'Selecione o Tipo do protocolo!';
    end if;
    if length(p_dsAssunto) > 200 then
        return 'O Assunto tem mais de 200 caracteres!';
    end if;
    if length(p_dsProtocolo) > 8000 then
        return 'A Descrição tem mais de 8000 caracteres!';
    end if;
    if fnValidaData(p_dtProtocolo, 'Data da Solicitação') is not null then
        return fnValidaData(p_dtProtocolo, 'Data da Solicitação');
    end if;
    if coalesce(p_idTipoProtocolo, 0) <> 0 and not exists (select 1 from qjxTipoProtocolo where idTipoProtocolo = p_idTipoProtocolo)
       or coalesce(p_idDestino, 0) <> 0 and not exists (select 1 from qjxDestino where idDestino = p_idDestino)
       or coalesce(p_idStatus, 0) <> 0 and not exists (select 1 from qjxStatus where idStatus = p_idStatus) then
        return 'Tipo, destino ou status inexistente!';
    end if;
    return null;
end $$;
