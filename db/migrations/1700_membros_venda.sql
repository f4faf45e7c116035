-- The members of a sale: the services sold with their values and waiting periods, the holder's and the
-- dependants' individual memberships and adhesions, the dependants, the insured persons and the coverage
-- beneficiaries. Every write checks the user's codes and takes its author from the session.

-- ---------------------------------------------------------------- columns
alter table comServicoVenda
    add column if not exists idUsuarioAdiciona integer references segUsuario (idPessoa),
    add column if not exists dtAdicionada timestamp,
    add column if not exists vlServico numeric(15,2);
comment on column comServicoVenda.vlAdesaoVenda is 'Adhesion value of the service in this sale (the catalogue''s when null).';

alter table comDependenteVenda
    add column if not exists flZeraCarencia boolean not null default false,
    add column if not exists dtCarencia date,
    add column if not exists idDependenteVendaSuperior integer references comDependenteVenda (idDependenteVenda),
    add column if not exists idUsuarioCorrecao integer references segUsuario (idPessoa);

alter table comDependenteCobertura
    add column if not exists idParentescoCobertura integer references TbgParentesco (idParentesco),
    add column if not exists idUsuarioCorrecao integer references segUsuario (idPessoa);

create index if not exists ix_comAdesoesServicoCliente_venda on comAdesoesServicoCliente (idVenda);

-- Configured sets of the members' rules: the single plans whose dependants may be insured, the plans whose
-- additional dependants need every birth date (and their wider set on a contract), and the kinships insured
-- up to 75 and up to 21 years.
insert into tbgConstanteId (nmGrupo, nnValor) values
    ('PlanoDependenteSegurado', 1468), ('PlanoDependenteSegurado', 1469),
    ('PlanoDependenteSegurado', 1474), ('PlanoDependenteSegurado', 1475),
    ('PlanoAdicionalIdade', 1467), ('PlanoAdicionalIdade', 1469), ('PlanoAdicionalIdade', 1474),
    ('PlanoAdicionalIdadeContrato', 1467), ('PlanoAdicionalIdadeContrato', 1469),
    ('PlanoAdicionalIdadeContrato', 1474), ('PlanoAdicionalIdadeContrato', 1652),
    ('PlanoAdicionalIdadeContrato', 1654),
    ('ParentescoSeguradoAte75', 3), ('ParentescoSeguradoAte21', 34)
on conflict do nothing;

-- ---------------------------------------------------------------- reads
create or replace view vwComServicosAdesaoVenda as
select SV.idServicoVenda, SV.idVenda, SV.idServico, S.dsServico,
       coalesce(SV.vlServico, S.vlServico) as vlServico,
       coalesce(SV.vlAdesaoVenda, S.vlAdesao) as vlAdesao,
       SV.dtAdesao, SV.dtCarencia, SV.idFuncionario, SV.idUsuarioAdiciona, SV.dtAdicionada,
       S.flUnico, S.flSeguro, S.flCobrancaIndividual, S.flAcessoTeleMedicina, S.flQuorvane, S.flPorDependente,
       coalesce(S.qtDependentes, 0) as qtDependentes, coalesce(S.qtDependentesAdicionais, 0) as qtDependentesAdicionais
  from comServicoVenda SV
  join cntServico S on S.idServico = SV.idServico;

-- The services a dependant joined individually, as one text.
create or replace function fnServicosDependenteVenda(p_idDependenteVenda integer, p_idVenda integer) returns varchar
language sql stable as $$
    select coalesce(string_agg(S.dsServico, ', ' order by S.dsServico), '')
      from comServicoCliente SC join cntServico S on S.idServico = SC.idServico
     where SC.idDependenteVenda = p_idDependenteVenda and SC.idVenda = p_idVenda
$$;

-- Insured persons a sale allows: one per insurance service not billed individually.
create or replace function fn_RetornaQtdSeguradoPorVenda(p_idVenda integer) returns integer
language sql stable as $$
    select count(*)::integer
      from comServicoVenda SV join cntServico S on S.idServico = SV.idServico
     where SV.idVenda = p_idVenda and S.flSeguro and not S.flCobrancaIndividual
$$;

-- Days of waiting period of a member: the band of the member's age today for the contract type and the
-- service (both ends included, the first rule wins), 90 without one.
create or replace function fnDiasCarenciaMembro(p_idTipoContrato integer, p_idServico integer, p_dtNascimento date)
returns integer
language sql stable as $$
    select coalesce((select CA.qtDiasCarencia from cntCarencia CA
                      where CA.idTipoContrato = p_idTipoContrato and CA.idServico = p_idServico
                        and CA.nrIdadeDe <= fnCalculaIdade(p_dtNascimento, current_date)
                        and CA.nrIdadeAte >= fnCalculaIdade(p_dtNascimento, current_date)
                      order by CA.idCarencia limit 1), 90)
$$;

-- Whether the sale's request was attended and whether it has a live invoice.
create or replace function fnVendaAtendida(p_idVenda integer) returns boolean
language sql stable as $$
    select exists (select 1 from comVenda V join cpdSolicitacao S on S.idSolicitacao = V.idSolicitacao
                    where V.idVenda = p_idVenda and S.dtAtendida is not null)
$$;
create or replace function fnVendaTemFatura(p_idVenda integer) returns boolean
language sql stable as $$
    select exists (select 1 from comFaturaVenda FV join cntFatura F on F.idFatura = FV.idFatura
                    where FV.idVenda = p_idVenda and not F.flExcluida)
$$;

-- Common refusals of the members' writes; null when the write may go on.
create or replace function fnRecusaMembroVenda(p_idVenda integer) returns boolean
language plpgsql as $$
begin
    if not fnChecaPermissao(array[109000008, 109000009], 'Sem permissão para Alterar nesta janela!') then
        return true;
    end if;
    if not exists (select 1 from comVenda where idVenda = p_idVenda) then
        perform fnAvisa('Pré-contrato inexistente!');
        return true;
    end if;
    if fnVendaAtendida(p_idVenda) then
        perform fnAvisa('Esta Solicitação já foi Atendida pelo CPD!');
        return true;
    end if;
    return false;
end $$;

-- ---------------------------------------------------------------- services sold
create or replace function SPIcomServicoVenda(
    out p_idServicoVenda integer, p_idVenda integer, p_idServico integer, p_idUsuarioAdiciona integer,
    p_dtAdicionada timestamp, p_dtAdesao date, p_dtCarencia date, p_cdRefInicio varchar, p_cdRefFim varchar,
    p_idFuncionario integer, p_vlServico numeric, p_vlAdesao numeric, out p_Retorno integer)
language plpgsql as $$
declare
    v_unico boolean;
begin
    p_Retorno := -1;
    if fnRecusaMembroVenda(p_idVenda) then
        return;
    end if;
    select S.flUnico into v_unico from cntServico S where S.idServico = p_idServico;
    if not found then
        perform fnAvisa('Escolha um Serviço pra adicionar!');
        return;
    end if;
    if p_dtAdesao is null then
        perform fnAvisa('ATENÇÃO! A data de Adesão é inválida!');
        return;
    end if;
    if p_dtCarencia is null then
        perform fnAvisa('ATENÇÃO! A data de Carência é inválida!');
        return;
    end if;
    if fnVendaTemFatura(p_idVenda) then
        perform fnAvisa(E'A fatura de adesão foi gerada.\nNão é possível inserir outros serviços');
        return;
    end if;
    if v_unico and exists (select 1 from comServicoVenda SV join cntServico S on S.idServico = SV.idServico
                            where SV.idVenda = p_idVenda and S.flUnico) then
        perform fnAvisa('Só é permitido adicionar um Serviço Único!');
        return;
    end if;
    insert into comServicoVenda (idVenda, idServico, idUsuarioAdiciona, dtAdicionada, dtAdesao, dtCarencia,
                                 cdRefInicio, cdRefFim, idFuncionario, vlServico, vlAdesaoVenda)
    values (p_idVenda, p_idServico, fnUsuarioSessao(), localtimestamp, p_dtAdesao, p_dtCarencia,
            nullif(p_cdRefInicio, ''), nullif(p_cdRefFim, ''), nullif(p_idFuncionario, 0), p_vlServico, p_vlAdesao)
    returning idServicoVenda into p_idServicoVenda;
    p_Retorno := 1;
end $$;

create or replace function SPUcomServicoVenda2(
    p_idServicoVenda integer, p_idServico integer, p_idUsuarioAdiciona integer, p_dtAdesao date, p_dtCarencia date,
    p_idFuncionario integer, p_vlServico numeric, p_vlAdesao numeric, out p_Retorno integer)
language plpgsql as $$
declare
    v_idVenda integer;
begin
    p_Retorno := -1;
    select idVenda into v_idVenda from comServicoVenda where idServicoVenda = p_idServicoVenda;
    if not found then
        perform fnChecaPermissao(array[109000008, 109000009], 'Sem permissão para Alterar nesta janela!');
        perform fnAvisa('Serviço do pré-contrato inexistente!');
        return;
    end if;
    if fnRecusaMembroVenda(v_idVenda) then
        return;
    end if;
    if not exists (select 1 from cntServico where idServico = p_idServico) then
        perform fnAvisa('Escolha um Serviço pra adicionar!');
        return;
    end if;
    if p_dtAdesao is null or p_dtCarencia is null then
        perform fnAvisa(case when p_dtAdesao is null then 'ATENÇÃO! A data de Adesão é inválida!'
                             else 'ATENÇÃO! A data de Carência é inválida!' end);
        return;
    end if;
    -- A change cannot make a second single plan either.
    if (select flUnico from cntServico where idServico = p_idServico)
       and exists (select 1 from comServicoVenda SV join cntServico S on S.idServico = SV.idServico
                    where SV.idVenda = v_idVenda and S.flUnico and SV.idServicoVenda <> p_idServicoVenda) then
        perform fnAvisa('Só é permitido adicionar um Serviço Único!');
        return;
    end if;
    update comServicoVenda
       set idServico = p_idServico, idUsuarioAdiciona = fnUsuarioSessao(), dtAdesao = p_dtAdesao,
           dtCarencia = p_dtCarencia, idFuncionario = nullif(p_idFuncionario, 0), vlServico = p_vlServico,
           vlAdesaoVenda = p_vlAdesao
     where idServicoVenda = p_idServicoVenda;
    p_Retorno := 1;
end $$;

create or replace function SPDcomServicoVenda(p_idServicoVenda integer, inout p_Retorno integer default null)
language plpgsql as $$
declare
    v_idVenda integer;
begin
    p_Retorno := -1;
    select idVenda into v_idVenda from comServicoVenda where idServicoVenda = p_idServicoVenda;
    if not found then
        perform fnChecaPermissao(array[109000008, 109000009], 'Sem permissão para Alterar nesta janela!');
        perform fnAvisa('Selecione o serviço que deseja excluir!');
        return;
    end if;
    if fnRecusaMembroVenda(v_idVenda) then
        return;
    end if;
    if fnVendaTemFatura(v_idVenda) then
        perform fnAvisa(E'Já Existe Fatura Lançada para este Pré-Contrato!\nImpossível Excluir o Serviço!');
        return;
    end if;
    delete from comServicoVenda where idServicoVenda = p_idServicoVenda;
    p_Retorno := 1;
end $$;

-- ---------------------------------------------------------------- individual memberships and adhesions
create or replace function fnDependenteDaVenda(p_idVenda integer, p_idDependenteVenda integer) returns boolean
language sql stable as $$
    select p_idDependenteVenda is null
        or exists (select 1 from comDependenteVenda D where D.idDependenteVenda = p_idDependenteVenda
                      and D.idVenda = p_idVenda and not D.flExcluido)
$$;

create or replace function SPIcomServicoCliente(
    out p_idRegistro integer, p_idServico integer, p_idVenda integer, p_idDependenteVenda integer,
    out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if fnRecusaMembroVenda(p_idVenda) then
        return;
    end if;
    if not fnDependenteDaVenda(p_idVenda, nullif(p_idDependenteVenda, 0)) then
        perform fnAvisa('Não Identificado o Dependente');
        return;
    end if;
    if not exists (select 1 from comServicoVenda SV join cntServico S on S.idServico = SV.idServico
                    where SV.idVenda = p_idVenda and SV.idServico = p_idServico and S.flCobrancaIndividual) then
        perform fnAvisa('Selecione o Plano Individual que deseja Incluir');
        return;
    end if;
    select idServicoCliente into p_idRegistro from comServicoCliente
     where idVenda = p_idVenda and idServico = p_idServico
       and idDependenteVenda is not distinct from nullif(p_idDependenteVenda, 0);
    if p_idRegistro is null then
        insert into comServicoCliente (idVenda, idServico, idDependenteVenda)
        values (p_idVenda, p_idServico, nullif(p_idDependenteVenda, 0))
        returning idServicoCliente into p_idRegistro;
    end if;
    p_Retorno := 1;
end $$;

create or replace function SPDcomServicoCliente(p_idRegistro integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_idVenda integer;
begin
    p_Retorno := -1;
    select idVenda into v_idVenda from comServicoCliente where idServicoCliente = p_idRegistro;
    if not found then
        perform fnChecaPermissao(array[109000008, 109000009], 'Sem permissão para Alterar nesta janela!');
        perform fnAvisa('Selecione o Plano Individual que deseja remover');
        return;
    end if;
    if fnRecusaMembroVenda(v_idVenda) then
        return;
    end if;
    delete from comServicoCliente where idServicoCliente = p_idRegistro;
    p_Retorno := 1;
end $$;

create or replace function SPDcomServicoCliente_PorServico(p_idServico integer, p_idVenda integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if fnRecusaMembroVenda(p_idVenda) then
        return;
    end if;
    delete from comServicoCliente where idVenda = p_idVenda and idServico = p_idServico;
    p_Retorno := 1;
end $$;

create or replace function SPIcomAdesoesServicoCliente(
    out p_idRegistro integer, p_idVenda integer, p_idDependenteVenda integer, p_idServicoVenda integer,
    p_dtAdesao date, p_dtCarencia date, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if fnRecusaMembroVenda(p_idVenda) then
        return;
    end if;
    if not exists (select 1 from comServicoVenda where idServicoVenda = p_idServicoVenda and idVenda = p_idVenda) then
        perform fnAvisa('Selecione o Plano que deseja Incluir a Adesão');
        return;
    end if;
    if not fnDependenteDaVenda(p_idVenda, nullif(p_idDependenteVenda, 0)) then
        perform fnAvisa('Não Identificado o Dependente');
        return;
    end if;
    if p_dtAdesao is null then
        perform fnAvisa('Data de Adesão Invalida');
        return;
    end if;
    if p_dtCarencia is null then
        perform fnAvisa('Data de Carência Invalida');
        return;
    end if;
    insert into comAdesoesServicoCliente (idVenda, idDependenteVenda, idServicoVenda, dtAdesao, dtCarencia)
    values (p_idVenda, nullif(p_idDependenteVenda, 0), p_idServicoVenda, p_dtAdesao, p_dtCarencia)
    returning idRegistro into p_idRegistro;
    p_Retorno := 1;
end $$;

create or replace function SPDcomAdesoesServicoCliente(p_idRegistro integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_idVenda integer;
begin
    p_Retorno := -1;
    select idVenda into v_idVenda from comAdesoesServicoCliente where idRegistro = p_idRegistro;
    if not found then
        perform fnChecaPermissao(array[109000008, 109000009], 'Sem permissão para Alterar nesta janela!');
        perform fnAvisa('Selecione a Adesão que deseja remover');
        return;
    end if;
    if fnRecusaMembroVenda(v_idVenda) then
        return;
    end if;
    delete from comAdesoesServicoCliente where idRegistro = p_idRegistro;
    p_Retorno := 1;
end $$;

create or replace function SPDcomAdesoesServicoCliente_Servico_Cliente(
    p_idVenda integer, p_idServicoVenda integer, p_idDependenteVenda integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if fnRecusaMembroVenda(p_idVenda) then
        return;
    end if;
    delete from comAdesoesServicoCliente
     where idVenda = p_idVenda and idServicoVenda = p_idServicoVenda
       and idDependenteVenda is not distinct from nullif(p_idDependenteVenda, 0);
    p_Retorno := 1;
end $$;

-- ---------------------------------------------------------------- insured persons
create or replace function SPUcomVenda_flAbriuMaoDoSeguro(p_idVenda integer, p_flAbriuMaoDoSeguro boolean,
    out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if fnRecusaMembroVenda(p_idVenda) then
        return;
    end if;
    update comVenda set flAbriuMaoDoSeguro = coalesce(p_flAbriuMaoDoSeguro, false) where idVenda = p_idVenda;
    p_Retorno := 1;
end $$;

-- The insured mark of the holder (p_flTitular, p_idChave the sale) or of a dependant (p_idChave the dependant).
-- Unmarking also drops the person's insured services.
create or replace function SPUcomVenda_Assegurado(p_idChave integer, p_flAssegurado boolean, p_flTitular boolean,
    out p_Retorno integer)
language plpgsql as $$
declare
    v_idVenda integer;
begin
    p_Retorno := -1;
    if coalesce(p_flTitular, false) then
        v_idVenda := p_idChave;
    else
        select idVenda into v_idVenda from comDependenteVenda where idDependenteVenda = p_idChave and not flExcluido;
    end if;
    if v_idVenda is null then
        perform fnChecaPermissao(array[109000008, 109000009], 'Sem permissão para Alterar nesta janela!');
        perform fnAvisa('Selecione a Pessoa que deseja remover o Assegurado!');
        return;
    end if;
    if fnRecusaMembroVenda(v_idVenda) then
        return;
    end if;
    if coalesce(p_flTitular, false) then
        update comVenda set flAsseguradoG36 = coalesce(p_flAssegurado, false) where idVenda = v_idVenda;
        if not coalesce(p_flAssegurado, false) then
            delete from comVendaSegurado where idVenda = v_idVenda and idDependenteVenda is null;
        end if;
    else
        update comDependenteVenda set flAsseguradoG36 = coalesce(p_flAssegurado, false) where idDependenteVenda = p_idChave;
        if not coalesce(p_flAssegurado, false) then
            delete from comVendaSegurado where idDependenteVenda = p_idChave;
        end if;
    end if;
    p_Retorno := 1;
end $$;

create or replace function SPIcomVendaSegurado(out p_idRegistro integer, p_idVenda integer, p_idServico integer,
    p_idDependenteVenda integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if fnRecusaMembroVenda(p_idVenda) then
        return;
    end if;
    if not fnDependenteDaVenda(p_idVenda, nullif(p_idDependenteVenda, 0)) then
        perform fnAvisa('Não Identificado o Dependente');
        return;
    end if;
    if not exists (select 1 from comServicoVenda SV join cntServico S on S.idServico = SV.idServico
                    where SV.idVenda = p_idVenda and SV.idServico = p_idServico and S.flSeguro) then
        perform fnAvisa('Esta Venda Não possui serviço único com Seguro!');
        return;
    end if;
    select idVendaSegurado into p_idRegistro from comVendaSegurado
     where idVenda = p_idVenda and idServico = p_idServico
       and idDependenteVenda is not distinct from nullif(p_idDependenteVenda, 0);
    if p_idRegistro is null then
        insert into comVendaSegurado (idVenda, idServico, idDependenteVenda)
        values (p_idVenda, p_idServico, nullif(p_idDependenteVenda, 0))
        returning idVendaSegurado into p_idRegistro;
    end if;
    p_Retorno := 1;
end $$;

create or replace function SPUcomVenda_AsseguradoTodos(p_idVenda integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if fnRecusaMembroVenda(p_idVenda) then
        return;
    end if;
    update comVenda set flAsseguradoG36 = false where idVenda = p_idVenda;
    update comDependenteVenda set flAsseguradoG36 = false where idVenda = p_idVenda and flAsseguradoG36;
    delete from comVendaSegurado where idVenda = p_idVenda;
    p_Retorno := 1;
end $$;

-- ---------------------------------------------------------------- dependants
-- A CPF is refused when it is given and fails the check digits (eleven equal digits included).
create or replace function fnCPFRecusado(p_cdCPF varchar) returns boolean
language plpgsql immutable as $$
declare
    d varchar := regexp_replace(coalesce(p_cdCPF, ''), '\D', '', 'g');
    s integer;
    r integer;
begin
    if d = '' then
        return false;
    end if;
    if length(d) <> 11 or d ~ '^(\d)\1{10}$' then
        return true;
    end if;
    for k in 9..10 loop
        s := 0;
        for i in 1..k loop
            s := s + substr(d, i, 1)::integer * (k + 2 - i);
        end loop;
        r := (s * 10) % 11 % 10;
        if r <> substr(d, k + 1, 1)::integer then
            return true;
        end if;
    end loop;
    return false;
end $$;

create or replace function fnRecusaDadosDependente(p_nmDependente varchar, p_cdCPF varchar, p_dtNascimento date,
    p_idParentesco integer) returns boolean
language plpgsql as $$
begin
    if coalesce(trim(p_nmDependente), '') = '' then
        perform fnAvisa('ATENÇÃO! O nome do dependente é obrigatório!');
    elsif length(trim(p_nmDependente)) > 60 then
        perform fnAvisa('ATENÇÃO! O nome do dependente tem mais de 60 letras!');
    elsif p_dtNascimento is null or p_dtNascimento > current_date then
        perform fnAvisa('ATENÇÃO! A data de nascimento é obrigatória para o dependente!');
    elsif p_idParentesco is null or not exists (select 1 from TbgParentesco where idParentesco = p_idParentesco) then
        perform fnAvisa('ATENÇÃO! O parentesco é obrigatório!');
    elsif fnCPFRecusado(p_cdCPF) then
        perform fnAvisa('ATENÇÃO! O número do CPF é inválido!');
    else
        return false;
    end if;
    return true;
end $$;

create or replace function SPIcomDependenteVenda(
    out p_idDependenteVenda integer, p_idVenda integer, p_nmDependente varchar, p_cdRG varchar, p_cdCPF varchar,
    p_dtNascimento date, p_idParentesco integer, p_flAdicional boolean, p_cdTelefones varchar, p_cdFoneSMS varchar,
    p_flZeraCarencia boolean, p_flMasculino boolean, p_flSegurado boolean, p_dtCarencia date, p_idGenero integer,
    p_idDependenteVendaSuperior integer, p_dsEmail varchar, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if fnRecusaMembroVenda(p_idVenda) or fnRecusaDadosDependente(p_nmDependente, p_cdCPF, p_dtNascimento, p_idParentesco) then
        return;
    end if;
    if nullif(p_idDependenteVendaSuperior, 0) is not null
       and not fnDependenteDaVenda(p_idVenda, p_idDependenteVendaSuperior) then
        perform fnAvisa('Dependente superior inexistente neste pré-contrato!');
        return;
    end if;
    insert into comDependenteVenda (idVenda, nmDependente, cdRG, cdCPF, dtNascimento, idParentesco, flAdicional,
                                    cdTelefones, cdFoneSMS, flZeraCarencia, flMasculino, flSegurado, dtCarencia,
                                    idGenero, idDependenteVendaSuperior, dsEmail)
    values (p_idVenda, trim(p_nmDependente), nullif(trim(p_cdRG), ''),
            nullif(regexp_replace(coalesce(p_cdCPF, ''), '\D', '', 'g'), ''), p_dtNascimento, p_idParentesco,
            coalesce(p_flAdicional, false), nullif(p_cdTelefones, ''),
            nullif(left(regexp_replace(coalesce(p_cdFoneSMS, ''), '\D', '', 'g'), 11), ''),
            coalesce(p_flZeraCarencia, false), p_flMasculino, coalesce(p_flSegurado, false), p_dtCarencia,
            coalesce(p_idGenero, 1), nullif(p_idDependenteVendaSuperior, 0), nullif(trim(p_dsEmail), ''))
    returning idDependenteVenda into p_idDependenteVenda;
    p_Retorno := 1;
end $$;

create or replace function SPUcomDependenteVenda(
    p_idDependenteVenda integer, p_nmDependente varchar, p_cdRG varchar, p_cdCPF varchar, p_dtNascimento date,
    p_idParentesco integer, p_cdTelefones varchar, p_cdFoneSMS varchar, p_flMasculino boolean, p_flSegurado boolean,
    p_dtCarencia date, p_idGenero integer, p_idDependenteVendaSuperior integer, p_dsEmail varchar,
    out p_Retorno integer)
language plpgsql as $$
declare
    v_idVenda integer;
begin
    p_Retorno := -1;
    select idVenda into v_idVenda from comDependenteVenda where idDependenteVenda = p_idDependenteVenda and not flExcluido;
    if not found then
        perform fnChecaPermissao(array[109000008, 109000009], 'Sem permissão para Alterar nesta janela!');
        perform fnAvisa('Não Identificado o Dependente');
        return;
    end if;
    if fnRecusaMembroVenda(v_idVenda) or fnRecusaDadosDependente(p_nmDependente, p_cdCPF, p_dtNascimento, p_idParentesco) then
        return;
    end if;
    if nullif(p_idDependenteVendaSuperior, 0) = p_idDependenteVenda
       or (nullif(p_idDependenteVendaSuperior, 0) is not null and not fnDependenteDaVenda(v_idVenda, p_idDependenteVendaSuperior)) then
        perform fnAvisa('Dependente superior inexistente neste pré-contrato!');
        return;
    end if;
    update comDependenteVenda
       set nmDependente = trim(p_nmDependente), cdRG = nullif(trim(p_cdRG), ''),
           cdCPF = nullif(regexp_replace(coalesce(p_cdCPF, ''), '\D', '', 'g'), ''), dtNascimento = p_dtNascimento,
           idParentesco = p_idParentesco, cdTelefones = nullif(p_cdTelefones, ''),
           cdFoneSMS = nullif(left(regexp_replace(coalesce(p_cdFoneSMS, ''), '\D', '', 'g'), 11), ''),
           flMasculino = p_flMasculino, flSegurado = coalesce(p_flSegurado, false), dtCarencia = p_dtCarencia,
           idGenero = coalesce(p_idGenero, 1), idDependenteVendaSuperior = nullif(p_idDependenteVendaSuperior, 0),
           dsEmail = nullif(trim(p_dsEmail), '')
     where idDependenteVenda = p_idDependenteVenda;
    p_Retorno := 1;
end $$;

create or replace function SPDcomDependenteVenda_flExcluido(p_idDependenteVenda integer, p_idUsuarioCorrecao integer,
    out p_Retorno integer)
language plpgsql as $$
declare
    v_idVenda integer;
begin
    p_Retorno := -1;
    select idVenda into v_idVenda from comDependenteVenda where idDependenteVenda = p_idDependenteVenda and not flExcluido;
    if not found then
        perform fnChecaPermissao(array[109000008, 109000009], 'Sem permissão para Alterar nesta janela!');
        perform fnAvisa('Selecione o Dependente que deseja excluir!');
        return;
    end if;
    if fnRecusaMembroVenda(v_idVenda) then
        return;
    end if;
    update comDependenteVenda set flExcluido = true, flAsseguradoG36 = false, idUsuarioCorrecao = fnUsuarioSessao()
     where idDependenteVenda = p_idDependenteVenda;
    delete from comVendaSegurado where idDependenteVenda = p_idDependenteVenda;
    p_Retorno := 1;
end $$;

-- ---------------------------------------------------------------- coverage beneficiaries
-- Refusal of a beneficiary row: data, the insured person, and the coverage's limit for that person
-- (qtdBeneficiario per insurance service of the person; a row staying in its coverage is not counted twice).
create or replace function fnRecusaBeneficiario(p_idVenda integer, p_idCobertura integer, p_nmDependenteCobertura varchar,
    p_cdCPFCobertura varchar, p_dtNascimentoCobertura date, p_vlPorcentagem numeric, p_idDependenteVenda integer,
    p_idServicoSeguro integer, p_idLinha integer) returns boolean
language plpgsql as $$
declare
    v_qtd integer;
    v_planos integer;
    v_count integer;
begin
    if fnCPFRecusado(p_cdCPFCobertura) or coalesce(p_cdCPFCobertura, '') = '' then
        perform fnAvisa('ATENÇÃO! O número do CPF é inválido!');
        return true;
    end if;
    if p_dtNascimentoCobertura is null then
        perform fnAvisa('A Data de Nascimento está errada!');
        return true;
    end if;
    select qtdBeneficiario into v_qtd from cntCobertura where idCobertura = p_idCobertura;
    if not found then
        perform fnAvisa('Informe Qual Será A Cobertura do Dependente!');
        return true;
    end if;
    if coalesce(trim(p_nmDependenteCobertura), '') = '' then
        perform fnAvisa('O nome do Beneficiário é Obrigatório!');
        return true;
    end if;
    if not fnDependenteDaVenda(p_idVenda, nullif(p_idDependenteVenda, 0))
       or not exists (select 1 from comServicoVenda SV join cntServico S on S.idServico = SV.idServico
                       where SV.idVenda = p_idVenda and SV.idServico = p_idServicoSeguro and S.flSeguro) then
        perform fnAvisa('O Segurado é Obrigatório!');
        return true;
    end if;
    if p_vlPorcentagem is null or p_vlPorcentagem < 0 or p_vlPorcentagem > 100 then
        perform fnAvisa('A porcentagem do beneficiário deve ficar entre 0 e 100!');
        return true;
    end if;
    if coalesce(v_qtd, 0) > 0 then
        select count(*) into v_planos from comVendaSegurado VS
         where VS.idVenda = p_idVenda and VS.idDependenteVenda is not distinct from nullif(p_idDependenteVenda, 0);
        select count(*) into v_count from comDependenteCobertura C
         where C.idVenda = p_idVenda and not C.flExcluido and C.idCobertura = p_idCobertura
           and C.idDependenteVenda is not distinct from nullif(p_idDependenteVenda, 0)
           and C.idDependenteVendaCobertura is distinct from p_idLinha;
        if v_count >= v_qtd * greatest(v_planos, 1) then
            perform fnAvisa(E'Limite de Beneficiário Atingida Para Cobertura Escolhida pro Responsável!\nEscolha outra Cobertura.');
            return true;
        end if;
    end if;
    return false;
end $$;

create or replace function SPIcomDependenteCobertura2(
    out p_idDependenteVendaCobertura integer, p_idVenda integer, p_idCobertura integer,
    p_nmDependenteCobertura varchar, p_idParentescoCobertura integer, p_cdRGCobertura varchar,
    p_cdCPFCobertura varchar, p_cdTelefonesCobertura varchar, p_dtNascimentoCobertura date, p_vlPorcentagem numeric,
    p_idUsuarioCorrecao integer, p_idDependenteVenda integer, p_idServicoSeguro integer, out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if fnRecusaMembroVenda(p_idVenda)
       or fnRecusaBeneficiario(p_idVenda, p_idCobertura, p_nmDependenteCobertura, p_cdCPFCobertura,
                               p_dtNascimentoCobertura, p_vlPorcentagem, p_idDependenteVenda, p_idServicoSeguro, null) then
        return;
    end if;
    insert into comDependenteCobertura (idVenda, idCobertura, nmDependenteCobertura, idParentescoCobertura, cdRGCobertura,
                                        cdCPFCobertura, cdTelefonesCobertura, dtNascimentoCobertura, vlPorcentagem,
                                        idUsuarioCorrecao, idDependenteVenda, idServicoSeguro)
    values (p_idVenda, p_idCobertura, left(trim(p_nmDependenteCobertura), 60), nullif(p_idParentescoCobertura, 0),
            left(nullif(trim(p_cdRGCobertura), ''), 20), regexp_replace(p_cdCPFCobertura, '\D', '', 'g'),
            nullif(p_cdTelefonesCobertura, ''), p_dtNascimentoCobertura, p_vlPorcentagem, fnUsuarioSessao(),
            nullif(p_idDependenteVenda, 0), p_idServicoSeguro)
    returning idDependenteVendaCobertura into p_idDependenteVendaCobertura;
    p_Retorno := 1;
end $$;

create or replace function SPUcomDependenteCobertura(
    p_idDependenteVendaCobertura integer, p_idVenda integer, p_idCobertura integer, p_nmDependenteCobertura varchar,
    p_idParentescoCobertura integer, p_cdRGCobertura varchar, p_cdCPFCobertura varchar, p_cdTelefonesCobertura varchar,
    p_dtNascimentoCobertura date, p_vlPorcentagem numeric, p_idDependenteVenda integer, p_idServicoSeguro integer,
    out p_Retorno integer)
language plpgsql as $$
begin
    p_Retorno := -1;
    if fnRecusaMembroVenda(p_idVenda) then
        return;
    end if;
    if not exists (select 1 from comDependenteCobertura where idDependenteVendaCobertura = p_idDependenteVendaCobertura
                      and idVenda = p_idVenda and not flExcluido) then
        perform fnAvisa('Selecione o beneficiário que deseja alterar!');
        return;
    end if;
    if fnRecusaBeneficiario(p_idVenda, p_idCobertura, p_nmDependenteCobertura, p_cdCPFCobertura, p_dtNascimentoCobertura,
                            p_vlPorcentagem, p_idDependenteVenda, p_idServicoSeguro, p_idDependenteVendaCobertura) then
        return;
    end if;
    update comDependenteCobertura
       set idCobertura = p_idCobertura, nmDependenteCobertura = left(trim(p_nmDependenteCobertura), 60),
           idParentescoCobertura = nullif(p_idParentescoCobertura, 0), cdRGCobertura = left(nullif(trim(p_cdRGCobertura), ''), 20),
           cdCPFCobertura = regexp_replace(p_cdCPFCobertura, '\D', '', 'g'), cdTelefonesCobertura = nullif(p_cdTelefonesCobertura, ''),
           dtNascimentoCobertura = p_dtNascimentoCobertura, vlPorcentagem = p_vlPorcentagem,
           idDependenteVenda = nullif(p_idDependenteVenda, 0), idServicoSeguro = p_idServicoSeguro
     where idDependenteVendaCobertura = p_idDependenteVendaCobertura;
    p_Retorno := 1;
end $$;

create or replace function SPDcomDependenteCobertura_flExcluido(p_idDependenteVendaCobertura integer,
    p_idUsuarioCorrecao integer, out p_Retorno integer)
language plpgsql as $$
declare
    v_idVenda integer;
begin
    p_Retorno := -1;
    select idVenda into v_idVenda from comDependenteCobertura
     where idDependenteVendaCobertura = p_idDependenteVendaCobertura and not flExcluido;
    if not found then
        perform fnChecaPermissao(array[109000008, 109000009], 'Sem permissão para Alterar nesta janela!');
        perform fnAvisa('Selecione o serviço que deseja excluir!');
        return;
    end if;
    if fnRecusaMembroVenda(v_idVenda) then
        return;
    end if;
    update comDependenteCobertura set flExcluido = true, idUsuarioCorrecao = fnUsuarioSessao()
     where idDependenteVendaCobertura = p_idDependenteVendaCobertura;
    p_Retorno := 1;
end $$;

-- Helpers only other routines use.
insert into segRotinaInterna (nmRotina) values
    ('fnrecusamembrovenda'), ('fnrecusadadosdependente'), ('fnrecusabeneficiario')
on conflict do nothing;

create table if not exists segRotinaPrograma (nmRotina varchar(63) primary key);
insert into segRotinaPrograma (nmRotina) values
    ('spicomservicovenda'), ('spucomservicovenda2'), ('spdcomservicovenda'),
    ('spicomservicocliente'), ('spdcomservicocliente'), ('spdcomservicocliente_porservico'),
    ('spicomadesoesservicocliente'), ('spdcomadesoesservicocliente'), ('spdcomadesoesservicocliente_servico_cliente'),
    ('spucomvenda_flabriumaodoseguro'), ('spucomvenda_assegurado'), ('spicomvendasegurado'),
    ('spucomvenda_asseguradotodos'), ('spicomdependentevenda'), ('spucomdependentevenda'),
    ('spdcomdependentevenda_flexcluido'), ('spicomdependentecobertura2'), ('spucomdependentecobertura'),
    ('spdcomdependentecobertura_flexcluido'), ('fnservicosdependentevenda'), ('fn_retornaqtdseguradoporvenda'),
    ('fndiascarenciamembro'), ('fnvendaatendida'), ('fnvendatemfatura'), ('fncpfrecusado'), ('fndependentedavenda')
on conflict do nothing;
