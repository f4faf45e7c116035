#include "contracts/contrato/BuscaContrato.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/util/Validadores.h"


namespace contrato {

namespace {

const char *const kMascaraCPF = "!999.999.999-99;0;_";
const char *const kMascaraCNPJ = "!99.999.999/9999-99;0;_";

// Columns of the window's search row (CO the contract, P the holder, K the keys found). A contract without
// a residence street is found all the same, with its address empty.
const char *const kColunasJanela = R"(
select CO.idContrato, CO.xmin::text::bigint as nnVersaoContrato, CO.cdContrato, CO.dtAdesao, NA.dtNovaAdesao, CO.ddVencimento, CO.ddDiaPagamentoMedio,
       CO.dtCarencia, CO.flCobraEmCasa, CO.flQuitacaoAnual, CO.flBoletoPorEmail, CO.dsComplementoReside,
       CO.dsComplementoCobra, CO.nnEnderecoCobra, CO.dtAssinaturaContrato, CO.dsObservacao, CO.idPessoa, CO.idStatus,
       CO.idTipo, CO.idFilial, CO.idLogradouroReside, CO.idLogradouroCobra, CO.idFuncionario, CO.idFuncionarioCobrador,
       CO.idMotivoCompra, CO.idUltimaPublicidade, CO.idCarencia, ST.flAtivo, P.flPessoaFisica, P.nmPessoa,
       case when P.flPessoaFisica then P.cdCPF else P.cdCNPJ end as cdCPFCNPJ,
       L.nmLogradouro, CO.nnEnderecoReside, B.nmBairro, CI.nmCidade, ES.nmEstado,
       F.idFilialAdministrativa, F.idRegional, F.idCedente,
       CO.flGeraBoleto, CO.flGeraDebito, coalesce(CO.nnAssinaturaEletronica, 0) as nnAssinaturaEletronica,
       coalesce(CO.flNaoExibeNoRelatorioG36, false) as flNaoExibeNoRelatorioG36, CO.flImprimeCarne,
       CO.idStatusAdimplenciaComercial, CO.idBanco, CO.idBancoDebito, CO.cdCPFBancoDebito, CO.cdAgenciaBancoDebito,
       trim(CO.cdContaBancoDebito) as cdContaBancoDebito, trim(CO.cdContaOperacao) as cdContaOperacao,
       coalesce(CO.idBanco, F.idBanco, 0) as idBancoContratoFilial,
       coalesce(CO.idBancoDebito, F.idBanco) as idBancoDebitoContratoFilial, CO.idConvenioEmpresa,
       coalesce(CO.flGeraRecorrencia, false) as flGeraRecorrencia, CO.idCliente::varchar as idCliente,
%DEPENDENTE%
       F.nmFilial, ST.nmStatus, FV.nmFuncionario, FC.nmFuncionario as nmFuncionarioCobrador,
       RP.nmPessoa as Representante, CB.nmPessoa as Cobrador, CO.dtAtualizado, CO.flInadimplencia,
       AS1.dsStatus as dsStatusAssinatura, AS1.dtStatus as dtStatusAssinatura, CO.idConcorrente,
       SA.nmStatusAdimplencia, CO.flCarenciaZeroDependente, CO.flCoberturaImediataDependente, CO.dsPontoRefReside,
       CO.dsPontoRefCobra, CO.flCarenciaReduzidaDependente, CO.nnQtdDiasCarenciaReduzidaDependente,
       CO.flPermitePlanoFuncionarioParaNaoFuncionario,
       RG.flCicloContrato4Anos, RG.flUsarEmpresaSolvina,
       %CICLO% as dtInicioCiclo,
       current_date - NA.dtNovaAdesao::date as nnDiasDesdeNovaAdesao
  from K
  join cntContrato CO on CO.idContrato = K.idContrato
  join vwPessoa P on P.idPessoa = CO.idPessoa
  left join tbgLogradouro L on L.idLogradouro = CO.idLogradouroReside
  left join tbgBairro B on B.idBairro = L.idBairro
  left join tbgCidade CI on CI.idCidade = B.idCidade
  left join tbgEstado ES on ES.idEstado = CI.idEstado
  join tbgFilial F on F.idFilial = CO.idFilial
  join cntStatus ST on ST.idStatus = CO.idStatus
%JOINDEPENDENTE%
  left join comStatusAdimplencia SA on SA.idStatusAdimplencia = CO.idStatusAdimplenciaComercial
  left join vwContratoNovaAdesao NA on NA.idContrato = CO.idContrato
  left join dbFolha.folFuncionario FV on FV.idFuncionario = CO.idFuncionario
  left join dbFolha.folFuncionario FC on FC.idFuncionario = CO.idFuncionarioCobrador
  left join tbgPessoa RP on RP.idPessoa = CO.idRepresentante
  left join tbgPessoa CB on CB.idPessoa = CO.idCobrador
  left join lateral (select A.dsStatus, A.dtStatus from cntContratoAssinatura A where A.idContrato = CO.idContrato
                      order by A.idContratoAssinatura desc limit 1) AS1 on true
  cross join lateral (%REGRAS%) RG
)";

// The window's list of a name search: the columns its grid shows of the keys read (K), in one nested pass
// by key: each key's contract (CO), its holder (P) and, for the dependant kinds, the dependant's row (D) and
// person (PD), each by its primary key. The name shown of a person is vwPessoa's (the social name when not
// blank, else the name), the social name found in its own small index (PS, PDS). The rest of a row
// (kColunasJanela) is read by key when the window first asks for it (CompletaLinhasJanela). The keys come
// through fnChavesListaContrato, which tells the reused plan that they are a page, not the ten an unnest counts.
const char *const kColunasLista = R"(
select CO.idContrato, CO.cdContrato, coalesce(nullif(trim(PS.dsNomeSocial), ''), P.nmPessoa)::varchar(150) as nmPessoa,
       L.nmLogradouro, CO.nnEnderecoReside, B.nmBairro, CI.nmCidade, ES.nmEstado,
%DEPENDENTE%
       F.nmFilial, ST.nmStatus
  from fnChavesListaContrato(:contratos::integer[], :pessoas::integer[]) K(idContrato, idPessoaDependente)
  join cntContrato CO on CO.idContrato = K.idContrato
  join tbgPessoa P on P.idPessoa = CO.idPessoa
  left join tbgPessoaFisica PS on PS.idPessoa = P.idPessoa and trim(PS.dsNomeSocial) <> ''
  left join tbgLogradouro L on L.idLogradouro = CO.idLogradouroReside
  left join tbgBairro B on B.idBairro = L.idBairro
  left join tbgCidade CI on CI.idCidade = B.idCidade
  left join tbgEstado ES on ES.idEstado = CI.idEstado
  join tbgFilial F on F.idFilial = CO.idFilial
  join cntStatus ST on ST.idStatus = CO.idStatus
%JOINDEPENDENTE%
)";
// The dependant's order among the contract's, which breaks the ties of the list's order.
const char *const kColunasDependenteLista =
    "       coalesce(nullif(trim(PDS.dsNomeSocial), ''), PD.nmPessoa)::varchar(150) as Dependente,\n"
    "       PA.dsParentesco as Parentesco, PD.idPessoa as idPessoaDependente, D.sqDependente,\n";
const char *const kJoinDependenteLista =
    "  join cntDependente D on D.idContrato = K.idContrato and D.idPessoa = K.idPessoaDependente\n"
    "  join tbgPessoa PD on PD.idPessoa = D.idPessoa\n"
    "  left join tbgPessoaFisica PDS on PDS.idPessoa = PD.idPessoa and trim(PDS.dsNomeSocial) <> ''\n"
    "  left join TbgParentesco PA on PA.idParentesco = D.idParentesco\n";

// The branch's rules the rows show, read in the statement (a function call per row costs more than the row).
const char *const kRegrasFilial =
    "select coalesce(bool_or(lower(R.nmRegraNegocio) = 'ciclocontrato4anos'), false) as flCicloContrato4Anos,"
    " coalesce(bool_or(lower(R.nmRegraNegocio) = 'usarempresasolvina'), false) as flUsarEmpresaSolvina"
    " from tbgFilialRegra FR join tbgRegraNegocio R on R.idRegraNegocio = FR.idRegraNegocio"
    " where FR.idFilial = %1.idFilial";

const char *const kColunasDependente =
    "       PD.nmPessoa as Dependente, PA.dsParentesco as Parentesco, PD.idPessoa as idPessoaDependente,\n";
const char *const kJoinDependente =
    "  join cntDependente D on D.idContrato = K.idContrato and D.idPessoa = K.idPessoaDependente\n"
    "  join vwPessoa PD on PD.idPessoa = D.idPessoa\n"
    "  left join TbgParentesco PA on PA.idParentesco = D.idParentesco\n";

// The first page of a name search as the keys of one statement (the name kinds of SqlBuscaJanela and
// SqlBuscaSeletor): idContrato, idPessoa, Tipo.
QString primeiraPaginaNome(const BuscaNome &busca, QVariantMap &params)
{
    QVariantMap p;
    const QString sql = busca.sqlPagina(p);
    params.insert(p);
    return QStringLiteral("select P.idContrato, P.idPessoa,"
                          " (case when P.tpVinculo = 'T' then 'Titular' else 'Dependente' end)::varchar as Tipo from (%1) P")
        .arg(sql);
}

// The contracts of the persons a query finds (column idPessoa), as holder or as dependant: one index probe
// per person, so that the rows stream and a bound stops the search early whatever the planner estimates.
QString contratosDasPessoas(const QString &pessoas, bool dependente, const QString &colunaPessoa)
{
    return QStringLiteral("select X.idContrato, %1 from (%2) N cross join lateral (select Y.idContrato, Y.idPessoa"
                          " from %3 Y where Y.idPessoa = N.idPessoa offset 0) X")
        .arg(colunaPessoa, pessoas, dependente ? QStringLiteral("cntDependente") : QStringLiteral("cntContrato"));
}

// Keys of the window's kinds: (idContrato, idPessoaDependente).
QString chavesJanela(int kind, bool porChave, QVariantMap &params, const QString &texto)
{
    const bool dep = BuscaPorDependente(kind);
    if (porChave) {
        return dep ? QStringLiteral("select D.idContrato, D.idPessoa as idPessoaDependente from cntDependente D where D.idContrato = :chave")
                   : QStringLiteral("select :chave::integer as idContrato, null::integer as idPessoaDependente");
    }
    switch (static_cast<BuscaJanela>(kind)) {
    case BuscaJanela::Contrato:
        params[QStringLiteral("numero")] = ValorContrato(texto);
        return QStringLiteral("select C.idContrato, null::integer as idPessoaDependente from cntContrato C"
                              " where C.cdContrato = :numero");
    case BuscaJanela::Associado:
    case BuscaJanela::Dependente: {
        BuscaNome busca;
        busca.iniciaJanela(kind, texto);
        return QStringLiteral("select N.idContrato, N.idPessoa as idPessoaDependente from (%1) N")
            .arg(primeiraPaginaNome(busca, params));
    }
    case BuscaJanela::CPFTitular:
        params[QStringLiteral("documento")] = util::RetornaNumeros(texto);
        return QStringLiteral("select C.idContrato, null::integer as idPessoaDependente from cntContrato C"
                              " join tbgPessoa P on P.idPessoa = C.idPessoa where P.cdCPF = :documento");
    case BuscaJanela::CNPJTitular:
        params[QStringLiteral("documento")] = util::RetornaNumeros(texto);
        return QStringLiteral("select C.idContrato, null::integer as idPessoaDependente from cntContrato C"
                              " join tbgPessoa P on P.idPessoa = C.idPessoa where P.cdCNPJ = :documento");
    case BuscaJanela::CodAntigo:   // the old system's client code, a number
        params[QStringLiteral("codigo")] = ValorContrato(texto);
        return QStringLiteral("select C.idContrato, null::integer as idPessoaDependente from cntContrato C"
                              " where C.idCliente = :codigo");
    case BuscaJanela::CPFDependente:
        params[QStringLiteral("documento")] = util::RetornaNumeros(texto);
        return QStringLiteral("select D.idContrato, D.idPessoa as idPessoaDependente from cntDependente D"
                              " join tbgPessoa P on P.idPessoa = D.idPessoa where P.cdCPF = :documento");
    }
    return QStringLiteral("select null::integer as idContrato, null::integer as idPessoaDependente where false");
}

// The picker's keys of one kind: (idContrato, idPessoa) of the holders, or of the dependants, that match.
QString chavesSeletor(int kind, bool dependente, const QString &texto, QVariantMap &params)
{
    // Contracts found by their own columns; the rows are their holders, or their dependants.
    auto porContrato = [dependente](const QString &filtro) {
        return (dependente ? QStringLiteral("select D.idContrato, D.idPessoa from cntContrato C"
                                            " join cntDependente D on D.idContrato = C.idContrato where ")
                           : QStringLiteral("select C.idContrato, C.idPessoa from cntContrato C where "))
               + filtro;
    };
    // Persons found through an index of their own; their contracts as holder, or as dependant.
    auto porPessoa = [dependente](const QString &pessoas) {
        return contratosDasPessoas(pessoas, dependente, QStringLiteral("X.idPessoa"));
    };
    switch (static_cast<BuscaSeletor>(kind)) {
    case BuscaSeletor::Contrato:
        params[QStringLiteral("numero")] = ValorContrato(texto);
        return porContrato(QStringLiteral("C.cdContrato = :numero"));
    case BuscaSeletor::Nome:         // by pages: BuscaNome
    case BuscaSeletor::NomeSocial:
        break;
    case BuscaSeletor::CPF:
        params[QStringLiteral("documento")] = util::RetornaNumeros(texto);
        return porPessoa(QStringLiteral("select P.idPessoa from tbgPessoa P where P.cdCPF = :documento"));
    case BuscaSeletor::CNPJ:   // the holder's
        params[QStringLiteral("documento")] = util::RetornaNumeros(texto);
        return porContrato(QStringLiteral("C.idPessoa in (select P.idPessoa from tbgPessoa P where P.cdCNPJ = :documento)"));
    case BuscaSeletor::ContratoAntigo:
        params[QStringLiteral("codigo")] = ValorContrato(texto);
        return porContrato(QStringLiteral("C.idCliente = :codigo"));
    }
    return QStringLiteral("select null::integer as idContrato, null::integer as idPessoa where false");
}

// The picker's rows of the keys found (K): P is the row's person, T the contract's holder.
const char *const kColunasSeletor = R"(
select C.idContrato, P.idPessoa, C.cdContrato, T.nmPessoa as Titular, P.nmPessoa, K.Tipo,
       case when T.flPessoaFisica then 'Pes. Física' else 'Pes. Jurídica' end::varchar as TipoDePessoa,
       RG.flUsarEmpresaSolvina::integer as flUsarEmpresaSolvina,
       P.cdTelefones, E.nmLogradouro, E.nmBairro, E.nmCidade, E.sgEstado, C.nnEnderecoReside,
       C.dsComplementoReside, C.dsPontoRefReside, P.dtNascimento, F.nmFilial, C.idFilial, C.idStatus,
       FA.dtAdesao as dtNovaAdesao, FA.QtdVencidas,
       case when T.flPessoaFisica then T.cdCPF else T.cdCNPJ end as cdCPF, P.cdCPF as cdCPFdaPessoa,
       C.idStatusAdimplenciaComercial, T.flPessoaFisica, S.nmStatusAdimplencia, FA.QtdVencidaCompetencia
  from K
  join cntContrato C on C.idContrato = K.idContrato
  join vwPessoa P on P.idPessoa = K.idPessoa
  join vwEndereco E on E.idLogradouro = C.idLogradouroReside
  join vwPessoa T on T.idPessoa = C.idPessoa
  join tbgFilial F on F.idFilial = C.idFilial
  join vwQtdFaturaAbertaContrato FA on FA.idContrato = C.idContrato
  join comStatusAdimplencia S on S.idStatusAdimplencia = C.idStatusAdimplenciaComercial
  cross join lateral (%REGRAS%) RG
)";

// The picker's list of a name search: the columns its grid shows (and the keys); the rest of a row
// (kColunasSeletor) is read by key when the picker first asks for it (CompletaLinhasSeletor). The joins
// that can drop a row stay, so the list holds the rows the whole statement gives.
const char *const kColunasSeletorLista = R"(
select C.idContrato, P.idPessoa, C.cdContrato, T.nmPessoa as Titular, P.nmPessoa, K.Tipo, P.cdCPF as cdCPFdaPessoa,
       P.cdTelefones, E.nmLogradouro, C.nnEnderecoReside, C.dsComplementoReside, E.nmBairro, E.nmCidade, E.sgEstado,
       F.nmFilial, case when T.flPessoaFisica then T.cdCPF else T.cdCNPJ end as cdCPF
  from K
  join cntContrato C on C.idContrato = K.idContrato
  join vwPessoa P on P.idPessoa = K.idPessoa
  join vwEndereco E on E.idLogradouro = C.idLogradouroReside
  join vwPessoa T on T.idPessoa = C.idPessoa
  join tbgFilial F on F.idFilial = C.idFilial
  join comStatusAdimplencia S on S.idStatusAdimplencia = C.idStatusAdimplenciaComercial
)";

// " order by" of the window's rows: `ordem` as OrdemJanela reads it, then the keys.
QString ordemJanela(const QString &ordem, bool dep)
{
    return QStringLiteral(" order by ") + OrdemJanela(ordem, dep)
           + (dep ? QStringLiteral(", CO.idContrato, D.sqDependente") : QStringLiteral(", CO.idContrato"));
}

// The window's whole rows of the keys `chaves` finds (idContrato, idPessoaDependente), ordered by `ordem`.
QString colunasJanela(const QString &chaves, int kind, const QString &ordem)
{
    const bool dep = BuscaPorDependente(kind);
    QString sql = QString::fromLatin1(kColunasJanela);
    sql.replace(QLatin1String("%DEPENDENTE%\n"), dep ? QString::fromLatin1(kColunasDependente) : QString());
    sql.replace(QLatin1String("%JOINDEPENDENTE%\n"), dep ? QString::fromLatin1(kJoinDependente) : QString());
    sql.replace(QLatin1String("%REGRAS%"), QString::fromLatin1(kRegrasFilial).arg(QLatin1String("CO")));
    sql.replace(QLatin1String("%CICLO%"), SqlInicioCiclo(QStringLiteral("NA.dtNovaAdesao::date"),
                                                         QStringLiteral("RG.flCicloContrato4Anos"),
                                                         QStringLiteral("current_date")));
    return QStringLiteral("with K as materialized (%1)").arg(chaves) + sql + ordemJanela(ordem, dep);
}

// The window's list of the keys bound as :contratos and :pessoas (the dependants' persons for the dependant
// kinds), unordered, and ordered by `ordem`.
QString linhasLista(bool dep)
{
    QString sql = QString::fromLatin1(kColunasLista);
    sql.replace(QLatin1String("%DEPENDENTE%\n"), dep ? QString::fromLatin1(kColunasDependenteLista) : QString());
    sql.replace(QLatin1String("%JOINDEPENDENTE%\n"), dep ? QString::fromLatin1(kJoinDependenteLista) : QString());
    return sql;
}

QString listaJanela(int kind, const QString &ordem)
{
    const bool dep = BuscaPorDependente(kind);
    return linhasLista(dep) + ordemJanela(ordem, dep);
}

// The columns of the window's list (listaJanela) and their types, in its order.
QList<QPair<const char *, const char *>> colunasLista(bool dep)
{
    QList<QPair<const char *, const char *>> r = {
        {"idcontrato", "integer"}, {"cdcontrato", "integer"}, {"nmpessoa", "varchar"}, {"nmlogradouro", "varchar"},
        {"nnenderecoreside", "varchar"}, {"nmbairro", "varchar"}, {"nmcidade", "varchar"}, {"nmestado", "varchar"}};
    if (dep)
        r << qMakePair("dependente", "varchar") << qMakePair("parentesco", "varchar")
          << qMakePair("idpessoadependente", "integer") << qMakePair("sqdependente", "integer");
    r << qMakePair("nmfilial", "varchar") << qMakePair("nmstatus", "varchar");
    return r;
}

// The column of the list's order (OrdemJanela) as the list names it, lower case.
QString colunaDaOrdemLista(const QString &ordem, bool dep)
{
    QString coluna = OrdemJanela(ordem, dep).section(QLatin1Char(' '), 0, 0).toLower();
    return coluna.startsWith(QLatin1String("co.")) ? coluna.mid(3) : coluna;
}

// The window's list of the keys bound as :contratos and :pessoas merged in the list's order with the rows
// shown before, which come only as their keys and their values of the order (:valores, the list's column
// of the order, as text; :anteriores, their contracts; :dependentes, their dependants' persons;
// :sequencias, the dependants' order among the contract's): those rows hold only these columns (null the
// others), to be filled with the values shown (ListaAnterior::repoe).
QString listaJanelaSeguinte(int kind, const QString &ordem)
{
    const bool dep = BuscaPorDependente(kind);
    const QString coluna = colunaDaOrdemLista(ordem, dep);
    QStringList anteriores;
    for (const auto &[nome, tipo] : colunasLista(dep)) {
        const QString n = QString::fromLatin1(nome), t = QString::fromLatin1(tipo);
        anteriores << (n == QLatin1String("idcontrato")           ? QStringLiteral("A.idContrato")
                       : n == QLatin1String("idpessoadependente") ? QStringLiteral("A.idPessoaDependente")
                       : n == QLatin1String("sqdependente")       ? QStringLiteral("A.sqDependente")
                       : n == coluna                              ? QStringLiteral("A.vlOrdem::%1").arg(t)
                                                                  : QStringLiteral("null::%1").arg(t));
    }
    // The list's order over the union's columns: the same columns, under the union's name.
    QString ordemU = OrdemJanela(ordem, dep);
    if (ordemU.startsWith(QLatin1String("CO."), Qt::CaseInsensitive))
        ordemU = ordemU.mid(3);
    return QStringLiteral("select U.* from (") + linhasLista(dep) + QStringLiteral(" union all select ")
           + anteriores.join(QStringLiteral(", "))
           + QStringLiteral(" from unnest(:valores::text[], :anteriores::integer[], :dependentes::integer[],"
                            " :sequencias::integer[]) A(vlOrdem, idContrato, idPessoaDependente, sqDependente)) U order by U.")
           + ordemU + (dep ? QStringLiteral(", U.idContrato, U.sqDependente") : QStringLiteral(", U.idContrato"));
}

// The picker's rows of the keys `chaves` finds (idContrato, idPessoa, Tipo), by name: the whole rows, or
// the list's columns.
QString colunasSeletor(const QString &chaves, bool lista = false)
{
    QString sql = QString::fromUtf8(lista ? kColunasSeletorLista : kColunasSeletor);
    sql.replace(QLatin1String("%REGRAS%"), QString::fromLatin1(kRegrasFilial).arg(QLatin1String("C")));
    return QStringLiteral("with K as materialized (%1)").arg(chaves) + sql
           + QStringLiteral(" order by P.nmPessoa, C.cdContrato limit :limite");
}

} // namespace

QString SqlInicioCiclo(const QString &adesao, const QString &quatroAnos, const QString &hoje)
{
    const QString anos = QStringLiteral("(case when coalesce(%1, false) then 4 else 2 end)").arg(quatroAnos);
    return QStringLiteral("(case when (%1) is null then date '1900-01-01' else least(%3, ((%1) + make_interval(years =>"
                          " (greatest(extract(year from age((%3)::timestamp, (%1)::timestamp))::integer, 0) / %2) * %2))::date)"
                          " end)")
        .arg(adesao, anos, hoje);
}

QStringList TitulosBuscaJanela()
{
    return {QStringLiteral("Contrato"), QStringLiteral("Associado"), QStringLiteral("Dependente"),
            QStringLiteral("CPF do Titular"), QStringLiteral("CNPJ do Titular"), QStringLiteral("Cód. Antigo"),
            QStringLiteral("CPF do Dependente")};
}

bool BuscaPorDependente(int kind)
{
    return kind == int(BuscaJanela::Dependente) || kind == int(BuscaJanela::CPFDependente);
}

QString MascaraBuscaJanela(int kind)
{
    if (kind == int(BuscaJanela::CPFTitular) || kind == int(BuscaJanela::CPFDependente))
        return QString::fromLatin1(kMascaraCPF);
    if (kind == int(BuscaJanela::CNPJTitular))
        return QString::fromLatin1(kMascaraCNPJ);
    return QString();
}

QStringList TitulosBuscaSeletor()
{
    return {QStringLiteral("Contrato"), QStringLiteral("Nome"), QStringLiteral("Nome Social"), QStringLiteral("CPF"),
            QStringLiteral("CNPJ"), QStringLiteral("Contrato Antigo")};
}

QStringList ColunasSeletor()
{
    return {QStringLiteral("idContrato"), QStringLiteral("idPessoa"), QStringLiteral("cdContrato"),
            QStringLiteral("Titular"), QStringLiteral("nmPessoa"), QStringLiteral("Tipo"), QStringLiteral("TipoDePessoa"),
            QStringLiteral("flUsarEmpresaSolvina"), QStringLiteral("cdTelefones"), QStringLiteral("nmLogradouro"),
            QStringLiteral("nmBairro"), QStringLiteral("nmCidade"), QStringLiteral("sgEstado"),
            QStringLiteral("nnEnderecoReside"), QStringLiteral("dsComplementoReside"), QStringLiteral("dsPontoRefReside"),
            QStringLiteral("dtNascimento"), QStringLiteral("nmFilial"), QStringLiteral("idFilial"), QStringLiteral("idStatus"),
            QStringLiteral("dtNovaAdesao"), QStringLiteral("QtdVencidas"), QStringLiteral("cdCPF"),
            QStringLiteral("cdCPFdaPessoa"), QStringLiteral("idStatusAdimplenciaComercial"),
            QStringLiteral("flPessoaFisica"), QStringLiteral("nmStatusAdimplencia"), QStringLiteral("QtdVencidaCompetencia")};
}

QString MascaraPorTitulo(const QString &titulo)
{
    if (titulo == QLatin1String("CPF"))
        return QString::fromLatin1(kMascaraCPF);
    if (titulo == QLatin1String("CNPJ"))
        return QString::fromLatin1(kMascaraCNPJ);
    return QString();
}

QVariant ValorContrato(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : -1;
}

QString PrefixoNome(const QString &texto)
{
    return db::EscapaLike(texto.trimmed().toUpper());
}

QStringList OrdensJanela(bool dependentes)
{
    QStringList r = {QStringLiteral("CO.cdContrato"), QStringLiteral("nmPessoa"), QStringLiteral("nmLogradouro"),
                     QStringLiteral("nnEnderecoReside"), QStringLiteral("nmBairro"), QStringLiteral("nmCidade"),
                     QStringLiteral("nmEstado"), QStringLiteral("nmFilial"), QStringLiteral("nmStatus")};
    if (dependentes)
        r << QStringLiteral("Dependente") << QStringLiteral("Parentesco");
    return r;
}

QString OrdemJanela(const QString &ordem, bool dependentes)
{
    const QString padrao = QStringLiteral("CO.cdContrato");
    const QStringList partes = ordem.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (partes.isEmpty() || partes.size() > 2)
        return padrao;
    const QString sentido = partes.value(1).toUpper();
    if (!sentido.isEmpty() && sentido != QLatin1String("ASC") && sentido != QLatin1String("DESC"))
        return padrao;
    for (const QString &campo : OrdensJanela(dependentes))
        if (campo.compare(partes[0], Qt::CaseInsensitive) == 0)
            return sentido.isEmpty() ? campo : campo + QLatin1Char(' ') + sentido;
    return padrao;
}

QString SqlBuscaJanela(int kind, const QString &texto, bool porChave, int chave, const QString &ordem,
                       QVariantMap &params)
{
    params.clear();
    if (porChave)
        params[QStringLiteral("chave")] = chave;
    params[QStringLiteral("limite")] = LimiteBuscaContrato;
    return colunasJanela(chavesJanela(kind, porChave, params, texto) + QStringLiteral(" limit :limite"), kind, ordem);
}

QString SqlBuscaSeletor(int kind, const QString &texto, bool dependentes, QVariantMap &params)
{
    params.clear();
    params[QStringLiteral("limite")] = LimiteBuscaContrato;
    if (BuscaNome::DoSeletor(kind)) {
        BuscaNome busca;
        busca.iniciaSeletor(kind, texto, dependentes);
        return colunasSeletor(primeiraPaginaNome(busca, params));
    }
    auto parte = [&](bool dependente) {
        return QStringLiteral("select Q.idContrato, Q.idPessoa, '%1'::varchar as Tipo from (%2 limit :limite) Q")
            .arg(dependente ? QStringLiteral("Dependente") : QStringLiteral("Titular"),
                 chavesSeletor(kind, dependente, texto, params));
    };
    QString chaves = parte(false);
    if (dependentes)
        chaves += QStringLiteral(" union ") + parte(true);
    return colunasSeletor(chaves);
}

namespace {

// The columns of the current row of `q`, by name.
void copiaLinha(const db::Query &q, QStringList &nomes, QVariantList &valores)
{
    for (int c = 0; c < q.fieldCount(); ++c) {
        nomes << q.field(c).name();
        valores << q.field(c).value();
    }
}

} // namespace

void CompletaLinhasSeletor(db::Query &lista)
{
    lista.setCompletaLinha([&lista](int row, QStringList &nomes, QVariantList &valores) {
        // The keys are columns of the list: finding them reads nothing more.
        QVariantMap params{{QStringLiteral("limite"), 1}};
        for (const char *c : {"idContrato", "idPessoa", "Tipo"})
            params[QString::fromLatin1(c)] = lista.cell(row, lista.fieldIndex(QString::fromLatin1(c)));
        auto q = db::NovaQuery(colunasSeletor(QStringLiteral("select :idContrato::integer as idContrato,"
                                                             " :idPessoa::integer as idPessoa, :Tipo::varchar as Tipo")),
                               lista.connection(), params);
        if (q->isEmpty())
            throw db::DbError(QStringLiteral("O contrato não foi encontrado. Localize-o novamente."));
        copiaLinha(*q, nomes, valores);
    });
}

void CompletaLinhasJanela(db::Query &lista, int kind)
{
    const bool dep = BuscaPorDependente(kind);
    lista.setCompletaLinha([&lista, kind, dep](int row, QStringList &nomes, QVariantList &valores) {
        // Both keys are columns of the list: finding them reads nothing more.
        const QVariant contrato = lista.cell(row, lista.fieldIndex(QStringLiteral("idContrato")));
        const QVariant pessoa = dep ? lista.cell(row, lista.fieldIndex(QStringLiteral("idPessoaDependente"))) : QVariant();
        QVariantMap params;
        auto q = db::NovaQuery(SqlBuscaJanela(kind, QString(), true, contrato.toInt(), QString(), params),
                               lista.connection(), params);
        for (q->first(); !q->eof(); q->next()) {
            if (dep && q->value(QStringLiteral("idPessoaDependente")) != pessoa)
                continue;
            copiaLinha(*q, nomes, valores);
            return;
        }
        throw db::DbError(dep ? QStringLiteral("O dependente não está mais neste contrato. Localize-o novamente.")
                              : QStringLiteral("O contrato não foi encontrado. Localize-o novamente."));
    });
}

} // namespace contrato

// ------------------------------------------------------------------------------------------------ by name, in pages

namespace contrato {

namespace {

} // namespace

bool BuscaNome::DaJanela(int kind)
{
    return kind == int(BuscaJanela::Associado) || kind == int(BuscaJanela::Dependente);
}

bool BuscaNome::DoSeletor(int kind)
{
    return kind == int(BuscaSeletor::Nome) || kind == int(BuscaSeletor::NomeSocial);
}

void BuscaNome::inicia(int kind, const QString &texto)
{
    limpa();
    m_ativa = true;
    m_kind = kind;
    m_texto = texto;
}

void BuscaNome::iniciaJanela(int kind, const QString &texto)
{
    inicia(kind, texto);
    m_janela = true;
    m_nomes = Nomes::Exibido;
    m_titulares = kind == int(BuscaJanela::Associado);
    m_dependentes = !m_titulares;
}

void BuscaNome::iniciaSeletor(int kind, const QString &texto, bool dependentes)
{
    inicia(kind, texto);
    m_nomes = kind == int(BuscaSeletor::NomeSocial) ? Nomes::Social : Nomes::Civil;
    m_titulares = true;
    m_dependentes = dependentes;
}

// The keys come from cntNomeBusca (one row per holder and dependant of a contract, the names accent-free in
// byte order), through the index whose order is the keys' order: the names that start with the typed text
// (accent-free) are one range of it, read from after the last key of the page before, so the scan stops at
// the page's bound. The page's size is written in the text (not bound) so that the reused plan knows how
// little of the range it reads.
QString BuscaNome::sqlPagina(QVariantMap &params) const
{
    params.clear();
    params[QStringLiteral("texto")] = m_texto.trimmed().toUpper();
    params[QStringLiteral("desde")] = m_nome.isNull() ? QVariant(QMetaType(QMetaType::QString)) : m_nome;
    params[QStringLiteral("pessoa")] = m_pessoa.isNull() ? QVariant(QMetaType(QMetaType::Int)) : m_pessoa;
    params[QStringLiteral("contrato")] = m_contrato.isNull() ? QVariant(QMetaType(QMetaType::Int)) : m_contrato;
    const QString nome = m_nomes == Nomes::Exibido ? QStringLiteral("B.nmExibido")
                         : m_nomes == Nomes::Civil ? QStringLiteral("B.nmNome")
                                                   : QStringLiteral("B.nmSocial");
    // The window's kinds read one link (first in its index); the picker's read both, or the holders.
    QString chave = nome + QStringLiteral(", B.idPessoa, B.idContrato");
    QString inicio = QStringLiteral("coalesce(:desde, fnSemAcento(:texto)) collate \"C\", coalesce(:pessoa, 0),"
                                    " coalesce(:contrato, 0)");   // keys are above 0
    QString filtro;
    if (m_janela) {
        filtro = m_titulares ? QStringLiteral("B.tpVinculo = 'T' and ") : QStringLiteral("B.tpVinculo = 'D' and ");
    } else {
        params[QStringLiteral("vinculo")] = m_tipo.isNull() ? QVariant(QMetaType(QMetaType::QString)) : m_tipo;
        chave += QStringLiteral(", B.tpVinculo");
        inicio += QStringLiteral(", coalesce(:vinculo, '')::char(1)");
        if (!m_dependentes)
            filtro = QStringLiteral("B.tpVinculo = 'T' and ");
        if (m_nomes == Nomes::Social)
            filtro += QStringLiteral("B.nmSocial is not null and ");
    }
    return QStringLiteral("select %1 as nome, B.idPessoa, B.idContrato, B.tpVinculo from cntNomeBusca B"
                          " where %2(%3) > (%4)"
                          " and %1 < (fnSemAcento(:texto) || chr(1114111)) collate \"C\""
                          " order by %3 limit %5")
        .arg(nome, filtro, chave, inicio, QString::number(PaginaBuscaContrato));
}

int BuscaNome::proximaPagina()
{
    if (!haMais())
        return 0;
    QVariantMap params;
    auto q = db::NovaQuery(sqlPagina(params), nullptr, params);
    m_inicioPagina = linhas();
    int lidas = 0;
    for (q->first(); !q->eof(); q->next(), ++lidas) {
        m_contratos << q->value(QStringLiteral("idContrato")).toInt();
        m_pessoas << q->value(QStringLiteral("idPessoa")).toInt();
        m_tipo = q->value(QStringLiteral("tpVinculo"));
        m_tipos << (m_tipo.toString() == QLatin1String("T") ? QStringLiteral("Titular") : QStringLiteral("Dependente"));
        m_nome = q->value(QStringLiteral("nome"));
        m_pessoa = q->value(QStringLiteral("idPessoa"));
        m_contrato = q->value(QStringLiteral("idContrato"));
    }
    m_fim = lidas < PaginaBuscaContrato || linhas() >= LimiteBuscaContrato;
    return lidas;
}

QString BuscaNome::sqlLista(const QString &ordem, QVariantMap &params) const
{
    params.clear();
    params[QStringLiteral("contratos")] = db::ArrayDeChaves(m_contratos);
    params[QStringLiteral("pessoas")] = db::ArrayDeChaves(m_pessoas);
    return listaJanela(m_kind, ordem);
}

QString BuscaNome::sqlListaSeguinte(const QString &ordem, const ListaAnterior &anterior, QVariantMap &params) const
{
    params.clear();
    params[QStringLiteral("contratos")] = db::ArrayDeChaves(m_contratos.mid(m_inicioPagina));
    params[QStringLiteral("pessoas")] = db::ArrayDeChaves(m_pessoas.mid(m_inicioPagina));
    anterior.ordem(colunaDaOrdemLista(ordem, BuscaPorDependente(m_kind)), params);
    return listaJanelaSeguinte(m_kind, ordem);
}

ListaAnterior::ListaAnterior(const db::Query &lista, bool dependentes)
{
    const QStringList nomes = lista.fieldNames();
    QVector<int> colunas;
    for (const auto &c : colunasLista(dependentes)) {
        const QString nome = QString::fromLatin1(c.first);
        for (int i = 0; i < nomes.size(); ++i) {
            if (nomes[i].compare(nome, Qt::CaseInsensitive) == 0) {
                m_nomes << nome;
                colunas << i;
                break;
            }
        }
    }
    const int contrato = m_nomes.indexOf(QStringLiteral("idcontrato"));
    const int pessoa = m_nomes.indexOf(QStringLiteral("idpessoadependente"));
    m_linhas.reserve(lista.recordCount());
    for (int r = 0; r < lista.recordCount(); ++r) {
        QVector<QVariant> linha;
        linha.reserve(colunas.size());
        for (int c : colunas)
            linha << lista.cell(r, c);
        m_chaves.insert({contrato < 0 ? -1 : linha.at(contrato).toLongLong(), pessoa < 0 ? -1 : linha.at(pessoa).toLongLong()},
                        r);
        m_linhas << linha;
    }
}

void ListaAnterior::ordem(const QString &coluna, QVariantMap &params) const
{
    const int valor = m_nomes.indexOf(coluna);
    const int contrato = m_nomes.indexOf(QStringLiteral("idcontrato"));
    const int pessoa = m_nomes.indexOf(QStringLiteral("idpessoadependente"));
    const int sequencia = m_nomes.indexOf(QStringLiteral("sqdependente"));
    QString valores, contratos, dependentes, sequencias;
    // Each list an array literal: a null as NULL, a value of the order as a quoted text, a key as a number.
    auto acrescenta = [](QString &arranjo, const QVector<QVariant> &linha, int coluna, bool texto) {
        arranjo += arranjo.isEmpty() ? QLatin1Char('{') : QLatin1Char(',');
        const QVariant v = linha.value(coluna);
        if (v.isNull())
            arranjo += QLatin1String("NULL");
        else if (texto)
            db::AcrescentaTextoDeArray(arranjo, v.toString());
        else
            arranjo += QString::number(v.toLongLong());
    };
    for (const QVector<QVariant> &linha : m_linhas) {
        acrescenta(valores, linha, valor, true);
        acrescenta(contratos, linha, contrato, false);
        acrescenta(dependentes, linha, pessoa, false);
        acrescenta(sequencias, linha, sequencia, false);
    }
    auto fecha = [](QString &arranjo) { return arranjo.isEmpty() ? QStringLiteral("{}") : arranjo + QLatin1Char('}'); };
    params[QStringLiteral("valores")] = fecha(valores);
    params[QStringLiteral("anteriores")] = fecha(contratos);
    params[QStringLiteral("dependentes")] = fecha(dependentes);
    params[QStringLiteral("sequencias")] = fecha(sequencias);
}

void ListaAnterior::repoe(db::Query &lista) const
{
    if (m_linhas.isEmpty())
        return;
    const QStringList nomes = lista.fieldNames();
    QVector<int> colunas;   // the list's column of each kept one
    for (const QString &n : m_nomes) {
        int c = -1;
        for (int i = 0; i < nomes.size() && c < 0; ++i)
            if (nomes[i].compare(n, Qt::CaseInsensitive) == 0)
                c = i;
        colunas << c;
    }
    const int contrato = colunas.value(m_nomes.indexOf(QStringLiteral("idcontrato")), -1);
    const int pessoa = colunas.value(m_nomes.indexOf(QStringLiteral("idpessoadependente")), -1);
    for (int r = 0; r < lista.recordCount(); ++r) {
        const auto achada = m_chaves.constFind({contrato < 0 ? -1 : lista.cell(r, contrato).toLongLong(),
                                                pessoa < 0 ? -1 : lista.cell(r, pessoa).toLongLong()});
        if (achada == m_chaves.constEnd())
            continue;
        const QVector<QVariant> &linha = m_linhas.at(achada.value());
        for (int i = 0; i < colunas.size(); ++i)
            if (colunas[i] >= 0)
                lista.setCell(r, colunas[i], linha.at(i));
    }
}

QString BuscaNome::sqlSeletor(QVariantMap &params) const
{
    params.clear();
    params[QStringLiteral("contratos")] = db::ArrayDeChaves(m_contratos);
    params[QStringLiteral("pessoas")] = db::ArrayDeChaves(m_pessoas);
    params[QStringLiteral("tipos")] = QLatin1Char('{') + m_tipos.join(QLatin1Char(',')) + QLatin1Char('}');
    params[QStringLiteral("limite")] = LimiteBuscaContrato;
    return colunasSeletor(QStringLiteral("select * from unnest(:contratos::integer[], :pessoas::integer[],"
                                         " :tipos::varchar[]) K(idContrato, idPessoa, Tipo)"),
                          true);
}

} // namespace contrato
