-- A promotion's validity ends on or after its start, from any client as on its screens.

-- The validity's end on or after its start (the notice and false otherwise).
create or replace function fnPromocaoVigenciaEmOrdem(p_dtInicio timestamp, p_dtFinal timestamp) returns boolean
language plpgsql as $$
begin
    if p_dtFinal::date < p_dtInicio::date then
        perform fnAvisa('A data Inicial Não Pode Ser maior que a Data Final!');
        return false;
    end if;
    return true;
end $$;
insert into segRotinaInterna (nmRotina) values ('fnpromocaovigenciaemordem') on conflict do nothing;

create or replace function fnPromocaoCarenciaValida(p_nmPromocao varchar, p_dtInicio timestamp, p_dtFinal timestamp,
                                                    p_flZeraCarencia boolean, p_flZeraAdesao boolean,
                                                    p_flCarenciaReduzida boolean, p_nnQtdDias integer) returns boolean
language plpgsql as $$
begin
    if coalesce(trim(p_nmPromocao), '') = '' then
        perform fnAvisa('Informe o nome da Promoção');
        return false;
    end if;
    if length(trim(p_nmPromocao)) > 100 then
        perform fnAvisa('O nome da Promoção tem mais de 100 caracteres.');
        return false;
    end if;
    if not fnPromocaoDataValida(p_dtInicio, 'A data Inicio deve Conter uma Data Válida!')
       or not fnPromocaoDataValida(p_dtFinal, 'A data Final deve Conter uma Data Válida!') then
        return false;
    end if;
    if not fnPromocaoVigenciaEmOrdem(p_dtInicio, p_dtFinal) then
        return false;
    end if;
    if not (coalesce(p_flZeraCarencia, false) or coalesce(p_flZeraAdesao, false) or coalesce(p_flCarenciaReduzida, false)) then
        perform fnAvisa('Marque Pelo Menos uma das duas opções existente(zerar Carência E/ou Zerar Adesão)!');
        return false;
    end if;
    if coalesce(p_flZeraCarencia, false) and coalesce(p_flCarenciaReduzida, false) then
        perform fnAvisa('A promoção não pode ter zera Carência e Carência reduzida ao mesmo Tempo!');
        return false;
    end if;
    if coalesce(p_flCarenciaReduzida, false) and coalesce(p_nnQtdDias, 0) <= 0 then
        perform fnAvisa('Informe o tempo de Carência Reduzida!');
        return false;
    end if;
    return true;
end $$;

create or replace function fnPromocaoTipoVendaValida(p_idTipoVenda integer, p_dtInicio timestamp, p_dtFinal timestamp,
                                                     p_QtdFaturaMinima integer, p_QtdFaturaMaxima integer,
                                                     p_QtdFaturaMinimaPaga integer, p_QtdFaturaMinimaNaoEfetivado integer)
returns boolean
language plpgsql as $$
begin
    if not fnPromocaoDataValida(p_dtInicio, 'A data Inicio deve Conter uma Data Válida!')
       or not fnPromocaoDataValida(p_dtFinal, 'A data Final deve Conter uma Data Válida!') then
        return false;
    end if;
    if not fnPromocaoVigenciaEmOrdem(p_dtInicio, p_dtFinal) then
        return false;
    end if;
    if not exists (select 1 from comTipoVenda T where T.idTipoVenda = p_idTipoVenda and T.flPreContrato and not T.flDesativado) then
        perform fnAvisa('Informe o Tipo De Venda!');
        return false;
    end if;
    if p_QtdFaturaMinima is null or p_QtdFaturaMaxima is null or p_QtdFaturaMinima < 0
       or coalesce(p_QtdFaturaMinimaPaga, 0) < 0 or coalesce(p_QtdFaturaMinimaNaoEfetivado, 0) < 0 then
        perform fnAvisa('As quantidades de faturas não podem ser negativas.');
        return false;
    end if;
    if p_QtdFaturaMaxima < p_QtdFaturaMinima then
        perform fnAvisa('O valor Informado na Qtd. Minima da Contagem de Fatura é maior que a Qtd. Máxima!');
        return false;
    end if;
    return true;
end $$;

create or replace function fnPromocaoIndicouGanhouValida(p_nmPromocao varchar, p_dtInicio timestamp, p_dtFinal timestamp,
                                                         p_vlPorcentagem numeric, p_nnQtd integer) returns boolean
language plpgsql as $$
begin
    if coalesce(trim(p_nmPromocao), '') = '' then
        perform fnAvisa('Informe o nome da Promoção');
        return false;
    end if;
    if length(trim(p_nmPromocao)) > 150 then
        perform fnAvisa('O nome da Promoção tem mais de 150 caracteres.');
        return false;
    end if;
    if not fnPromocaoDataValida(p_dtInicio, 'Informe a data Inicial de Vigência da Promoção')
       or not fnPromocaoDataValida(p_dtFinal, 'Informe a data Final de Vigência da Promoção') then
        return false;
    end if;
    if not fnPromocaoVigenciaEmOrdem(p_dtInicio, p_dtFinal) then
        return false;
    end if;
    if p_vlPorcentagem is null or p_vlPorcentagem = 'NaN' or p_vlPorcentagem <= 0 then
        perform fnAvisa('O Percentual de Promoção Não pode ser negativo ou zero');
        return false;
    end if;
    if p_vlPorcentagem > 100 then
        perform fnAvisa('O Percentual de Promoção não pode passar de 100.');
        return false;
    end if;
    if coalesce(p_nnQtd, 0) <= 0 then
        perform fnAvisa('A qtd. Desconto Por Fatura Não pode ser negativo ou zero');
        return false;
    end if;
    return true;
end $$;
