#include "contracts/contrato/BuscaContrato.h"
#include "core/db/SqlText.h"
#include "core/util/Validadores.h"

namespace contrato {

namespace {

const char *const kMascaraCPF = "!999.999.999-99;0;_";
const char *const kMascaraCNPJ = "!99.999.999/9999-99;0;_";

// Columns of the window's search row (CO the contract, P the holder, K the keys found).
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
       fnRetornaBancoContrato(CO.idContrato) as idBancoContratoFilial,
       coalesce(CO.idBancoDebito, F.idBanco) as idBancoDebitoContratoFilial, CO.idConvenioEmpresa,
       coalesce(CO.flGeraRecorrencia, false) as flGeraRecorrencia, CO.idCliente::varchar as idCliente,
%DEPENDENTE%
       F.nmFilial, ST.nmStatus, FV.nmFuncionario, FC.nmFuncionario as nmFuncionarioCobrador,
       RP.nmPessoa as Representante, CB.nmPessoa as Cobrador, CO.dtAtualizado, CO.flInadimplencia,
       AS1.dsStatus as dsStatusAssinatura, AS1.dtStatus as dtStatusAssinatura, CO.idConcorrente,
       SA.nmStatusAdimplencia, CO.flCarenciaZeroDependente, CO.flCoberturaImediataDependente, CO.dsPontoRefReside,
       CO.dsPontoRefCobra, CO.flCarenciaReduzidaDependente, CO.nnQtdDiasCarenciaReduzidaDependente,
       CO.flPermitePlanoFuncionarioParaNaoFuncionario,
       fnFilialTemRegra(CO.idFilial, 'CicloContrato4Anos') as flCicloContrato4Anos,
       fnFilialTemRegra(CO.idFilial, 'UsarEmpresaSolvina') as flUsarEmpresaSolvina,
       fnInicioCicloContrato(NA.dtNovaAdesao::date, fnFilialTemRegra(CO.idFilial, 'CicloContrato4Anos'),
                             current_date) as dtInicioCiclo,
       current_date - NA.dtNovaAdesao::date as nnDiasDesdeNovaAdesao
  from K
  join cntContrato CO on CO.idContrato = K.idContrato
  join vwPessoa P on P.idPessoa = CO.idPessoa
  join tbgLogradouro L on L.idLogradouro = CO.idLogradouroReside
  join tbgBairro B on B.idBairro = L.idBairro
  join tbgCidade CI on CI.idCidade = B.idCidade
  join tbgEstado ES on ES.idEstado = CI.idEstado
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
)";

const char *const kColunasDependente =
    "       PD.nmPessoa as Dependente, PA.dsParentesco as Parentesco, PD.idPessoa as idPessoaDependente,\n";
const char *const kJoinDependente =
    "  join cntDependente D on D.idContrato = K.idContrato and D.idPessoa = K.idPessoaDependente\n"
    "  join vwPessoa PD on PD.idPessoa = D.idPessoa\n"
    "  left join TbgParentesco PA on PA.idParentesco = D.idParentesco\n";

// Persons whose shown name (social name, else name) starts with :prefixo (a like pattern), without case
// or accent. Each branch is answered from its own prefix index over fnSemAcento with the typed value
// (written here, not in a server function, whose plan would not see the value); the branches never share
// a person, so the rows stream and a bound above stops them early; the social name is looked up per
// person found.
const char *const kPessoasNomeInicio =
    "select P.idPessoa from tbgPessoa P"
    " where fnSemAcento(P.nmPessoa) like fnSemAcento(:prefixo)"
    "   and trim(coalesce((select F.dsNomeSocial from tbgPessoaFisica F where F.idPessoa = P.idPessoa), '')) = ''"
    " union all"
    " select F.idPessoa from tbgPessoaFisica F where fnSemAcento(F.dsNomeSocial) like fnSemAcento(:prefixo)"
    " and trim(F.dsNomeSocial) <> ''";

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
        params[QStringLiteral("prefixo")] = PrefixoNome(texto) + QLatin1Char('%');
        return contratosDasPessoas(QString::fromLatin1(kPessoasNomeInicio), false,
                                   QStringLiteral("null::integer as idPessoaDependente"));
    case BuscaJanela::Dependente:
        params[QStringLiteral("prefixo")] = PrefixoNome(texto) + QLatin1Char('%');
        return contratosDasPessoas(QString::fromLatin1(kPessoasNomeInicio), true,
                                   QStringLiteral("X.idPessoa as idPessoaDependente"));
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
    case BuscaSeletor::Nome:
        params[QStringLiteral("prefixo")] = PrefixoNome(texto) + QLatin1Char('%');
        return porPessoa(QStringLiteral("select P.idPessoa from tbgPessoa P"
                                        " where fnSemAcento(P.nmPessoa) like fnSemAcento(:prefixo)"));
    case BuscaSeletor::NomeSocial:
        params[QStringLiteral("prefixo")] = PrefixoNome(texto) + QLatin1Char('%');
        return porPessoa(QStringLiteral("select F.idPessoa from tbgPessoaFisica F"
                                        " where fnSemAcento(F.dsNomeSocial) like fnSemAcento(:prefixo)"));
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
       fnFilialTemRegra(C.idFilial, 'UsarEmpresaSolvina')::integer as flUsarEmpresaSolvina,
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
)";

} // namespace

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
    const bool dep = BuscaPorDependente(kind);
    QString sql = QString::fromLatin1(kColunasJanela);
    sql.replace(QLatin1String("%DEPENDENTE%\n"), dep ? QString::fromLatin1(kColunasDependente) : QString());
    sql.replace(QLatin1String("%JOINDEPENDENTE%\n"), dep ? QString::fromLatin1(kJoinDependente) : QString());
    const QString ord = OrdemJanela(ordem, dep);
    return QStringLiteral("with K as materialized (%1 limit :limite)").arg(chavesJanela(kind, porChave, params, texto))
           + sql + QStringLiteral(" order by ") + ord
           + (dep ? QStringLiteral(", CO.idContrato, D.sqDependente") : QStringLiteral(", CO.idContrato"));
}

QString SqlBuscaSeletor(int kind, const QString &texto, bool dependentes, QVariantMap &params)
{
    params.clear();
    params[QStringLiteral("limite")] = LimiteBuscaContrato;
    auto parte = [&](bool dependente) {
        return QStringLiteral("select Q.idContrato, Q.idPessoa, '%1'::varchar as Tipo from (%2 limit :limite) Q")
            .arg(dependente ? QStringLiteral("Dependente") : QStringLiteral("Titular"),
                 chavesSeletor(kind, dependente, texto, params));
    };
    QString chaves = parte(false);
    if (dependentes)
        chaves += QStringLiteral(" union ") + parte(true);
    return QStringLiteral("with K as materialized (%1)").arg(chaves) + QString::fromUtf8(kColunasSeletor)
           + QStringLiteral(" order by P.nmPessoa, C.cdContrato limit :limite");
}

} // namespace contrato
