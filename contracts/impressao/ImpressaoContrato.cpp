/*
 * Turns a contract, or a recorded sale, into one PDF by running SQL datasets through report
 * templates or stored Word documents. ImprimeContratoNovo and ImprimePreContratoNovo take the
 * template route, ImprimeContratoNovo_WORD fills Word files and converts them. Each run checks its
 * templates, opens a new temporary folder and reads the single plan into qryContrato before
 * rendering. Rendered pages wait in frxReport and finished parts in m_pdfs, whose order is the
 * page order. saida then joins them for signature, upload, viewing or a plain file. The contract
 * routes need idContrato and cdContratoBusca set beforehand, the sale route needs
 * Opcoes.cdContrato.
 */
#include "contracts/impressao/ImpressaoContrato.h"
#include "core/util/FormatosBR.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/SessaoUsuario.h"
#include "core/db/StoredProc.h"
#include "core/office/ConversorPdf.h"
#include "core/office/DocumentoWord.h"
#include "core/report/Pdfs.h"
#include "core/ui/Avisos.h"
#include "core/util/Dinheiro.h"
#include "core/util/Validadores.h"

namespace {

// Shared by the template route and the Word route, for a contract none of whose services brings a
// print file or a stored document.
const QString kSemModeloServicos = QStringLiteral("Nenhum relatório configurado para os serviços e taxas deste Contrato!");


// The single plan of a contract (or a sale): one row even when two are recorded, the oldest first.
const char *const kContrato = R"SQL(
select to_char(localtimestamp, 'DD/MM/YYYY HH24:MI') as dtImpressao,
       C.idContrato, C.cdContrato::text as cdContrato,
       PC.nmPessoa as nmAssociado, PC.nmPessoa as nmTitular,
       coalesce(NA.dtNovaAdesao, C.dtAdesao) as dtAdesao,
       to_char(coalesce(NA.dtNovaAdesao, C.dtAdesao), 'DD/MM/YYYY') as dtAdesaoContrato,
       case when exists (select 1 from tbgFilialRegra FR join tbgRegraNegocio R on R.idRegraNegocio = FR.idRegraNegocio
                          where FR.idFilial = F.idFilial and R.nmRegraNegocio = 'CicloContrato4Anos')
            then '48 meses' else '24 meses' end as QtdRemicao,
       trim(coalesce(VC.nmLogradouro, '') || ' ' || coalesce(C.nnEnderecoReside, '')) as dsEndereco,
       coalesce(VC.nmLogradouro, '') as nmLogradouroReside, coalesce(C.nnEnderecoReside, '') as nnEnderecoReside,
       VC.cdCEP as cdCEPReside, VC.sgEstado as sgEstadoReside, coalesce(PC.dsEmail, '') as dsEmail,
       to_char(coalesce(NA.dtNovaAdesao, C.dtAdesao) + interval '36 months', 'DD/MM/YYYY') as dtFimVigencia,
       VC.nmBairro, VC.nmCidade, VC.sgEstado,
       coalesce(formatarCelular(PC.cdFoneSMS) || ' | ', '') || coalesce(PC.cdTelefones, '') as cdTelefones,
       trim(coalesce(VF.nmLogradouro, '') || ' ' || coalesce(F.nnEndereco, '')) as dsEnderecoFilial,
       coalesce(VF.nmLogradouro, '') as nmLogradouroFilial, coalesce(F.nnEndereco, '') as nrEnderecoFilial,
       VF.nmBairro as nmBairroFilial, F.cdTelefones as cdTelefoneFilial, VF.cdCEP as cdCEPFilial,
       VF.nmCidade as nmCidadeFilial, VF.sgEstado as sgEstadoFilial, formatarCNPJ(F.cdCNPJ) as cdCNPJFilial,
       I.imagem2 as LogoEmpresa, I.nmArquivo as nmLogoEmpresa, E.nmFantasia as nmEmpresa,
       coalesce(C.dsComplementoReside, '') || ' | ' || coalesce(C.dsPontoRefReside, '') as dsComplemento,
       C.dsComplementoReside, C.dsPontoRefReside as dsPontoReferenciaReside,
       fnServicosContrato(C.idContrato) as dsServicos, fnServicosContrato(C.idContrato) as dsServicosContrato,
       IA.vlTotalContrato, IA.ValorMensal, IA.ValorMensal as vlMensal, IA.DiaVencimento, IA.vlServicoCorrespondente,
       null::text as vlTotalContratoExt, null::text as vlMensalExt, null::text as vlServicoCorrespondenteExt,
       IA.vlDependenteAdicional, null::text as vlDependenteAdicionalExt,
       S.vlAdesao, S.vlServico as vlMensalidade, coalesce(ST.vlCredito, 0)::numeric(15,2) as vlCredito,
       null::text as vlAdesaoExt, null::text as vlMensalidadeExt, null::text as vlCreditoExt,
       PC.cdRG, PC.cdRG as cdRGTitular,
       case when PC.flPessoaFisica then formatarCPF(PC.cdCPF) else formatarCNPJ(PC.cdCNPJ) end as cdCPF,
       case when PC.flPessoaFisica then formatarCPF(PC.cdCPF) else formatarCNPJ(PC.cdCNPJ) end as cdCPFTitular,
       to_char(PC.dtNascimento, 'DD/MM/YYYY') as dtNascimento, to_char(PC.dtNascimento, 'DD/MM/YYYY') as dtNascimentoTitular,
       PC.dsApelido, PC.dsApelido as dsApelidoTitular,
       PR.nmProfissao, PR.nmProfissao as nmProfissaoTitular,
       coalesce(EC.dsEstadoCivil, '') as dsEstadoCivil, coalesce(EC.dsEstadoCivil, '') as dsEstadoCivilTitular,
       G.dsGenero as dsSexo, G.dsGenero as dsSexoTitular,
       coalesce(VC.nmLogradouro, '') as nmLogradouroTitular, coalesce(C.nnEnderecoReside, '') as nrEnderecoTitular,
       VC.nmBairro as nmBairroTitular, VC.nmCidade as nmCidadeTitular, VC.sgEstado as sgEstadoTitular,
       VC.cdCEP as cdCEPTitular, C.dsComplementoReside as dsComplementoEnderecoTitular,
       C.dsPontoRefReside as dsPontoRefEnderecoTitular,
       coalesce(formatarCelular(PC.cdFoneSMS) || ' | ', '') || coalesce(PC.cdTelefones, '') as cdTelefonesTitular,
       coalesce(PC.dsEmail, '') as dsEmailTitular,
       CV.nmRazaoSocial as nmConvenioEmpresa,
       FA.idFilialAdministrativa, FA.nmFilialAdministrativa,
       S.dsServico, S.dsServico as dsServicoUnico, lpad(S.qtDependentes::text, 2, '0') as qtDependenteUnico,
       S.qtDependentes as qtDependentesServico, null::text as qtDependentesServicoExt,
       S.qtDependentesAdicionais as qtDependentesAdicionaisServico, null::text as qtDependentesAdicionaisServicoExt,
       case when exists (select 1 from cntServicoContrato X join cntServico XS on XS.idServico = X.idServico
                          where X.idContrato = C.idContrato and XS.flTaxaDoFunerario) then 'CARÊNCIA TAXA' else '' end as CarenciaTaxa,
       CS.vlCapital as vlSeguro, null::text as vlSeguroExt, CC.vlCapital as vlCartao, null::text as vlCartaoExt
       %DEPENDENTES_COLUNAS%
  from cntContrato C
  join lateral (select S.idServico, S.dsServico, S.vlAdesao, S.vlServico, S.qtDependentes, S.qtDependentesAdicionais
                  from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico
                 where SC.idContrato = C.idContrato and S.flUnico and not S.flTaxaDoFunerario
                 order by SC.idServicoContrato limit 1) S on true
  left join lateral (select sum(T.vlCredito) as vlCredito
                       from cntServicoContrato SC2 join cntServico S2 on S2.idServico = SC2.idServico
                       join funServicoTipoOS T on T.idServico = SC2.idServico and T.idTipoOS = 6
                      where SC2.idContrato = C.idContrato and not S2.flTaxaDoFunerario) ST on true
  %CAPITAIS%
  left join vwContratoAdesao NA on NA.idContrato = C.idContrato
  join vwPessoa PC on PC.idPessoa = C.idPessoa
  left join TbgGenero G on G.idGenero = PC.idGenero
  left join TbgProfissao PR on PR.idProfissao = PC.idProfissao
  left join TbgEstadoCivil EC on EC.idEstadoCivil = PC.idEstadoCivil
  left join vwEndereco VC on VC.idLogradouro = C.idLogradouroReside
  join tbgFilial F on F.idFilial = C.idFilial
  left join tbgImagem I on I.idImagem = F.idImagemLogo
  left join tbgEmpresa E on E.idEmpresa = F.idEmpresa
  left join vwEndereco VF on VF.idLogradouro = F.idLogradouro
  left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa
  left join vwInformacoesAnexo IA on IA.idContrato = C.idContrato
  left join cntConvenioEmpresa CE on CE.idConvenioEmpresa = C.idConvenioEmpresa
  left join tbgPessoaJuridica CV on CV.idPessoa = CE.idPessoa
  %DEPENDENTES_JUNCAO%
 where C.idContrato = :idContrato
 %DEPENDENTES_ORDEM%)SQL";

// Starts with a comma because it is appended to the end of the select list of kContrato. It reads
// alias D, so it may be used only together with kDependentesJuncao. The sequence comes out twice,
// as text for printing and as a number for sorting, since as text "10" would sort before "2".
// nmPessoaAssegurado is a single name, the same on each row: the insured person on an insurance
// service that has no individual members.
const char *const kDependentesColunas = R"SQL(,
       D.dsParentesco, D.sqDependente::text as sqDependente, D.sqDependente as sqDependenteOrdena,
       to_char(D.dtCarencia, 'DD/MM/YYYY') as dtCarencia, D.nmDependente,
       to_char(D.dtNascimento, 'DD/MM/YYYY') as dtNascimentoDependente, D.cdCPF as cdCPFDependente,
       to_char(D.dtCarenciaTaxa, 'DD/MM/YYYY') as dtCarenciaTaxa,
       (select G.nmPessoa from cntServicoContrato SG join cntServico XG on XG.idServico = SG.idServico
          join vwPessoaAsseguradaG36 G on G.idContrato = SG.idContrato
         where SG.idContrato = C.idContrato and XG.flSeguro
           and not exists (select 1 from cntServicoCliente CL where CL.idContrato = SG.idContrato and CL.idServico = SG.idServico)
         order by SG.idServicoContrato, G.idPessoa limit 1) as nmPessoaAssegurado)SQL";

// The first insurance (type 1) and card (type 2) coverage capitals of a single plan S.
const char *const kCapitais = R"SQL(
  left join lateral (select CB.vlCapital from cntServicoCobertura SCB join cntCobertura CB on CB.idCobertura = SCB.idCobertura
                      where SCB.idServico = S.idServico and CB.idTipoCobertura = 1 order by SCB.idServicoCobertura limit 1) CS on true
  left join lateral (select CB.vlCapital from cntServicoCobertura SCB join cntCobertura CB on CB.idCobertura = SCB.idCobertura
                      where SCB.idServico = S.idServico and CB.idTipoCobertura = 2 order by SCB.idServicoCobertura limit 1) CC on true)SQL";

// The left join keeps a contract without dependants as one row whose D columns are null, so the
// plan still prints. Dependants with a date of death are left out. Both waiting dates come from
// the latest adhesion not marked excluded (highest idRegistro), one for the single plan and one
// for the funeral fee, so a person who joined twice shows the newer date.
const char *const kDependentesJuncao = R"SQL(
  left join lateral (
      select D.sqDependente, trim(PA.dsParentesco) as dsParentesco, P.nmPessoa as nmDependente, PF.dtNascimento,
             PF.cdCPF,
             (select A.dtCarencia from cntAdesoesServicoCliente A
                join cntServicoContrato SA on SA.idServicoContrato = A.idServicoContrato
                join cntServico XA on XA.idServico = SA.idServico
               where A.idContrato = D.idContrato and A.idPessoa = D.idPessoa and not A.flExcluido and XA.flUnico
               order by A.idRegistro desc limit 1) as dtCarencia,
             (select A.dtCarencia from cntAdesoesServicoCliente A
                join cntServicoContrato SA on SA.idServicoContrato = A.idServicoContrato
                join cntServico XA on XA.idServico = SA.idServico
               where A.idContrato = D.idContrato and A.idPessoa = D.idPessoa and not A.flExcluido and XA.flTaxaDoFunerario
               order by A.idRegistro desc limit 1) as dtCarenciaTaxa
        from cntDependente D
        join tbgPessoa P on P.idPessoa = D.idPessoa
        left join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa
        left join TbgParentesco PA on PA.idParentesco = D.idParentesco
       where D.idContrato = C.idContrato and PF.dtFalecimento is null) D on true)SQL";

} // namespace

// The callbacks in servicos may be empty. Without guardaSql the queries simply open; without
// enviaParaNuvem the upload in GeraSalvaPDF counts as failed.
TImpressaoContrato::TImpressaoContrato(const TSessaoUsuario &sessao, TAvisos &avisos, ServicosImpressao servicos)
    : m_sessao(sessao), m_avisos(avisos), m_servicos(std::move(servicos))
{
}
// Releasing m_trabalho makes QTemporaryDir delete its folder with the parts and the PDFs written
// there, so a result that must outlive this object has to be copied elsewhere first.
TImpressaoContrato::~TImpressaoContrato() = default;

QString TImpressaoContrato::PastaDoPrograma()
{
    return QCoreApplication::applicationDirPath();
}

// Empty until a run has created the folder. A QDir built on an empty path means the current
// directory, so the methods that join file names to this path must run after m_trabalho is set.
QString TImpressaoContrato::PastaDoTrabalho() const
{
    return m_trabalho ? m_trabalho->path() : QString();
}

// Gives the first column of the first row, and 0 when there is no row. It serves for more than
// counts: ImprimePreContratoNovo fetches the sale's id with it, and there 0 means that no active
// sale was found.
int TImpressaoContrato::conta(const QString &sql, const QVariantMap &params)
{
    db::Query q;
    q.setSQL(sql);
    q.bind(params);
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asInteger();
}

// Works by naming convention, so a query asks for words by selecting a null text column named
// after the amount plus "Ext". It must run before emMoeda, which replaces the numbers with text.
void TImpressaoContrato::preencheExtensos(db::Query &q)
{
    // "xExt" holds the amount of "x" in words (a count in words for the dependants' numbers).
    for (int c = 0; c < q.fieldCount(); ++c) {
        // The suffix test ignores case, so a column written "vlCartaoext" is filled as well.
        // "vlTaxasExtenso" does not end in the suffix and is left alone; MontaTaxasWORD fills that
        // one itself.
        const QString nome = q.fieldNames().at(c);
        if (!nome.endsWith(QLatin1String("Ext"), Qt::CaseInsensitive))
            continue;
        // Dropping the last three letters gives the source column: "vlMensalExt" reads "vlMensal".
        // An "Ext" column with no such source keeps its null.
        const int origem = q.fieldIndex(nome.left(nome.size() - 3));
        if (origem < 0)
            continue;
        // A name starting with "qt" is a count. It goes through the same conversion as money and
        // then loses the currency word at the end, so "três reais" becomes "três".
        const bool quantidade = nome.startsWith(QLatin1String("qt"), Qt::CaseInsensitive);
        for (int r = 0; r < q.recordCount(); ++r) {
            // Null or blank amounts are skipped, so their words stay null instead of spelling out
            // a zero.
            const QVariant v = q.cell(r, origem);
            if (v.isNull() || v.toString().trimmed().isEmpty())
                continue;
            QString t = util::valorPorExtenso(util::Dinheiro::deVariant(v));
            if (quantidade)
                t = t.remove(QRegularExpression(QStringLiteral(" (reais|real|de reais)$")));
            // The words go into the rows already fetched; nothing is written to the database.
            q.setCell(r, c, t);
        }
    }
}

// Changes the cells in place, so the columns hold text from here on and can no longer serve as
// numbers for a sum or for preencheExtensos.
void TImpressaoContrato::emMoeda(db::Query &q, const QStringList &colunas)
{
    // Amounts shown as money ("R$ 1.234,56"), once their words were taken.
    for (const QString &nome : colunas) {
        // A column the query does not have is passed over. That lets abrePlano use one list for
        // both sources: the sale's query has vlSeguro and vlCartao but no vlTotalContrato,
        // vlMensal or vlServicoCorrespondente.
        const int c = q.fieldIndex(nome);
        if (c < 0)
            continue;
        for (int r = 0; r < q.recordCount(); ++r) {
            const QVariant v = q.cell(r, c);
            if (!v.isNull())
                q.setCell(r, c, QStringLiteral("R$ ") + util::Dinheiro::deVariant(v).formatado());
        }
    }
}

// Fills qryContrato with one row per living dependant, the holder's and plan's data repeated on
// each. With regional, which iniciaDocumento passes when the contract holds service 2623, there is
// a single row without dependant columns.
void TImpressaoContrato::MontaContrato(bool regional)
{
    qryContrato.close();
    QString sql = QString::fromUtf8(kContrato);
    // The columns, the join and the ordering all refer to alias D, so the three marks are filled
    // together or emptied together. Emptying just one of them would leave SQL that names a missing
    // table.
    sql.replace(QStringLiteral("%DEPENDENTES_COLUNAS%"), regional ? QString() : QString::fromUtf8(kDependentesColunas));
    sql.replace(QStringLiteral("%DEPENDENTES_JUNCAO%"), regional ? QString() : QString::fromUtf8(kDependentesJuncao));
    sql.replace(QStringLiteral("%DEPENDENTES_ORDEM%"), regional ? QString() : QStringLiteral("order by D.sqDependente"));
    // The capitals are joined in both forms. The fragment expects the plan under alias S, which
    // the lateral join just before the mark provides.
    sql.replace(QStringLiteral("%CAPITAIS%"), QString::fromUtf8(kCapitais));
    qryContrato.setSQL(sql);
    qryContrato.bind(QStringLiteral("idContrato"), idContrato);
    abrePlano(QStringLiteral("ContratoNovo.sql"), QStringLiteral("O contrato não tem plano único: não há o que imprimir."));
}

// The hook receives the query after its SQL and parameters are set and before it opens, so a
// statement that then fails has already been handed over. The name is a label for the hook and has
// no effect on the result.
void TImpressaoContrato::abre(db::Query &q, const QString &nome)
{
    if (m_servicos.guardaSql)
        m_servicos.guardaSql(q, nome);
    q.open();
}

// Common end of MontaContrato and MontaPreContrato, whose queries both join the single plan with
// an inner join: without such a plan there are no rows, and semPlano is thrown. Otherwise the rows
// get their words and money format, and the print is recorded in the contract's history at once,
// before any page is rendered.
void TImpressaoContrato::abrePlano(const QString &nome, const QString &semPlano)
{
    abre(qryContrato, nome);
    if (qryContrato.isEmpty())
        throw ImpressaoInterrompida(semPlano);
    // Order matters: the words are derived from the numeric cells, which the next call turns into
    // "R$" text.
    preencheExtensos(qryContrato);
    emMoeda(qryContrato, {QStringLiteral("vlSeguro"), QStringLiteral("vlCartao"), QStringLiteral("vlTotalContrato"),
                          QStringLiteral("vlMensal"), QStringLiteral("vlServicoCorrespondente")});
    qryContrato.first();
    GravaHistorico(qryContrato.value(QStringLiteral("cdContrato")));
}

// Records the print under history type 7, dated by the server. A blank Opcoes.dsHitoricoImpressao
// falls back to the standard wording; a given text is stored untrimmed.
void TImpressaoContrato::GravaHistorico(const QVariant &cdContrato)
{
    const QString texto = Opcoes.dsHitoricoImpressao.trimmed().isEmpty() ? QStringLiteral("IMPRESSÃO DE CONTRATO")
                                                                          : Opcoes.dsHitoricoImpressao;
    // A session without a branch (0) sends null instead of 0. The history id goes in as null
    // because this is a new entry, and the value handed back is not used.
    db::executaProc(QStringLiteral("SPIcntHistoricoContrato2"),
                    {{QStringLiteral("idTipoHistorico"), 7},
                     {QStringLiteral("dsHistorico"), texto},
                     {QStringLiteral("dtHistorico"), m_sessao.DataServidor()},
                     {QStringLiteral("idUsuario"), m_sessao.idUsuario},
                     {QStringLiteral("cdContrato"), cdContrato.toInt()},
                     {QStringLiteral("idFilial"), m_sessao.idFilialUsuario ? QVariant(m_sessao.idFilialUsuario) : QVariant()},
                     {QStringLiteral("idHistoricoContrato"), QVariant(), db::ParamDir::InOut}});
}

// The event is dated by the server and credited to the session's user. The cancellation reason is
// sent as null, since an event written here is not a cancellation, and the id returned by the
// procedure is not read.
void TImpressaoContrato::InsereEventoContrato(const QString &texto, bool avisar, int contrato, int tipo)
{
    db::executaProc(QStringLiteral("SPIcntEventoContrato2"),
                    {{QStringLiteral("dtEvento"), m_sessao.DataServidor()},
                     {QStringLiteral("dsSuma"), texto},
                     {QStringLiteral("flAvisar"), avisar},
                     {QStringLiteral("idTipoEvento"), tipo},
                     {QStringLiteral("idContrato"), contrato},
                     {QStringLiteral("idPessoa"), m_sessao.idUsuario},
                     {QStringLiteral("idMotivoCancelamento"), QVariant()},
                     {QStringLiteral("idEventoContrato"), QVariant(), db::ParamDir::Out}});
}

namespace {

// Up to four insured persons of a plan P (a CTE with dtAdesao, dtNascimentoTitular, idServico, flSeguro):
// insured spouses and coverage beneficiaries by share, then filler rows when asked.
QString sqlBeneficiariosSeguro(const QString &plano, const QString &conjuges, const QString &cobertura)
{
    // The three fragments go in with one arg call, which replaces all marks in a single pass and
    // so leaves any percent sign inside a fragment alone. Both person fragments must give the same
    // seven columns in the same order, since union all matches by position. The rows hang on P, so
    // without a plan there are not even filler rows. Sorting by share puts beneficiaries first,
    // then spouses, then fillers: shares of 60 and 40 plus one spouse give 60, 40, the spouse and
    // one blank row.
    return QStringLiteral(R"SQL(
with P as (%1)
select X.ID, X.nmDependente, X.dsParentesco, X.dtNascimentoDependente, X.cdCPFDependente,
       to_char(P.dtAdesao, 'DD/MM/YYYY') as dtAdesao,
       to_char(P.dtAdesao + interval '36 months', 'DD/MM/YYYY') as dtFimVigencia,
       case when P.dtAdesao >= fnDataDaIdade(P.dtNascimentoTitular::date, 75) then 'Maior75Anos' else 'Menor75Anos' end as IdadeAdesao,
       case when P.dtAdesao >= fnDataDaIdade(P.dtNascimentoTitular::date, 60) then 'Maior60Anos' else 'Menor60Anos' end as IdadeAdesao60,
       X.vlPorcentagem, X.nmDependenteCartaoAlimentacao
  from P cross join lateral (
      %2
      union all
      %3
      union all
      select null, null, null, null, null, null, null from generate_series(1, :vazias)) X
 order by X.vlPorcentagem desc nulls last, X.dsParentesco desc nulls last
 limit 4)SQL").arg(plano, conjuges, cobertura);
}

} // namespace

// Needs idContrato. It refills qryDependentes and then publishes the rows as report variables, so
// both the dataset and the numbered variables describe the same persons.
void TImpressaoContrato::MontaDependentes(bool linhasVazias)
{
    // The report templates get filler rows up to four; the Word documents only the persons. The coverage
    // beneficiaries count on an insurance plan whose insured person has no individual plan of it.
    qryDependentes.close();
    // Persons with a date of death are left out, and spouses need the insured mark. Coverage type
    // 2, the card, gives no row of its own: its first beneficiary's name is repeated in the last
    // column of the other beneficiaries. A coverage without a type counts as 0 and stays in. A
    // beneficiary recorded without an insurance service is taken as belonging to this plan.
    qryDependentes.setSQL(sqlBeneficiariosSeguro(QStringLiteral(R"SQL(
select SC.dtAdesao, PF.dtNascimento as dtNascimentoTitular, S.idServico, S.flSeguro
  from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico
  join cntContrato C on C.idContrato = SC.idContrato
  left join tbgPessoaFisica PF on PF.idPessoa = C.idPessoa
 where SC.idContrato = :idContrato and S.flUnico
 order by SC.idServicoContrato limit 1)SQL"), QStringLiteral(R"SQL(
      select row_number() over (order by PD.nmPessoa desc) as ID, trim(PD.nmPessoa) as nmDependente,
             trim(PA.dsParentesco) as dsParentesco, to_char(PF.dtNascimento, 'DD/MM/YYYY') as dtNascimentoDependente,
             PF.cdCPF as cdCPFDependente, null::numeric as vlPorcentagem, null::varchar as nmDependenteCartaoAlimentacao
        from cntDependente D join tbgPessoa PD on PD.idPessoa = D.idPessoa
        left join tbgPessoaFisica PF on PF.idPessoa = D.idPessoa
        left join TbgParentesco PA on PA.idParentesco = D.idParentesco
       where D.idContrato = :idContrato and D.idParentesco in (3, 34) and D.flSegurado and PF.dtFalecimento is null)SQL"),
                                                 QStringLiteral(R"SQL(
      select row_number() over (order by PB.nmPessoa desc), trim(PB.nmPessoa), '', to_char(FB.dtNascimento, 'DD/MM/YYYY'),
             FB.cdCPF, coalesce(DC.vlPorcentagem, 0),
             (select trim(PK.nmPessoa) from cntDependenteCobertura DK join cntCobertura CK on CK.idCobertura = DK.idCobertura
                join tbgPessoa PK on PK.idPessoa = DK.idPessoa left join tbgPessoaFisica FK on FK.idPessoa = DK.idPessoa
               where DK.idContrato = :idContrato and CK.idTipoCobertura = 2 and coalesce(DK.idServicoSeguro, P.idServico) = P.idServico
                 and FK.dtFalecimento is null
                 and not exists (select 1 from cntServicoCliente CL where CL.idContrato = DK.idContrato
                                    and CL.idServico = P.idServico and CL.idPessoa = DK.idPessoaResponsavel)
               order by DK.idDependenteCobertura limit 1)::varchar
        from cntDependenteCobertura DC join cntCobertura CB on CB.idCobertura = DC.idCobertura
        join tbgPessoa PB on PB.idPessoa = DC.idPessoa left join tbgPessoaFisica FB on FB.idPessoa = DC.idPessoa
       where DC.idContrato = :idContrato and coalesce(CB.idTipoCobertura, 0) <> 2
         and coalesce(DC.idServicoSeguro, P.idServico) = P.idServico and FB.dtFalecimento is null
         and (:vazias = 0 or (P.flSeguro and not exists (select 1 from cntServicoCliente CL where CL.idContrato = DC.idContrato
                                                          and CL.idServico = P.idServico and CL.idPessoa = DC.idPessoaResponsavel))))SQL")));
    // The value of vazias does two jobs in the SQL. It is the number of filler rows offered, and 0
    // also switches off the test that the plan is an insurance whose responsible person has no
    // individual membership. The Word route, with 0, therefore lists coverage beneficiaries that
    // the template route may leave out.
    qryDependentes.bind(QStringLiteral("idContrato"), idContrato).bind(QStringLiteral("vazias"), linhasVazias ? 4 : 0);
    abre(qryDependentes, linhasVazias ? QStringLiteral("ContratoNovoDependentes.sql")
                                      : QStringLiteral("ImpContrato - MontaBeneficiariosSeguroPlano.sql"));
    variaveisDosDependentes();
}

void TImpressaoContrato::MontaDependentesPreContrato()
{
    // The sale's insured spouses and coverage beneficiaries, then filler rows up to four.
    qryDependentes.close();
    // The same shape as the contract's query, read from the sale's tables. The holder's birth date
    // comes from the sale itself, rows marked excluded are ignored, and coverage beneficiaries
    // appear only when the single plan is an insurance.
    qryDependentes.setSQL(sqlBeneficiariosSeguro(QStringLiteral(R"SQL(
select SV.dtAdesao, V.dtNascimento as dtNascimentoTitular, S.idServico, S.flSeguro
  from comServicoVenda SV join cntServico S on S.idServico = SV.idServico
  join comVenda V on V.idVenda = SV.idVenda
 where SV.idVenda = :idVenda and S.flUnico
 order by SV.idServicoVenda limit 1)SQL"), QStringLiteral(R"SQL(
      select row_number() over (order by D.nmDependente desc) as ID, trim(D.nmDependente) as nmDependente,
             trim(PA.dsParentesco) as dsParentesco, to_char(D.dtNascimento, 'DD/MM/YYYY') as dtNascimentoDependente,
             D.cdCPF as cdCPFDependente, null::numeric as vlPorcentagem, null::varchar as nmDependenteCartaoAlimentacao
        from comDependenteVenda D left join TbgParentesco PA on PA.idParentesco = D.idParentesco
       where D.idVenda = :idVenda and not D.flExcluido and D.idParentesco in (3, 34) and D.flSegurado)SQL"),
                                                 QStringLiteral(R"SQL(
      select row_number() over (order by DC.nmDependenteCobertura desc), trim(DC.nmDependenteCobertura), '',
             to_char(DC.dtNascimentoCobertura, 'DD/MM/YYYY'), DC.cdCPFCobertura, coalesce(DC.vlPorcentagem, 0),
             (select trim(K.nmDependenteCobertura) from comDependenteCobertura K join cntCobertura CK on CK.idCobertura = K.idCobertura
               where K.idVenda = :idVenda and not K.flExcluido and CK.idTipoCobertura = 2
               order by K.idDependenteVendaCobertura limit 1)::varchar
        from comDependenteCobertura DC join cntCobertura CB on CB.idCobertura = DC.idCobertura
       where DC.idVenda = :idVenda and not DC.flExcluido and coalesce(CB.idTipoCobertura, 0) <> 2 and P.flSeguro)SQL")));
    // Four fillers are enough for a sale with no persons at all; the outer limit of 4 cuts off
    // those not needed.
    qryDependentes.bind(QStringLiteral("idVenda"), idVenda).bind(QStringLiteral("vazias"), 4);
    abre(qryDependentes, QStringLiteral("ContratoNovoDependentesPreContrato.sql"));
    variaveisDosDependentes();
}

// Gives the templates the rows of qryDependentes as numbered variables. Call it right after the
// query opens; MontaDependentes and MontaDependentesPreContrato both do.
void TImpressaoContrato::variaveisDosDependentes()
{
    // The slots are blanked first, so that a slot without a row does not keep a name left by an
    // earlier call.
    for (int n = 1; n <= 4; ++n) {
        frxReport.setVariable(QStringLiteral("nmDependente%1").arg(n), QStringLiteral(" "));
        frxReport.setVariable(QStringLiteral("vlPorcentagemDependente%1").arg(n), QStringLiteral(" "));
    }
    frxReport.setVariable(QStringLiteral("nmDependenteCartaoAlimentacao"), QStringLiteral(" "));
    qryDependentes.first();
    if (!qryDependentes.eof()) {
        // These values come from the plan and are equal on all rows, so the first row is enough.
        // The date is formatted as DD/MM/YYYY, 10 characters, and passes the cut at 11 whole.
        frxReport.setVariable(QStringLiteral("dtInicioVigencia"),
                              qryDependentes.fieldByName(QStringLiteral("dtAdesao")).asString().trimmed().left(11));
        frxReport.setVariable(QStringLiteral("dtFimVigencia"), qryDependentes.fieldByName(QStringLiteral("dtFimVigencia")).asString());
        frxReport.setVariable(QStringLiteral("IdadeAdesao"), qryDependentes.fieldByName(QStringLiteral("IdadeAdesao")).asString());
    }
    int n = 0;
    // The counter needs no bound here because the SQL stops at four rows, matching the four slots.
    // If that limit is raised, the blanking loop above must be raised with it.
    for (qryDependentes.first(); !qryDependentes.eof(); qryDependentes.next()) {
        ++n;
        frxReport.setVariable(QStringLiteral("nmDependente%1").arg(n), qryDependentes.fieldByName(QStringLiteral("nmDependente")).asString());
        frxReport.setVariable(QStringLiteral("vlPorcentagemDependente%1").arg(n),
                              qryDependentes.fieldByName(QStringLiteral("vlPorcentagem")).asString());
        const QString cartao = qryDependentes.fieldByName(QStringLiteral("nmDependenteCartaoAlimentacao")).asString();
        // Filler rows and persons without a card beneficiary carry no name, and must not wipe out
        // the one set by an earlier row.
        if (!cartao.isEmpty())
            frxReport.setVariable(QStringLiteral("nmDependenteCartaoAlimentacao"), cartao);
    }
    // Back to the first row, since the same dataset is also bound to the template under the name
    // "Dependentes".
    qryDependentes.first();
}

// Both queries return the same columns, so variaveisDasTaxas does not care where the fees came
// from. Opcoes.flPreContrato alone picks the source: a sale's run needs that flag set by the
// caller, as a filled idVenda does not switch it.
void TImpressaoContrato::MontaTaxas()
{
    // Up to three funeral-fee services; all of them count in the totals.
    qryTaxas.close();
    const bool venda = Opcoes.flPreContrato;
    qryTaxas.setSQL(venda ? QStringLiteral(R"SQL(
select S.dsServico, S.vlServico, S.vlCreditoTaxaDoFunerario, V.nmCliente as nmPessoa,
       coalesce(FF.nmFuncionario, 'NÃO INFORMADO') as nmFuncionario
  from comServicoVenda SV join cntServico S on S.idServico = SV.idServico
  join comVenda V on V.idVenda = SV.idVenda
  left join dbFolha.folFuncionario FF on FF.idFuncionario = SV.idFuncionario
 where SV.idVenda = :id and S.flTaxaDoFunerario
 order by SV.idServicoVenda)SQL")
                          : QStringLiteral(R"SQL(
select S.dsServico, S.vlServico, S.vlCreditoTaxaDoFunerario, P.nmPessoa,
       coalesce(FF.nmFuncionario, 'NÃO INFORMADO') as nmFuncionario
  from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico
  join cntContrato C on C.idContrato = SC.idContrato
  join vwPessoa P on P.idPessoa = C.idPessoa
  left join dbFolha.folFuncionario FF on FF.idFuncionario = SC.idFuncionario
 where SC.idContrato = :id and S.flTaxaDoFunerario
 order by SC.idServicoContrato)SQL"));
    // One parameter name serves both statements; the flag decides whether it holds a sale or a
    // contract id.
    qryTaxas.bind(QStringLiteral("id"), venda ? idVenda : idContrato);
    abre(qryTaxas, venda ? QStringLiteral("ContratoNovoTaxasPreContrato.sql") : QStringLiteral("ContratoNovoTaxas.sql"));
    variaveisDasTaxas();
}

// Word counterpart of MontaTaxas: the fees are turned into columns of a single row, because the
// document's variables are filled from one current row.
void TImpressaoContrato::MontaTaxasWORD()
{
    qryTaxasWORD.close();
    // Fees are numbered by service name here, while MontaTaxas goes by the order of inclusion, so
    // the slot numbers can differ between the two routes. The sums are not filtered by number:
    // fees of 10, 20, 30 and 40 fill three slots, yet vlTaxas is 100. An aggregate without
    // grouping returns one row even when there are no fees, with all its columns null.
    qryTaxasWORD.setSQL(QStringLiteral(R"SQL(
with T as (
  select row_number() over (order by S.dsServico) as n, C.cdContrato, S.dsServico, S.vlServico, S.vlCreditoTaxaDoFunerario,
         coalesce(FF.nmFuncionario, 'NÃO INFORMADO') as nmFuncionario, P.nmPessoa
    from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico
    join cntContrato C on C.idContrato = SC.idContrato join vwPessoa P on P.idPessoa = C.idPessoa
    left join dbFolha.folFuncionario FF on FF.idFuncionario = SC.idFuncionario
   where SC.idContrato = :idContrato and S.flTaxaDoFunerario)
select max(cdContrato) as cdContrato,
       max(dsServico) filter (where n = 1) as nmTaxa1, max(dsServico) filter (where n = 2) as nmTaxa2,
       max(dsServico) filter (where n = 3) as nmTaxa3,
       max(vlServico) filter (where n = 1) as vlTaxa1, max(vlServico) filter (where n = 2) as vlTaxa2,
       max(vlServico) filter (where n = 3) as vlTaxa3,
       max(vlCreditoTaxaDoFunerario) filter (where n = 1) as vlCreditoTaxa1,
       max(vlCreditoTaxaDoFunerario) filter (where n = 2) as vlCreditoTaxa2,
       max(vlCreditoTaxaDoFunerario) filter (where n = 3) as vlCreditoTaxa3,
       max(nmFuncionario) filter (where n = 1) as nmVendedorTaxa1, max(nmFuncionario) filter (where n = 2) as nmVendedorTaxa2,
       max(nmFuncionario) filter (where n = 3) as nmVendedorTaxa3, max(nmPessoa) as nmTitular,
       sum(vlServico) as vlTaxas, sum(vlCreditoTaxaDoFunerario) as vlCreditos, null::text as vlTaxasExtenso
  from T)SQL"));
    qryTaxasWORD.bind(QStringLiteral("idContrato"), idContrato);
    abre(qryTaxasWORD, QStringLiteral("ContratoNovoTaxas.sql"));
    // Null means that the contract has no fee. The words then stay null, and the document shows an
    // empty text.
    const QVariant total = qryTaxasWORD.value(QStringLiteral("vlTaxas"));
    if (!total.isNull())
        qryTaxasWORD.setCell(0, qryTaxasWORD.fieldIndex(QStringLiteral("vlTaxasExtenso")),
                             util::valorPorExtenso(util::Dinheiro::deVariant(total)));
}

namespace {
// The general number format: decimal comma, no thousands separator, no trailing zeros ("30,5", "20").
QString NumeroGeral(util::Dinheiro v) { return formatos::numeroCurto(v.paraDouble(), 2); }
} // namespace

// Walks qryTaxas once and fills three slots plus the running totals. With four fees of 10,50 the
// slots show "10,5" three times and vlTaxas ends as "42", because the fourth adds to the total
// without taking a slot.
void TImpressaoContrato::variaveisDasTaxas()
{
    const QString branco = QStringLiteral(" ");
    // Blanks all slots first, so that a contract with one fee does not show the second and third
    // fee of an earlier one.
    for (int n = 1; n <= 3; ++n)
        for (const char *v : {"nmTaxa%1", "vlTaxa%1", "vlCreditoTaxa%1", "nmVendedorTaxa%1"})
            frxReport.setVariable(QString::fromLatin1(v).arg(n), branco);
    for (const char *v : {"nmPessoa", "vlTaxas", "vlCreditos", "vlTaxasExtenso"})
        frxReport.setVariable(QString::fromLatin1(v), branco);
    // Starts as "NÃO" and turns to "SIM" with the first fee row, so the template can tell whether
    // there is a fee addendum to show.
    frxReport.setVariable(QStringLiteral("ExibeAditivoTaxa"), QStringLiteral("NÃO"));
    util::Dinheiro total, creditos;
    int n = 0;
    for (qryTaxas.first(); !qryTaxas.eof(); qryTaxas.next()) {
        const util::Dinheiro valor = util::Dinheiro::deVariant(qryTaxas.fieldByName(QStringLiteral("vlServico")).value());
        const util::Dinheiro credito =
            util::Dinheiro::deVariant(qryTaxas.fieldByName(QStringLiteral("vlCreditoTaxaDoFunerario")).value());
        total = total + valor;
        creditos = creditos + credito;
        // The counter goes on past 3 on purpose of the layout: later fees are summed above but
        // have no variable to go into.
        if (++n <= 3) {
            frxReport.setVariable(QStringLiteral("nmTaxa%1").arg(n), qryTaxas.fieldByName(QStringLiteral("dsServico")).asString());
            frxReport.setVariable(QStringLiteral("vlTaxa%1").arg(n), NumeroGeral(valor));
            frxReport.setVariable(QStringLiteral("vlCreditoTaxa%1").arg(n), NumeroGeral(credito));
            frxReport.setVariable(QStringLiteral("nmVendedorTaxa%1").arg(n), qryTaxas.fieldByName(QStringLiteral("nmFuncionario")).asString());
        }
        frxReport.setVariable(QStringLiteral("nmPessoa"), qryTaxas.fieldByName(QStringLiteral("nmPessoa")).asString());
        frxReport.setVariable(QStringLiteral("ExibeAditivoTaxa"), QStringLiteral("SIM"));
        // Written again on each pass with the sum so far; the last pass leaves the full totals.
        frxReport.setVariable(QStringLiteral("vlTaxas"), NumeroGeral(total));
        frxReport.setVariable(QStringLiteral("vlCreditos"), NumeroGeral(creditos));
        frxReport.setVariable(QStringLiteral("vlTaxasExtenso"), util::valorPorExtenso(total));
    }
    qryTaxas.first();
}

// Called for individually billed services that are not the single plan. The result feeds the
// template dataset and, in the Word route, the list of individual members.
void TImpressaoContrato::MontaBeneficiarioPlanoIndividual(int idServico)
{
    // The members of a service the contract still holds, each with the person's insured mark.
    qryDependentesPlanoIndividual.close();
    // The lateral join with limit 1 keeps a member on one row even if the contract holds the
    // service twice, and drops members of a service no longer held. A membership without a
    // service-contract id matches any entry of that service. vlTotal is a window sum repeated on
    // each row: three members at 30 give 90 on all three.
    qryDependentesPlanoIndividual.setSQL(QStringLiteral(R"SQL(
select P.nmPessoa, formatarCPF(P.cdCPF) as cdCPF, to_char(S.vlServico, 'FM999G999G990D00') as vlServico,
       to_char(sum(S.vlServico) over (), 'FM999G999G990D00') as vlTotal,
       coalesce(PF.flAsseguradoG36, false) as flAsseguradoG36,
       row_number() over (order by P.nmPessoa) as Linha, I.imagem2 as LogoEmpresa, C.cdContrato
  from cntServicoCliente SCL
  join lateral (select SC.idServico from cntServicoContrato SC
                 where SC.idContrato = SCL.idContrato and SC.idServico = SCL.idServico
                   and (SCL.idServicoContrato is null or SC.idServicoContrato = SCL.idServicoContrato)
                 order by SC.idServicoContrato limit 1) SC on true
  join cntServico S on S.idServico = SC.idServico
  join vwPessoa P on P.idPessoa = SCL.idPessoa
  left join tbgPessoaFisica PF on PF.idPessoa = SCL.idPessoa
  join cntContrato C on C.idContrato = SCL.idContrato
  join tbgFilial F on F.idFilial = C.idFilial
  left join tbgImagem I on I.idImagem = F.idImagemLogo
 where SCL.idContrato = :idContrato and SCL.idServico = :idServico
 order by Linha)SQL"));
    qryDependentesPlanoIndividual.bind(QStringLiteral("idContrato"), idContrato).bind(QStringLiteral("idServico"), idServico);
    qryDependentesPlanoIndividual.open();
}

// The caller chooses the dataset to fill, so the template route and the Word route share one query
// and one formatting. A member who named no beneficiary produces no row, because the coverage
// tables are inner joined.
void TImpressaoContrato::montaBeneficiariosCobertura(db::Query &q, int idServico)
{
    // The beneficiaries named by each insured member of the service on the contract, with the service's
    // first insurance and card capitals.
    q.close();
    // The capitals fragment takes the place of the mark and relies on the service having alias S.
    // A beneficiary recorded without an insurance service counts for the service at hand. Rows
    // follow the members' registration order and, within a member, the order of the beneficiaries.
    q.setSQL(QStringLiteral(R"SQL(
select S.vlServico, null::text as vlServicoExt, P.nmPessoa, CB.nmCobertura, DC.vlPorcentagem, CB.idTipoCobertura,
       C.cdContrato, PS.nmPessoa as nmSegurado, CS.vlCapital as vlSeguro, null::text as vlSeguroExt,
       CC.vlCapital as vlCartao, null::text as vlCartaoext, I.imagem2 as LogoEmpresa
  from cntServicoContrato SC
  join cntServico S on S.idServico = SC.idServico
  join cntContrato C on C.idContrato = SC.idContrato
  join tbgFilial F on F.idFilial = C.idFilial
  left join tbgImagem I on I.idImagem = F.idImagemLogo
  join cntServicoCliente SS on SS.idContrato = C.idContrato and SS.idServico = SC.idServico
  join vwPessoa PS on PS.idPessoa = SS.idPessoa
  join cntDependenteCobertura DC on DC.idContrato = C.idContrato and DC.idPessoaResponsavel = SS.idPessoa
                                and coalesce(DC.idServicoSeguro, SS.idServico) = SC.idServico
  join tbgPessoa P on P.idPessoa = DC.idPessoa
  join cntCobertura CB on CB.idCobertura = DC.idCobertura
  %1
 where SC.idContrato = :idContrato and SC.idServico = :idServico
 order by SS.idRegistro, DC.idDependenteCobertura)SQL").arg(QString::fromUtf8(kCapitais)));
    q.bind(QStringLiteral("idContrato"), idContrato).bind(QStringLiteral("idServico"), idServico);
    abre(q, QStringLiteral("Impressão de contrato - MontaBeneficiariosCobertura.sql"));
    // Words first, then the money format, for the same reason as in abrePlano.
    preencheExtensos(q);
    emMoeda(q, {QStringLiteral("vlSeguro"), QStringLiteral("vlCartao")});
}

void TImpressaoContrato::MontaBeneficiarioCobertura(int idServico)
{
    // This dataset is the one bound to the templates as "DependentesBeneficiarios".
    montaBeneficiariosCobertura(qryDependentesBeneficiarios, idServico);
}

void TImpressaoContrato::MontaBeneficiarioCoberturaWORD(int idServico)
{
    // Kept apart from the template dataset because PreencheVariaveis tests whether this one is
    // open to decide if the coverage blocks are filled.
    montaBeneficiariosCobertura(qryBeneficiariosCobertura, idServico);
}

// Leaves its result in qryAux, which ImprimeContratoNovo_WORD hands to PreencheVariaveis. Nothing
// may reuse qryAux between the two calls. If the service is on the contract more than once, the
// oldest entry comes first and is the one read.
void TImpressaoContrato::MontaServicoCemiterio(int idServico)
{
    qryAux.close();
    qryAux.setSQL(QStringLiteral(
        "select C.cdContrato, S.dsServico, S.vlServico as vlServicoCorrespondente, null::text as vlServicoCorrespondenteExt"
        " from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico"
        " join cntContrato C on C.idContrato = SC.idContrato where SC.idContrato = :c and SC.idServico = :s"
        " order by SC.idServicoContrato"));
    qryAux.bind(QStringLiteral("c"), idContrato).bind(QStringLiteral("s"), idServico);
    qryAux.open();
    preencheExtensos(qryAux);
    emMoeda(qryAux, {QStringLiteral("vlServicoCorrespondente")});
}

void TImpressaoContrato::MontaSVA()
{
    // The contract's services (less the value-added services linked to them, unless those were
    // cancelled), then the value-added services themselves.
    qrySVA.close();
    // Value-added services are shown apart without changing the sum. A service of 100 linked to
    // two of them worth 15 and 10 gives one row of 75 plus rows of 15 and 10. Once cancelled, the
    // service keeps its full 100 and the extra rows disappear. A contract with no linked
    // value-added service gives no rows at all, which concluiDocumento uses to skip the page.
    // FiltrarAntes is 1 for services and sorts them ahead.
    qrySVA.setSQL(QStringLiteral(R"SQL(
with C as (select C.idContrato, C.cdContrato, P.nmPessoa, to_char(P.dtNascimento, 'DD/MM/YYYY') as dtNascimento,
                  P.cdTelefones, coalesce(P.cdCPF, P.cdCNPJ) as cdCPF, E.nmLogradouro, C.nnEnderecoReside,
                  C.dsComplementoReside, E.nmBairro, E.nmCidade, E.sgEstado,
                  exists (select 1 from cntContratoSVACancelado X where X.idContrato = C.idContrato) as cancelado
             from cntContrato C join vwPessoa P on P.idPessoa = C.idPessoa
             left join vwEndereco E on E.idLogradouro = C.idLogradouroReside
            where C.cdContrato = :cdContrato
              and exists (select 1 from cntServicoContrato SC join fisSVAServico FS on FS.idServico = SC.idServico
                           where SC.idContrato = C.idContrato))
select distinct * from (
  select C.idContrato, C.cdContrato, C.nmPessoa, C.dtNascimento, C.cdTelefones, C.cdCPF, C.nmLogradouro,
         C.nnEnderecoReside, C.dsComplementoReside, C.nmBairro, C.nmCidade, C.sgEstado, S.dsServico,
         S.vlServico - case when C.cancelado then 0
                            else coalesce((select sum(V.vlVendaAtual) from fisSVAServico FS join fisSVA V on V.idSVA = FS.idSVA
                                            where FS.idServico = S.idServico), 0) end as vlServicoMenosSVA,
         1 as FiltrarAntes
    from C join cntServicoContrato SC on SC.idContrato = C.idContrato join cntServico S on S.idServico = SC.idServico
  union all
  select C.idContrato, C.cdContrato, C.nmPessoa, C.dtNascimento, C.cdTelefones, C.cdCPF, C.nmLogradouro,
         C.nnEnderecoReside, C.dsComplementoReside, C.nmBairro, C.nmCidade, C.sgEstado, V.dsSVA, V.vlVendaAtual, 0
    from C join cntServicoContrato SC on SC.idContrato = C.idContrato
    join fisSVAServico FS on FS.idServico = SC.idServico join fisSVA V on V.idSVA = FS.idSVA
   where not C.cancelado) L
 order by cdContrato, FiltrarAntes desc, dsServico)SQL"));
    // Searches by the contract's code and not by idContrato, so cdContratoBusca must name the
    // contract being printed. Text that is not a number converts to 0.
    qrySVA.bind(QStringLiteral("cdContrato"), cdContratoBusca.trimmed().toInt());
    abre(qrySVA, QStringLiteral("ImpContrato - MontaSVA.sql"));
}

void TImpressaoContrato::MontaLGPD()
{
    qryLGPD.close();
    // The labels travel with the data, so one template serves persons and companies: a company
    // gets the CNPJ label and number, and an empty RG label.
    qryLGPD.setSQL(QStringLiteral(R"SQL(
select C.idContrato, C.cdContrato, P.nmPessoa,
       case when P.flPessoaFisica then formatarCPF(P.cdCPF) else formatarCNPJ(P.cdCNPJ) end as cdCPF, P.cdRG,
       case when P.flPessoaFisica then 'CPF nº:' else 'CNPJ nº:' end as RotuloCPF,
       case when P.flPessoaFisica then 'RG nº:' else '' end as RotuloRG,
       E.nmLogradouro, C.nnEnderecoReside, C.dsComplementoReside, E.nmBairro, E.nmCidade, E.sgEstado
  from cntContrato C join vwPessoa P on P.idPessoa = C.idPessoa
  left join vwEndereco E on E.idLogradouro = C.idLogradouroReside
 where C.cdContrato = :cdContrato)SQL"));
    // Same key as in MontaSVA: the page belongs to the contract in cdContratoBusca.
    qryLGPD.bind(QStringLiteral("cdContrato"), cdContratoBusca.trimmed().toInt());
    abre(qryLGPD, QStringLiteral("ImpContrato - MontaLGPD.sql"));
}

// Takes the holder's data from the first row. In a sale's query the blank rows sort last, so the
// first row is one that carries the holder.
void TImpressaoContrato::variaveisDoContrato()
{
    qryContrato.first();
    for (const char *v : {"nmAssociado", "cdCPF", "cdRG", "dsEstadoCivil", "nmProfissao", "dsSexo", "dtNascimento",
                          "nmLogradouroReside", "nnEnderecoReside", "dsComplemento", "nmBairro", "nmCidade", "nmCidadeFilial",
                          "sgEstadoReside", "cdCEPReside", "dsEmail", "cdTelefones", "cdTelefoneFilial", "dtImpressao"}) {
        const QString nome = QString::fromLatin1(v);
        // The contract and the sale fill qryContrato with different queries; a column the current
        // one lacks becomes empty text instead of being asked for.
        frxReport.setVariable(nome, qryContrato.hasField(nome) ? qryContrato.fieldByName(nome).asString() : QString());
    }
    frxReport.setVariable(QStringLiteral("cdContrato"), qryContrato.fieldByName(QStringLiteral("cdContrato")).asString().trimmed());
    frxReport.setVariable(QStringLiteral("cdVersaoAnexoMAPFRE"), QStringLiteral("1.0"));
}

// ---------------------------------------------------------------- templates and parts of the document

void TImpressaoContrato::carrega(const QString &modelo)
{
    // Every template of a run is checked before anything is written; one missing here is a fault.
    if (!frxReport.load(modelo))
        throw ImpressaoInterrompida(frxReport.errorString());
    // Datasets by the names the templates use.
    frxReport.setDataset(QStringLiteral("Contrato"), &qryContrato);
    // The report receives pointers to the queries, so a dataset may be refilled after carrega as
    // long as that happens before prepara. ImprimeContratoNovo depends on this for the dependants,
    // fees and individual members.
    frxReport.setDataset(QStringLiteral("Dependentes"), &qryDependentes);
    frxReport.setDataset(QStringLiteral("Taxas"), &qryTaxas);
    frxReport.setDataset(QStringLiteral("DependentesPlanoIndividual"), &qryDependentesPlanoIndividual);
    frxReport.setDataset(QStringLiteral("DependentesBeneficiarios"), &qryDependentesBeneficiarios);
    frxReport.setDataset(QStringLiteral("SVA"), &qrySVA);
    frxReport.setDataset(QStringLiteral("LGPD"), &qryLGPD);
    frxReport.setDataset(QStringLiteral("Servicos"), &qryArquivosPDF);
    // The query may still be closed or empty here, and its fields may be read only when it has a
    // row. A contract without a partner company then has the object for its name hidden, if the
    // template has one.
    const QString convenio = qryContrato.active() && !qryContrato.isEmpty()
                                 ? qryContrato.fieldByName(QStringLiteral("nmConvenioEmpresa")).asString().trimmed()
                                 : QString();
    if (convenio.isEmpty() && frxReport.hasObject(QStringLiteral("nmConvenio")))
        frxReport.hideObject(QStringLiteral("nmConvenio"));
}

// Common start of the contract routes. Returns whether pages are already prepared, which the
// caller passes on to prepara: false for an empty document, true once the brand contract for
// signature stands in front.
bool TImpressaoContrato::iniciaDocumento(const QStringList &modelos, int q2623)
{
    // Comes first because MontaContrato records the print in the history; a missing template must
    // stop the run before that.
    verificaModelos(modelos, q2623);
    // Replacing the folder deletes the previous run's files, so the list of parts, which holds
    // paths into it, is emptied along with it.
    m_trabalho = std::make_unique<QTemporaryDir>();
    m_pdfs.clear();
    MontaContrato(q2623 > 0);
    frxReport.clearPrepared();
    // Must follow MontaContrato, since the title takes the code from the open qryContrato.
    frxReport.setDocumentTitle(tituloDoDocumento());
    if (!Opcoes.flAssinatura)
        return false;
    preparaMarca(q2623);
    return true;
}

// The flag is false for the first template of a document and true from then on, so the pages of
// later templates join those already there. It is taken by reference so that the caller's copy
// follows.
void TImpressaoContrato::prepara(bool &preparado)
{
    frxReport.prepare(preparado);
    preparado = true;
}

// Turns the pages waiting in the report into a PDF part and empties the report, so that the next
// pages form a part of their own. With no pages waiting it adds nothing, which avoids an empty
// part.
void TImpressaoContrato::fechaPaginasPreparadas()
{
    if (frxReport.preparedPages().empty())
        return;
    // The number follows the size of the list: with two parts recorded, the file is "parte3.pdf".
    // The list only grows during a run, so names do not repeat.
    const QString arq = QDir(PastaDoTrabalho()).filePath(QStringLiteral("parte%1.pdf").arg(m_pdfs.size() + 1));
    frxReport.exportPdf(arq);
    frxReport.clearPrepared();
    m_pdfs << arq;
}

void TImpressaoContrato::acrescentaPdf(const QString &pdf)
{
    // Pages prepared earlier belong before this file, so they must become a part first; otherwise
    // they would end up behind it.
    fechaPaginasPreparadas();
    m_pdfs << pdf;
}

// Expects qryContrato open and the report emptied of earlier pages. The callers treat the document
// as started once it returns.
void TImpressaoContrato::preparaMarca(int q2623)
{
    // The brand contract in front of a document for signature.
    bool preparado = true;
    // A contract with service 2623 has its own pair of templates, contract and data-protection
    // text, prepared one after the other. The choices below do not apply to it.
    if (q2623 > 0) {
        carrega(QStringLiteral("ContratoCalvetro_Assinatura"));
        prepara(preparado);
        carrega(QStringLiteral("ProtecaoDadosCalvetro"));
        prepara(preparado);
        return;
    }
    // Stays 0 unless flUsarEmpresaSolvina is set, so for the plain "Contrato" template only the
    // option decides whether page 6 is shown.
    int q2914 = 0;
    if (flUsarEmpresaSolvina) {
        q2914 = contaServico(2914);
        carrega(q2914 < 1 ? QStringLiteral("ContratoSolvina") : QStringLiteral("ContratoSolvinaVardoEspecial"));
    } else {
        carrega(QStringLiteral("Contrato"));
    }
    frxReport.setVariable(QStringLiteral("cdContratoTermo"), qryContrato.fieldByName(QStringLiteral("cdContrato")).asString().trimmed());
    // Page 6 is kept when the debt term was asked for or when service 2914 was found. Hiding must
    // come after the load, as it acts on the loaded template, and before prepara.
    if (!Opcoes.flExibirTermoDivida && q2914 < 1)
        frxReport.hidePage(6);
    // This template opens the document, so it starts from no prepared pages.
    preparado = false;
    prepara(preparado);
}

namespace {
// The administrative branches whose contracts carry the draft. The template routes pass the answer
// on as the ExibeMinuta variable; the Word route uses it to decide whether to add the
// ContratoMinuta template.
bool exibeMinuta(int filialAdministrativa)
{
    return filialAdministrativa == 43 || filialAdministrativa == 49 || filialAdministrativa == 58 || filialAdministrativa == 70;
}
} // namespace

// Template route for a contract: one template per service with a print file, then the cemetery
// values, then the closing pages. Datasets and variables are set again for each template before it
// is prepared.
void TImpressaoContrato::ImprimeContratoNovo()
{
    // The administrative services with a print file, the single plan first.
    qryDados.close();
    // The inner join drops services without a print file. Sorting flUnico in descending order puts
    // the single plan's template at the front of the document.
    qryDados.setSQL(QStringLiteral(R"SQL(
select A.nmArquivoImpressao, S.flUnico, S.idServico, S.flSeguro, S.flCobrancaIndividual, S.flAcessoTeleMedicina
  from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico
  join cntArquivoImpressao A on A.idArquivoImpressao = S.idArquivoImpressao
 where S.flQuorvane and SC.idContrato = :idContrato
 order by S.flUnico desc, SC.idServicoContrato)SQL"));
    qryDados.bind(QStringLiteral("idContrato"), idContrato);
    qryDados.open();
    if (qryDados.isEmpty())
        throw ImpressaoInterrompida(kSemModeloServicos);
    QStringList modelos;
    for (qryDados.first(); !qryDados.eof(); qryDados.next())
        modelos << qryDados.fieldByName(QStringLiteral("nmArquivoImpressao")).asString().trimmed();
    // Counted before the start because the result selects the brand templates, the form of the
    // contract query and whether dependants are listed.
    const int q2623 = contaServico(2623);
    bool preparado = iniciaDocumento(modelos, q2623);
    // Can be read only now: iniciaDocumento is what opens qryContrato.
    const int filialAdm = qryContrato.fieldByName(QStringLiteral("idFilialAdministrativa")).asInteger();
    const QString cd = qryContrato.fieldByName(QStringLiteral("cdContrato")).asString().trimmed();
    // The number of dispensations in status 2 whose reason shows an addendum, passed as text. It
    // depends on the contract alone, so it is counted once, outside the loop.
    const QString exibeAditivoPEA = QString::number(conta(QStringLiteral(
        "select count(*) from audDispensa D join audMotivo M on M.idMotivo = D.idMotivo and M.flExibeAditivo"
        " where D.idStatusDispensa = 2 and D.idContrato = :id"), {{QStringLiteral("id"), idContrato}}));
    for (qryDados.first(); !qryDados.eof(); qryDados.next()) {
        carrega(qryDados.fieldByName(QStringLiteral("nmArquivoImpressao")).asString().trimmed());
        frxReport.setVariable(QStringLiteral("DirImagens"), QDir(report::Report::templatesFolder()).filePath(QStringLiteral("Imagens")) + QLatin1Char('/'));
        frxReport.setVariable(QStringLiteral("ExibeMinuta"), exibeMinuta(filialAdm) ? 1 : 0);
        frxReport.setVariable(QStringLiteral("cdContratoMinuta"), cd);
        frxReport.setVariable(QStringLiteral("FilialAdm"), qryContrato.fieldByName(QStringLiteral("nmFilialAdministrativa")).asString().trimmed());
        frxReport.setVariable(QStringLiteral("CarenciaTaxa"), QString());
        variaveisDoContrato();
        frxReport.setVariable(QStringLiteral("ExibeAditivoPEA"), exibeAditivoPEA);
        if (q2623 < 1)
            MontaDependentes();
        MontaTaxas();
        const bool unico = qryDados.fieldByName(QStringLiteral("flUnico")).asBoolean();
        const bool individual = qryDados.fieldByName(QStringLiteral("flCobrancaIndividual")).asBoolean();
        const int idServico = qryDados.fieldByName(QStringLiteral("idServico")).asInteger();
        // The extra lists apply to services billed per member. A single plan is excluded even if
        // marked so, and the coverage beneficiaries also need the insurance mark.
        if (qryDados.fieldByName(QStringLiteral("flSeguro")).asBoolean() && individual && !unico)
            MontaBeneficiarioCobertura(idServico);
        if (individual && !unico)
            MontaBeneficiarioPlanoIndividual(idServico);
        prepara(preparado);
    }

    // Cemetery services with a print file: the last service template once more with their values.
    db::Query cemiterio;
    cemiterio.setSQL(QStringLiteral(R"SQL(
select C.cdContrato, S.dsServico, S.vlServico
  from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico join cntContrato C on C.idContrato = SC.idContrato
 where (S.flCemiterio or S.idServico = 2185) and S.idArquivoImpressao is not null and C.idContrato = :idContrato
 order by SC.idServicoContrato)SQL"));
    cemiterio.bind(QStringLiteral("idContrato"), idContrato);
    abre(cemiterio, QStringLiteral("ContratoNovoConsultaCemiterio.sql"));
    // No template is loaded here, so the one left by the loop is prepared again with these three
    // variables. Only one service's values are used, even if the contract has several.
    if (!cemiterio.isEmpty()) {
        const util::Dinheiro valor = util::Dinheiro::deVariant(cemiterio.fieldByName(QStringLiteral("vlServico")).value());
        frxReport.setVariable(QStringLiteral("cdContratoPlanoTotal"), cemiterio.fieldByName(QStringLiteral("cdContrato")).asString().trimmed());
        frxReport.setVariable(QStringLiteral("vlServicoPlanoTotal"), QStringLiteral("R$ ") + valor.formatado());
        frxReport.setVariable(QStringLiteral("vlExtensoPlanoTotal"), util::valorPorExtenso(valor));
        prepara(preparado);
    }

    concluiDocumento(preparado);
}

int TImpressaoContrato::contaServico(int idServico)
{
    return conta(QStringLiteral("select count(*) from cntServicoContrato where idServico = :s and idContrato = :id"),
                 {{QStringLiteral("s"), idServico}, {QStringLiteral("id"), idContrato}});
}

// Takes the list by value, so the names added here do not reach the caller. Stops at the first
// template without a path and names it in the message.
void TImpressaoContrato::verificaModelos(QStringList modelos, int q2623, bool paginasFinais)
{
    // Every template of the run is there before anything is written.
    if (Opcoes.flAssinatura)
        modelos << (q2623 > 0 ? QStringList{QStringLiteral("ContratoCalvetro_Assinatura"), QStringLiteral("ProtecaoDadosCalvetro")}
                              : QStringList{QStringLiteral("ContratoSolvina"), QStringLiteral("ContratoSolvinaVardoEspecial"),
                                            QStringLiteral("Contrato")});
    // The sale route passes false, as it ends without these two pages.
    if (paginasFinais)
        modelos << QStringLiteral("SVA") << QStringLiteral("LGPD");
    for (const QString &m : modelos)
        if (report::Report::templatePath(m).isEmpty())
            throw ImpressaoInterrompida(QStringLiteral("Modelo de relatório não encontrado: ") + m);
}

// Shared end of the two contract routes. The sale route calls saida directly and so has neither
// these pages nor the event.
void TImpressaoContrato::concluiDocumento(bool &preparado)
{
    // The value-added services (unless the contract cancelled them) and the data-protection page close
    // the document; then the output and the contract event.
    if (conta(QStringLiteral("select count(*) from cntContratoSVACancelado where idContrato = :id"), {{QStringLiteral("id"), idContrato}}) < 1) {
        MontaSVA();
        if (!qrySVA.isEmpty()) {
            carrega(QStringLiteral("SVA"));
            prepara(preparado);
        }
    }
    // Unlike the value-added page, this one is added without looking at the number of rows.
    MontaLGPD();
    carrega(QStringLiteral("LGPD"));
    prepara(preparado);
    // The event comes after the output on purpose of order: if saida throws, no print event is
    // recorded.
    saida();
    registraEvento();
}

void TImpressaoContrato::registraEvento()
{
    // Must be counted before the insert below, which adds an event of the same type 15. Only a
    // contract's first print gets the text that also mentions the packaging.
    const bool primeira = conta(QStringLiteral("select count(*) from cntEventoContrato where idTipoEvento = 15 and idContrato = :id"),
                                {{QStringLiteral("id"), idContrato}}) == 0;
    InsereEventoContrato(primeira ? QStringLiteral("Impressão de Contrato e Embalagem") : QStringLiteral("Impressão de Contrato"),
                         false, idContrato, 15);
}

// ---------------------------------------------------------------- outputs

QString TImpressaoContrato::GeraPdfDoDocumento(const QString &arquivo, bool comprimir)
{
    // Works on a copy of the list, and the prepared pages stay in the report. The document can
    // thus be generated again, for example from the viewer, without its last pages being added
    // twice.
    QStringList partes = m_pdfs;
    // Pages prepared after the last finished part are still in the report; they go at the end.
    if (!frxReport.preparedPages().empty()) {
        const QString resto = QDir(PastaDoTrabalho()).filePath(QStringLiteral("final.pdf"));
        frxReport.exportPdf(resto);
        partes << resto;
    }
    // The parts are joined in the working folder first; only the converted file reaches the
    // destination.
    const QString junto = QDir(PastaDoTrabalho()).filePath(QStringLiteral("documento.pdf"));
    report::juntaPdfs(partes, junto);
    report::PdfOptions info;
    info.title = tituloDoDocumento();
    // The destination may lie outside the working folder, as for the signature, so its folder is
    // created when absent.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    report::converteParaPdfA(junto, arquivo, info, QStringLiteral("FastReport PDF export"), comprimir);
    UltimoPdf = arquivo;
    return arquivo;
}

QString TImpressaoContrato::tituloDoDocumento()
{
    // The contract's code as the document was read (a sale's contract code for a pre-contract); the
    // caller's code or the search box's otherwise.
    QString cd;
    if (qryContrato.active() && !qryContrato.isEmpty()) {
        // Moves the cursor to the first row as a side effect. The list blocks of the Word route
        // leave it on the last dependant listed.
        qryContrato.first();
        cd = qryContrato.fieldByName(QStringLiteral("cdContrato")).asString().trimmed();
    }
    // Reached when no document was read or its code is blank: the caller's code goes before the
    // search text.
    if (cd.isEmpty())
        cd = Opcoes.cdContrato.trimmed().isEmpty() ? cdContratoBusca.trimmed() : Opcoes.cdContrato.trimmed();
    return QStringLiteral("Contrato ") + cd;
}

// The order of the tests is the priority: signature wins over upload, and both win over the
// viewer. With none of them the PDF is left in the working folder, where it lasts until the next
// run or the end of this object.
void TImpressaoContrato::saida()
{
    if (Opcoes.flAssinatura)
        GeraAssinatura();
    else if (Opcoes.GeraPDF)
        GeraSalvaPDF();
    else if (visualizar)
        visualizar(*this);
    else
        GeraPdfDoDocumento(QDir(PastaDoTrabalho()).filePath(QStringLiteral("Visualizacao.pdf")), true);
}

void TImpressaoContrato::GeraSalvaPDF()
{
    // Refuses to start while an upload is marked as running.
    if (ArquivoEmProcesso)
        throw ImpressaoInterrompida(QStringLiteral("O sistema está processando arquivos em anexo. Por favor aguarde."));
    // Emptied first, so that after a failure the field does not name the object of an earlier
    // upload.
    ObjetoNaNuvem.clear();
    const QString arquivo = QDir(PastaDoTrabalho()).filePath(QStringLiteral("ContratoPDF.pdf"));
    GeraPdfDoDocumento(arquivo, false);
    ArquivoEmProcesso = true;
    // The destructor resets the flag however the method ends, including by the exceptions thrown
    // below. Without it a failed upload would block the following ones.
    struct Libera { bool &f; ~Libera() { f = false; } } libera{ArquivoEmProcesso};
    // Contract code "123" with document number "456" gives
    // "contrato-anexo-pdf/123-456-Contrato.pdf".
    const QString objeto = QStringLiteral("contrato-anexo-pdf/") + Opcoes.cdContrato + QLatin1Char('-') + cdCPF.trimmed() +
                           QStringLiteral("-Contrato.pdf");
    bool ok = false;
    try {
        // A missing upload callback, a false result and an exception all lead to the same message,
        // and the object name is recorded only on success.
        ok = m_servicos.enviaParaNuvem && m_servicos.enviaParaNuvem(arquivo, objeto);
    } catch (const std::exception &) {
        ok = false;
    }
    if (!ok)
        throw ImpressaoInterrompida(QStringLiteral("Falha ao anexar arquivos!"));
    ObjetoNaNuvem = objeto;
}

void TImpressaoContrato::GeraAssinatura()
{
    try {
        // The path is fixed under the program's folder, so each signature document replaces the
        // one before it.
        const QString arquivo = QDir(PastaDoPrograma()).filePath(QStringLiteral("ClickSign/AnexoPDF.pdf"));
        GeraPdfDoDocumento(arquivo, true);
        const QString cd = Opcoes.cdContrato.isEmpty() ? cdContratoBusca.trimmed() : Opcoes.cdContrato;
        // Names for the two files of the signature, built from code and document number:
        // "123-456-ANEXO.pdf" and "123-456-CONTRATO.pdf". The file on disk keeps its fixed name.
        nmANEXO = cd + QLatin1Char('-') + cdCPF.trimmed() + QStringLiteral("-ANEXO.pdf");
        nmCONTRATO = cd + QLatin1Char('-') + cdCPF.trimmed() + QStringLiteral("-CONTRATO.pdf");
        nmArquivoNoDisco = arquivo;
    } catch (const ImpressaoInterrompida &) {
        // Passed on unchanged, so a message already meant for the user does not get the "ERRO: "
        // prefix given to other exceptions.
        throw;
    } catch (const std::exception &e) {
        throw ImpressaoInterrompida(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()));
    }
}

// ---------------------------------------------------------------- Word documents

namespace {

// Variables of one scope: their names and the dataset columns that fill them.
QList<QPair<QString, QString>> variaveisDoEscopo(const QString &flag)
{
    // The flag is a column name and is placed into the SQL as text, because a parameter cannot
    // stand for a column. Pass only fixed names here, as the calls below do.
    db::Query q;
    q.setSQL(QStringLiteral("select nmVariavel, nmCampoBD from tbgVariavelDocumentoWord where %1 order by idVariavel").arg(flag));
    q.open();
    QList<QPair<QString, QString>> r;
    for (q.first(); !q.eof(); q.next())
        r.append({q.fieldByName(QStringLiteral("nmVariavel")).asString(), q.fieldByName(QStringLiteral("nmCampoBD")).asString()});
    return r;
}

// A closed dataset, one past its end, a missing column and a null all give empty text, so the
// caller can fill any scope without checking first.
QString valorDaColuna(const db::Query &d, const QString &coluna, bool apara)
{
    if (!d.active() || d.eof() || !d.hasField(coluna))
        return QString();
    const db::Field f = d.fieldByName(coluna);
    if (f.isNull())
        return QString();
    QString t = f.displayText();
    // Floating-point values are shown as amounts: 1234.5 becomes "1.234,50". Columns already
    // turned into "R$" text by emMoeda are not of this type and pass through as they are.
    if (f.value().typeId() == QMetaType::Double)
        t = util::Dinheiro::deVariant(f.value()).formatado();
    return apara ? t.trimmed() : t;
}

// Each variable of the scope is replaced, with empty text when there is no value, so that its mark
// is not left in the printed document. The values come from the dataset's current row.
void preencheEscopo(office::DocumentoWord &doc, const QList<QPair<QString, QString>> &vars, const db::Query &d, bool apara = false)
{
    for (const auto &v : vars)
        doc.substituirTexto(v.first, valorDaColuna(d, v.second, apara));
}

} // namespace

// Fills one document scope by scope. Cemetery values go in before the plan's, so they take
// precedence where both scopes name the same variable.
void TImpressaoContrato::PreencheVariaveis(office::DocumentoWord &doc, bool cemiterio, db::Query *cemiterioDados)
{
    if (cemiterio && cemiterioDados) {
        cemiterioDados->first();
        preencheEscopo(doc, variaveisDoEscopo(QStringLiteral("flCemiterio")), *cemiterioDados, true);
    }
    qryContrato.first();
    preencheEscopo(doc, variaveisDoEscopo(QStringLiteral("flContratoPlano")), qryContrato);

    // A list block over the dataset's rows (or only those of `tipo` in its "idTipoCobertura").
    auto lista = [&](const QString &flag, db::Query &d, const QString &ini, const QString &fim, bool removeVazio, int tipo = 0) {
        const auto vars = variaveisDoEscopo(flag);
        QList<int> linhas;
        // Looks for the type column once. If a type is asked for and the column is missing, no row
        // qualifies; a closed dataset gives no rows either.
        const int colTipo = d.active() ? d.fieldIndex(QStringLiteral("idTipoCobertura")) : -1;
        for (int r = 0; d.active() && r < d.recordCount(); ++r)
            if (tipo == 0 || (colTipo >= 0 && d.cell(r, colTipo).toInt() == tipo))
                linhas << r;
        // The block is repeated once per chosen row. The callback must move the dataset to that
        // row before filling, because preencheEscopo reads the current row.
        doc.repeteBloco(ini, fim, linhas.size(), [&](int i) {
            d.setRecNo(linhas.at(i));
            preencheEscopo(doc, vars, d);
        }, removeVazio);
    };
    // The dependants are the rows of qryContrato itself. A contract without dependants still has
    // one row, so the block appears once with empty values.
    lista(QStringLiteral("flDependentesPlano"), qryContrato, QStringLiteral("<%ListaDep>"), QStringLiteral("<%FimListaDep>"), false);
    qryTaxasWORD.first();
    preencheEscopo(doc, variaveisDoEscopo(QStringLiteral("flTaxa")), qryTaxasWORD);
    // With no insured person the insured block goes away.
    lista(QStringLiteral("flSeguradoPlano"), qryDependentes, QStringLiteral("<%ListaBeneficiariosSeguroPlano>"),
          QStringLiteral("<%FimListaBeneficiariosSeguroPlano>"), true);
    // The coverage of an insurance service billed per member: its first beneficiary, then the insurance
    // and card beneficiaries in their own blocks.
    if (qryBeneficiariosCobertura.active()) {
        qryBeneficiariosCobertura.first();
        preencheEscopo(doc, variaveisDoEscopo(QStringLiteral("flCobertura")), qryBeneficiariosCobertura);
        lista(QStringLiteral("flCobertura_Beneficiarios_Seguro"), qryBeneficiariosCobertura, QStringLiteral("<%ListaBeneficiariosSeguro>"),
              QStringLiteral("<%FimListaBeneficiariosSeguro>"), false, 1);
        lista(QStringLiteral("flCobertura_Beneficiarios_Cartao"), qryBeneficiariosCobertura, QStringLiteral("<%ListaBeneficiariosCartao>"),
              QStringLiteral("<%FimListaBeneficiariosCartao>"), false, 2);
    }
    lista(QStringLiteral("flPlanoIndividual"), qryDependentesPlanoIndividual, QStringLiteral("<%ListaBeneficiariosPlanoIndividual>"),
          QStringLiteral("<%FimListaBeneficiariosPlanoIndividual>"), false);
}

// Word route for a contract: fills a copy of each service's stored document, converts them to PDF
// parts, and adds the draft and closing pages from templates. Parts and template pages end up in
// one document through m_pdfs.
void TImpressaoContrato::ImprimeContratoNovo_WORD()
{
    // One row per distinct document, the single plan first and cemetery documents after the others.
    qryServicos.close();
    qryServicos.setSQL(QStringLiteral(R"SQL(
select S.idServico, S.flUnico, S.flSeguro, S.flCobrancaIndividual, S.flCemiterio, coalesce(S.flExibeMinuta, false) as flExibeMinuta,
       trim(S.nmArquivoWord) as nmArquivoWord, S.dsBinarioWord
  from cntServicoContrato SC join cntServico S on S.idServico = SC.idServico
 where S.flQuorvane and SC.idContrato = :idContrato and S.dsBinarioWord is not null
 order by S.flUnico desc, S.flCemiterio, SC.idServicoContrato)SQL"));
    qryServicos.bind(QStringLiteral("idContrato"), idContrato);
    abre(qryServicos, QStringLiteral("ImpContrato - MontaServicos.sql"));
    if (qryServicos.isEmpty())
        m_avisos.Erro(kSemModeloServicos);
    office::conversorDoPrograma().prepara();   // LibreOffice starts while the documents are filled

    const int q2623 = contaServico(2623);
    QStringList modelos;
    // The draft template is checked as soon as one service asks for it. Whether the branch really
    // shows it is known only after iniciaDocumento has read the contract.
    for (qryServicos.first(); !qryServicos.eof(); qryServicos.next())
        if (qryServicos.fieldByName(QStringLiteral("flExibeMinuta")).asBoolean())
            modelos << QStringLiteral("ContratoMinuta");
    bool preparado = iniciaDocumento(modelos, q2623);
    const QString w = PastaDoTrabalho();
    QString logo, extensaoLogo;
    const QString nmLogo = qryContrato.fieldByName(QStringLiteral("nmLogoEmpresa")).asString();
    if (!nmLogo.isEmpty()) {
        // Only the file name of the recorded path is used, so the image lands in the working
        // folder. Its extension is kept to tell the document the image format.
        logo = QDir(w).filePath(QFileInfo(nmLogo).fileName());
        extensaoLogo = QFileInfo(nmLogo).suffix();
        QFile f(logo);
        if (f.open(QIODevice::WriteOnly))
            f.write(qryContrato.fieldByName(QStringLiteral("LogoEmpresa")).value().toByteArray());
    }
    // Closed even when it will not be refilled: with service 2623 the query must be inactive, so
    // that the insured block is removed instead of showing persons from an earlier run.
    qryDependentes.close();
    if (q2623 < 1)
        MontaDependentes(false);
    // The fees are the same for all documents of the contract, so they are read once.
    MontaTaxasWORD();

    // Each distinct document is filled once, then all are converted in one LibreOffice run.
    QStringList documentos, feitos;
    for (qryServicos.first(); !qryServicos.eof(); qryServicos.next()) {
        const QString nome = QFileInfo(qryServicos.fieldByName(QStringLiteral("nmArquivoWord")).asString()).fileName();
        // Services that share a document print it once, with the data of the first service in
        // query order. Names are compared without regard to case, as they also become file names
        // in one folder.
        if (nome.isEmpty() || feitos.contains(nome, Qt::CaseInsensitive))
            continue;
        feitos << nome;
        const int idServico = qryServicos.fieldByName(QStringLiteral("idServico")).asInteger();
        const bool unico = qryServicos.fieldByName(QStringLiteral("flUnico")).asBoolean();
        const bool individual = qryServicos.fieldByName(QStringLiteral("flCobrancaIndividual")).asBoolean();
        const bool ehCemiterio = qryServicos.fieldByName(QStringLiteral("flCemiterio")).asBoolean();
        // Closed for each document, so that the coverage of the previous service is not filled
        // into one that has none. The same holds for the individual members below.
        qryBeneficiariosCobertura.close();
        if (qryServicos.fieldByName(QStringLiteral("flSeguro")).asBoolean() && individual && !unico)
            MontaBeneficiarioCoberturaWORD(idServico);
        qryDependentesPlanoIndividual.close();
        if (individual && !unico)
            MontaBeneficiarioPlanoIndividual(idServico);
        if (ehCemiterio)
            MontaServicoCemiterio(idServico);
        office::DocumentoWord doc;
        QString erro;
        if (!doc.carregar(qryServicos.fieldByName(QStringLiteral("dsBinarioWord")).value().toByteArray(), &erro))
            throw ImpressaoInterrompida(erro + QStringLiteral(" (") + nome + QLatin1Char(')'));
        if (!logo.isEmpty()) {
            QFile f(logo);
            if (f.open(QIODevice::ReadOnly))
                doc.substituiImagem(QStringLiteral("<%LogoEmpresa>"), f.readAll(), extensaoLogo);
        }
        // qryAux holds cemetery data only if it was filled just above; the flag keeps
        // PreencheVariaveis from reading it otherwise.
        PreencheVariaveis(doc, ehCemiterio, &qryAux);
        const QString caminho = QDir(w).filePath(nome);
        const QByteArray bytes = doc.salvar();
        QFile f(caminho);
        // An empty result or a short write is treated as a failure, so a truncated document does
        // not go on to conversion.
        if (bytes.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw ImpressaoInterrompida(QStringLiteral("Não foi possível gravar ") + caminho);
        // Closing flushes the file to disk before LibreOffice reads it.
        f.close();
        documentos << caminho;
    }
    QString erro;
    if (!office::converteParaPdf(documentos, QDir(w).filePath(QStringLiteral("pdf")), &erro))
        throw ImpressaoInterrompida(erro);
    // The converted files are looked up under the document's name without its last extension:
    // "plano.v2.docx" gives "pdf/plano.v2.pdf". The first call also turns waiting brand pages into
    // a part, which keeps them in front.
    for (const QString &d : documentos)
        acrescentaPdf(QDir(w).filePath(QStringLiteral("pdf/") + QFileInfo(d).completeBaseName() + QStringLiteral(".pdf")));
    // Adding the parts emptied the report, so this is normally false and the next template starts
    // afresh. It is true only if no document was added and the brand pages are still waiting.
    preparado = !frxReport.preparedPages().empty();

    const int filialAdm = qryContrato.fieldByName(QStringLiteral("idFilialAdministrativa")).asInteger();
    for (qryServicos.first(); !qryServicos.eof(); qryServicos.next())
        if (qryServicos.fieldByName(QStringLiteral("flExibeMinuta")).asBoolean() && exibeMinuta(filialAdm)) {
            carrega(QStringLiteral("ContratoMinuta"));
            frxReport.setVariable(QStringLiteral("cdContratoMinuta"), qryContrato.fieldByName(QStringLiteral("cdContrato")).asString().trimmed());
            frxReport.setVariable(QStringLiteral("FilialAdm"), qryContrato.fieldByName(QStringLiteral("nmFilialAdministrativa")).asString().trimmed());
            prepara(preparado);
        }
    concluiDocumento(preparado);
}

// ---------------------------------------------------------------- pre-contracts

void TImpressaoContrato::MontaPreContrato()
{
    // The sale's holder with each dependant; up to 11 rows are filled with blank rows (10 without
    // dependants), none past 11 dependants.
    const int qdep = conta(QStringLiteral("select count(*) from comDependenteVenda where idVenda = :v and not flExcluido"),
                           {{QStringLiteral("v"), idVenda}});
    // Worked through: no dependants give 9 blank rows plus the holder's own row, 10 in all. Four
    // dependants give 11 - 4 = 7 blanks, 11 rows. With 11 there is no blank left, and from 12 on
    // both numbers are 0, so the list prints at its full length.
    const int limite = qdep <= 0 ? 9 : (qdep <= 11 ? 11 : 0);
    const int base = qdep >= 12 ? 0 : qdep;
    qryContrato.close();
    // Columns of the holder rows; those marked as kept stay in the blank rows, the others are null there.
    struct Col { const char *expr; const char *nome; bool fica; };
    // Amounts, plan and insured name stay on blank rows, so they can be read from any row. The
    // contract id is 0 for a sale. Blank rows get an empty sequence and the sort number 500,
    // against 1 for real ones.
    static const Col cols[] = {
        {"0", "idContrato", true}, {"V.cdContrato::text", "cdContrato", false}, {"V.nmCliente", "nmAssociado", false},
        {"V.dtVenda", "dtAdesao", false}, {"V.QtdRemicao", "QtdRemicao", true},
        {"trim(coalesce(V.dsEndereco, '') || ' ' || coalesce(V.nnNumero, ''))", "dsEndereco", false},
        {"coalesce(V.dsEndereco, '')", "nmLogradouroReside", false}, {"coalesce(V.nnNumero, '')", "nnEnderecoReside", false},
        {"V.cdCEP", "cdCEPReside", false}, {"V.sgEstadoFilial", "sgEstadoReside", false}, {"coalesce(V.dsEmail, '')", "dsEmail", false},
        {"to_char(V.dtVenda + interval '36 months', 'DD/MM/YYYY')", "dtFimVigencia", false},
        {"to_char(localtimestamp, 'DD/MM/YYYY HH24:MI')", "dtImpressao", false}, {"V.nmBairro", "nmBairro", false},
        {"V.nmCidade", "nmCidade", false},
        {"coalesce(formatarCelular(V.dsFoneSMS) || ' | ', '') || coalesce(V.cdTelefones, '')", "cdTelefones", false},
        {"V.dsEnderecoFilial", "dsEnderecoFilial", false}, {"V.nmBairroFilial", "nmBairroFilial", false},
        {"V.cdTelefoneFilial", "cdTelefoneFilial", false}, {"V.cdCEPFilial", "cdCEPFilial", false},
        {"V.nmCidadeFilial", "nmCidadeFilial", true}, {"V.sgEstadoFilial", "sgEstadoFilial", true},
        {"V.cdCNPJFilial", "cdCNPJFilial", false},
        {"coalesce(V.dsComplemento, '') || ' | ' || coalesce(V.dsPontoRef, '')", "dsComplemento", false},
        {"V.dsComplemento", "dsComplementoReside", false}, {"V.dsPontoRef", "dsPontoReferenciaReside", false},
        {"V.vlAdesao", "vlAdesao", true}, {"V.vlMensalidade", "vlMensalidade", true},
        {"null::text", "vlAdesaoExt", true}, {"null::text", "vlMensalidadeExt", true},
        {"V.cdRG", "cdRG", false}, {"formatarCPF(V.cdCPF)", "cdCPF", false},
        {"to_char(V.dtNascimento, 'DD/MM/YYYY')", "dtNascimento", false}, {"V.dsApelido", "dsApelido", false},
        {"V.nmProfissao", "nmProfissao", false}, {"V.dsEstadoCivil", "dsEstadoCivil", false},
        {"case when V.flMasculino then 'MASCULINO' else 'FEMININO' end", "dsSexo", false},
        {"trim(PA.dsParentesco)", "dsParentesco", false},
        {"case when R.branco then '' else '1' end", "sqDependente", true},
        {"case when R.branco then 500 else 1 end", "sqDependenteOrdena", true},
        {"coalesce(to_char((select A.dtCarencia from comAdesoesServicoCliente A where A.idVenda = V.idVenda"
         " and A.idDependenteVenda = R.idDependenteVenda order by A.idRegistro desc limit 1), 'DD/MM/YYYY'), '')", "dtCarencia", true},
        {"R.nmDependente", "nmDependente", false}, {"to_char(R.dtNascimento, 'DD/MM/YYYY')", "dtNascimentoDependente", false},
        {"R.cdCPF", "cdCPFDependente", false}, {"null::text", "dtCarenciaTaxa", false},
        {"V.nmConvenioEmpresa", "nmConvenioEmpresa", false}, {"V.nmFilialAdministrativa", "nmFilialAdministrativa", false},
        {"V.idFilialAdministrativa", "idFilialAdministrativa", false}, {"V.nmPessoaAssegurado", "nmPessoaAssegurado", true},
        {"V.dsServicoUnico", "dsServicoUnico", true}, {"V.qtDependenteUnico", "qtDependenteUnico", true},
        {"coalesce(V.vlCredito, 0)::numeric(15,2)", "vlCredito", true}, {"null::text", "vlCreditoExt", true},
        {"V.vlSeguro", "vlSeguro", true}, {"null::text", "vlSeguroExt", true},
        {"V.vlCartao", "vlCartao", true}, {"null::text", "vlCartaoExt", true}};
    // A kept column becomes "V.vlAdesao as vlAdesao"; another becomes "case when R.branco then
    // null else V.cdCEP end as cdCEPReside". Adding a column therefore takes one line in the table
    // above.
    QStringList colunas;
    for (const Col &c : cols)
        colunas << (c.fica ? QStringLiteral("%1 as %2").arg(QLatin1String(c.expr), QLatin1String(c.nome))
                           : QStringLiteral("case when R.branco then null else %1 end as %2").arg(QLatin1String(c.expr), QLatin1String(c.nome)));
    // V is the sale with its oldest single plan, and R supplies the rows: the dependants, one
    // empty row when there are none, and the blanks. The blanks sort last because their order
    // value is the largest 32-bit integer. The insured person is the holder if marked (order 0),
    // otherwise the marked dependant with the lowest id.
    qryContrato.setSQL(QStringLiteral(R"SQL(
with V as (
  select C.*, F.idFilialAdministrativa, FA.nmFilialAdministrativa, VF.nmCidade as nmCidadeFilial, VF.sgEstado as sgEstadoFilial,
         VF.nmBairro as nmBairroFilial, VF.cdCEP as cdCEPFilial, F.cdTelefones as cdTelefoneFilial, formatarCNPJ(F.cdCNPJ) as cdCNPJFilial,
         trim(coalesce(VF.nmLogradouro, '') || ' ' || coalesce(F.nnEndereco, '')) as dsEnderecoFilial,
         case when exists (select 1 from tbgFilialRegra FR join tbgRegraNegocio R on R.idRegraNegocio = FR.idRegraNegocio
                            where FR.idFilial = F.idFilial and R.nmRegraNegocio = 'CicloContrato4Anos')
              then '48 meses' else '24 meses' end as QtdRemicao,
         S.dsServico as dsServicoUnico, S.vlAdesao, S.vlServico as vlMensalidade, lpad(S.qtDependentes::text, 2, '0') as qtDependenteUnico,
         PR.nmProfissao, coalesce(EC.dsEstadoCivil, '') as dsEstadoCivil,
         (select PJ.nmRazaoSocial from cntConvenioEmpresa CE join tbgPessoaJuridica PJ on PJ.idPessoa = CE.idPessoa
           where CE.idConvenioEmpresa = C.idConvenioEmpresa) as nmConvenioEmpresa,
         (select sum(T.vlCredito) from comServicoVenda SV2 join cntServico S2 on S2.idServico = SV2.idServico
            join funServicoTipoOS T on T.idServico = SV2.idServico and T.idTipoOS = 6
           where SV2.idVenda = C.idVenda and not S2.flTaxaDoFunerario) as vlCredito,
         (select CB.vlCapital from cntServicoCobertura SCB join cntCobertura CB on CB.idCobertura = SCB.idCobertura
           where SCB.idServico = S.idServico and CB.idTipoCobertura = 1 order by SCB.idServicoCobertura limit 1) as vlSeguro,
         (select CB.vlCapital from cntServicoCobertura SCB join cntCobertura CB on CB.idCobertura = SCB.idCobertura
           where SCB.idServico = S.idServico and CB.idTipoCobertura = 2 order by SCB.idServicoCobertura limit 1) as vlCartao,
         -- the first insured person of the sale (its holder, then its dependants)
         (select A.nm from (select C.nmCliente as nm, 0 as o where C.flAsseguradoG36
                            union all
                            select D.nmDependente, D.idDependenteVenda from comDependenteVenda D
                             where D.idVenda = C.idVenda and not D.flExcluido and D.flAsseguradoG36) A
           order by A.o limit 1) as nmPessoaAssegurado
    from comVenda C
    join tbgFilial F on F.idFilial = C.idFilial
    left join vwEndereco VF on VF.idLogradouro = F.idLogradouro
    left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa
    left join TbgProfissao PR on PR.idProfissao = C.idProfissao
    left join TbgEstadoCivil EC on EC.idEstadoCivil = C.idEstadoCivil
    join lateral (select S.* from comServicoVenda SV join cntServico S on S.idServico = SV.idServico
                   where SV.idVenda = C.idVenda and S.flUnico and not S.flTaxaDoFunerario
                   order by SV.idServicoVenda limit 1) S on true
   where C.idVenda = :idVenda)
select %1
  from V
  cross join lateral (
      select D.idDependenteVenda, D.nmDependente, D.dtNascimento, D.cdCPF, D.idParentesco, false as branco, D.idDependenteVenda as ordem
        from comDependenteVenda D where D.idVenda = V.idVenda and not D.flExcluido
      union all
      select null, null, null, null, null, false, 0
       where not exists (select 1 from comDependenteVenda D where D.idVenda = V.idVenda and not D.flExcluido)
      union all
      select null, null, null, null, null, true, 2147483647 from generate_series(1, :brancos)) R
  left join TbgParentesco PA on PA.idParentesco = R.idParentesco
 order by R.ordem)SQL").arg(colunas.join(QStringLiteral(",\n       "))));
    qryContrato.bind(QStringLiteral("idVenda"), idVenda).bind(QStringLiteral("brancos"), std::max(0, limite - base));
    // Sharing abrePlano means that a sale's print is also recorded in the history, under the code
    // stored in the sale.
    abrePlano(QStringLiteral("ContratoNovo_PreContrato.sql"), QStringLiteral("A venda não tem plano único: não há o que imprimir."));
}

// Route for a sale. It repeats the start of iniciaDocumento with the sale's own queries, then
// prints the plan, the cemetery template and the addendum for individual members.
void TImpressaoContrato::ImprimePreContratoNovo()
{
    // The most recent active sale for the code. When none is found the id is 0, the plan query
    // below comes back empty and the run stops with the message about the missing report.
    idVenda = conta(QStringLiteral("select idVenda from vwComVendaAtivas where cdContrato = :cd order by dtRegistro desc limit 1"),
                    {{QStringLiteral("cd"), Opcoes.cdContrato.trimmed().toInt()}});
    db::Query plano;
    plano.setSQL(QStringLiteral(
        "select S.urlRelatorio from comVenda V join comServicoVenda SV on SV.idVenda = V.idVenda"
        " join cntServico S on S.idServico = SV.idServico"
        " where V.idVenda = :v and not S.flTaxaDoFunerario and S.flUnico and S.flQuorvane order by V.dtRegistro desc limit 1"));
    plano.bind(QStringLiteral("v"), idVenda);
    plano.open();
    const QString modelo = plano.isEmpty() ? QString() : plano.field(0).asString().trimmed();
    if (modelo.isEmpty())
        throw ImpressaoInterrompida(QStringLiteral("Nenhum relatório configurado para este Plano!"));
    // The sale's cemetery services with a template of their own, and its individual-plan members (the
    // addendum page).
    qryDados.close();
    // Read this early because its template name must be known for the check, before the history is
    // written and the folder is replaced.
    qryDados.setSQL(QStringLiteral(R"SQL(
select V.cdContrato, S.dsServico, trim(S.urlRelatorio) as urlRelatorio, S.vlServico, null::text as vlServicoExtenso
  from comServicoVenda SV join cntServico S on S.idServico = SV.idServico join comVenda V on V.idVenda = SV.idVenda
 where SV.idVenda = :v and (S.flCemiterio or S.idServico = 2185) and coalesce(trim(S.urlRelatorio), '') <> ''
 order by SV.idServicoVenda)SQL"));
    qryDados.bind(QStringLiteral("v"), idVenda);
    abre(qryDados, QStringLiteral("ContratoNovoConsultaCemiterioPreContrato.sql"));
    qryDependentesPlanoIndividual.close();
    qryDependentesPlanoIndividual.setSQL(QStringLiteral(
        "select cast(:cd as integer) as cdContrato, P.nmPessoa, formatarCPF(P.cdCPF) as cdCPF from vwPessoaPreContrato P"
        " where P.idVenda = :v and P.flCobrancaIndividual order by P.nmPessoa"));
    qryDependentesPlanoIndividual.bind(QStringLiteral("cd"), Opcoes.cdContrato.trimmed().toInt()).bind(QStringLiteral("v"), idVenda);
    abre(qryDependentesPlanoIndividual, QStringLiteral("ContratoNovoDependentesPlanoIndividualPreContrato.sql"));
    QStringList modelos{modelo};
    // Only the first cemetery service is printed further down, so only its template needs
    // checking.
    if (!qryDados.isEmpty())
        modelos << qryDados.fieldByName(QStringLiteral("urlRelatorio")).asString();
    if (!qryDependentesPlanoIndividual.isEmpty())
        modelos << QStringLiteral("TermoAditivoPlanoIndividual");
    verificaModelos(modelos, 0, false);

    m_trabalho = std::make_unique<QTemporaryDir>();
    m_pdfs.clear();
    // The title and the signature file names fall back on the search text, so it is made to match
    // the sale being printed.
    cdContratoBusca = Opcoes.cdContrato;
    MontaPreContrato();
    frxReport.clearPrepared();
    frxReport.setDocumentTitle(tituloDoDocumento());
    bool preparado = false;
    if (Opcoes.flAssinatura) {
        // Passing 0 selects the general brand templates, as the pair for service 2623 is not
        // checked in this route. preparaMarca keeps a flag of its own, so the local one is set by
        // hand for the plan to be added behind.
        preparaMarca(0);
        preparado = true;
    }
    carrega(modelo);
    const int filialAdm = qryContrato.fieldByName(QStringLiteral("idFilialAdministrativa")).asInteger();
    const QString cd = qryContrato.fieldByName(QStringLiteral("cdContrato")).asString().trimmed();
    frxReport.setVariable(QStringLiteral("DirImagens"), QDir(report::Report::templatesFolder()).filePath(QStringLiteral("Imagens")) + QLatin1Char('/'));
    frxReport.setVariable(QStringLiteral("ExibeMinuta"), exibeMinuta(filialAdm) ? 1 : 0);
    frxReport.setVariable(QStringLiteral("cdContratoMinuta"), cd);
    frxReport.setVariable(QStringLiteral("FilialAdm"), qryContrato.fieldByName(QStringLiteral("nmFilialAdministrativa")).asString().trimmed());
    const int qtaxas = conta(QStringLiteral("select count(*) from comServicoVenda SV join cntServico S on S.idServico = SV.idServico"
                                            " where SV.idVenda = :v and S.flTaxaDoFunerario"), {{QStringLiteral("v"), idVenda}});
    // Here the text depends on whether the sale has a fee service; ImprimeContratoNovo leaves the
    // same variable empty.
    frxReport.setVariable(QStringLiteral("CarenciaTaxa"), qtaxas >= 1 ? QStringLiteral("CARÊNCIA TAXA") : QString());
    MontaDependentesPreContrato();
    // Counted through the contract's code, since the dispensations hang on a contract id that the
    // sale's row does not have.
    frxReport.setVariable(QStringLiteral("ExibeAditivoPEA"), QString::number(conta(QStringLiteral(
        "select count(*) from audDispensa D join cntContrato C on C.idContrato = D.idContrato"
        " where D.idMotivo = 30 and D.idStatusDispensa = 2 and C.cdContrato = :cd"), {{QStringLiteral("cd"), cd.toInt()}})));
    // Reads the sale's fees only with Opcoes.flPreContrato set; otherwise it would look under
    // idContrato.
    MontaTaxas();
    variaveisDoContrato();
    prepara(preparado);

    // A cemetery service adds its template once, with the first one's values.
    if (!qryDados.isEmpty()) {
        qryDados.first();
        const util::Dinheiro valor = util::Dinheiro::deVariant(qryDados.fieldByName(QStringLiteral("vlServico")).value());
        // Loads the service's own template before setting the values, unlike the contract route,
        // which reuses the one already loaded.
        carrega(qryDados.fieldByName(QStringLiteral("urlRelatorio")).asString());
        frxReport.setVariable(QStringLiteral("cdContratoPlanoTotal"), qryDados.fieldByName(QStringLiteral("cdContrato")).asString().trimmed());
        frxReport.setVariable(QStringLiteral("vlServicoPlanoTotal"), QStringLiteral("R$ ") + valor.formatado());
        frxReport.setVariable(QStringLiteral("vlExtensoPlanoTotal"), util::valorPorExtenso(valor));
        prepara(preparado);
    }
    qryDados.close();
    // The addendum lists the members read near the start. The dataset has to stay open until the
    // template is prepared.
    if (!qryDependentesPlanoIndividual.isEmpty()) {
        carrega(QStringLiteral("TermoAditivoPlanoIndividual"));
        prepara(preparado);
    }
    // Delivers directly, without the value-added page, the data-protection page or a contract
    // event.
    saida();
}
