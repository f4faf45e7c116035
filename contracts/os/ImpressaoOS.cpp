/*
 * Builds and opens the queries behind a printed service order and answers two yes/no questions
 * about its components. Each dataset function hands its SQL to one helper that binds the order's
 * id and leaves the query open for the caller. Labels, address lines and line totals are computed
 * in SQL, so the print receives finished columns. Small text builders supply the repeated address
 * and label expressions.
 */
#include "contracts/os/ImpressaoOS.h"
#include "core/db/Consulta.h"

namespace os {

namespace {

// The SQL must contain the parameter :os, the one value bound here. An unknown id gives an open,
// empty dataset, which the caller has to test for.
void abre(db::Query &q, const QString &sql, int idOS)
{
    q.close();
    q.clearParams();
    q.setSQL(sql);
    q.bind(QStringLiteral("os"), idOS);
    q.open();
}

// Street, number (when any) and district of an address; the city line with the postal code when recorded.
QString endereco(const QString &e, const QString &numero)
{
    // Both arguments are pasted into the SQL as a table alias and a column expression, so they
    // must be fixed text from this code. Each part has a coalesce because joining text with null
    // gives null, which would lose the whole line. Street "Rua A", number 10 and district "Centro"
    // give "Rua A 10 - Centro".
    return QStringLiteral("trim(coalesce(%1.nmLogradouro, '')) || ' ' || coalesce(%2, '') || ' - ' || trim(coalesce(%1.nmBairro, ''))")
        .arg(e, numero);
}
QString cidade(const QString &e)
{
    // A null and a blank postal code are treated alike, so the CEP label does not appear without a
    // value. City "Campinas", state "SP" and code "13000-000" give "Campinas - SP - CEP:
    // 13000-000"; without the code the line ends at "SP".
    return QStringLiteral("trim(coalesce(%1.nmCidade, '')) || ' - ' || coalesce(%1.sgEstado, '')"
                          " || case when coalesce(trim(%1.cdCEP), '') <> '' then ' - CEP: ' || trim(%1.cdCEP) else '' end")
        .arg(e);
}

bool temComponente(int idOS, const char *padrao)
{
    // SIMILAR TO must match the whole description, so a pattern ending in % means "starts with".
    // The description is lowered but the pattern is not, so patterns must be written in lower
    // case. False is the fallback passed to Volte.
    return db::Volte(QStringLiteral("select exists (select 1 from funComponenteOS CO join vwComponente C"
                                    " on C.idComponente = CO.idComponente where CO.idOS = :os"
                                    " and lower(C.dsServico) similar to :p) as tem"),
                     QStringLiteral("tem"), {{QStringLiteral("os"), idOS}, {QStringLiteral("p"), QString::fromUtf8(padrao)}},
                     false)
        .toBool();
}

} // namespace

// Everything is left-joined to funOS, so an order without a doctor, wake or guarantor still
// returns its row with those columns null. An empty result therefore means that the order does not
// exist, which the print form relies on. The company and its logo are reached through the
// destination branch, so without that branch they are null too.
void MontaQryPrincipal(db::Query &q, int idOS)
{
    const QString membro = QStringLiteral("O.flOSDeMembro");
    // Produces one label column with its leading comma, so calls can be chained after the select
    // list. rotulo("Membro:", "Causa:", "lblCausa") gives ", case when O.flOSDeMembro then
    // 'Membro:' else 'Causa:' end as lblCausa". An empty first text blanks the label for a
    // body-part order. The texts go between single quotes and must not contain one.
    auto rotulo = [&](const char *seMembro, const char *seObito, const char *campo) {
        return QStringLiteral(", case when %1 then '%2' else '%3' end as %4")
            .arg(membro, QString::fromUtf8(seMembro), QString::fromUtf8(seObito), QString::fromLatin1(campo));
    };
    // The requester's document label and number follow the same test, so they agree: CPF for a
    // person, CNPJ for a company, and CPF when the flag is null or there is no requester.
    // LblDsCausaMorte switches on the same flag as its label lblCausa. Weight and height are cast
    // to text before the coalesce because an empty string cannot stand in for a number. The column
    // names are what the print binds to.
    QString sql =
        QStringLiteral("select O.idOS, O.cdOS, O.dtOS, O.flBloqueiaImpressao, O.dsNotaFiscal, O.dsLocalFalecimento,"
                       " O.dtCerimonial, O.dtSepultamento, O.dsComentario, O.flOSDeMembro, O.nmMembroCorpo, O.vlCredito,"
                       " O.vlDesconto, O.nmContato1, O.nmContato2, O.cdTelefoneContato1, O.cdTelefoneContato2,"
                       " O.flOsForaAtuacao, IMG.imagem2 as ImagemEmpresa, F.nmFilial as Recebedora, T.nmTipoOS,"
                       " CT.cdContrato, PS.nmPessoa as nmSolicitante, O.dsTelefoneSolicitante, PS.flPessoaFisica,"
                       " case when O.flAtendimentoPorTelefone then 'Por Telefone' else 'Presencial' end as dsTipoAtendimento,"
                       " case when coalesce(PS.flPessoaFisica, true) then 'CPF:' else 'CNPJ:' end as LblCPFSolicitante,"
                       " case when coalesce(PS.flPessoaFisica, true) then PS.cdCPF else PS.cdCNPJ end as cdCPFSolicitante,"
                       " PFS.cdRG as cdRGSolicitante, PM.nmPessoa as nmMaeSolicitante, PM.cdCPF as cdCPFMaeSolicitante,"
                       " PFM.cdRG as cdRGMaeSolicitante, PA.nmPessoa as nmAvalista, PA.cdCPF as cdCPFAvalista,"
                       " PFA.cdRG as cdRGAvalista, ") +
        endereco(QStringLiteral("ES"), QStringLiteral("O.nnEnderecoSolicitante")) +
        QStringLiteral(" as dsEnderecoSolicitante, O.dsComplementoEndSolicitante, O.dsPontoRefEndSolicitante,"
                       " PAR.dsParentesco as ParentescoSolicitante, PF.nmPessoa as nmFalecido, R.nmReligiao,"
                       " PFF.dtFalecimento, CM.dsCausaMorte, MED.nmPessoa as nmMedico, CE.nmCemiterio,"
                       " trim(F.nmFilial) || ' - ' || coalesce(EF.sgEstado, '') as nmFilial, ") +
        endereco(QStringLiteral("EF"), QStringLiteral("F.nnEndereco")) + QStringLiteral(" as EnderecoFilial, ") +
        cidade(QStringLiteral("EF")) +
        QStringLiteral(" as CidadeFilial, F.cdCNPJ as CNPJFilial, E.idLogomarca, E.nmRazaoSocial, E.nmPlano, ") +
        endereco(QStringLiteral("EV"), QStringLiteral("O.nnEnderecoVelorio")) + QStringLiteral(" as EnderecoVelorio, ") +
        cidade(QStringLiteral("EV")) +
        QStringLiteral(" as CidadeVelorio, O.dsLocalVelorio as ReferenciaVelorio, PA1.dsParentesco as ParentescoAcompanhante1,"
                       " PA2.dsParentesco as ParentescoAcompanhante2, I.nmIntermediador,"
                       " coalesce(cast(O.nnPeso as varchar), '') as nnPeso, coalesce(cast(O.nnAltura as varchar), '') as nnAltura") +
        rotulo("Dados do Membro:", "Óbito:", "lblObito") + rotulo("Pessoa:", "Falecido:", "lblFalecido") +
        rotulo("Membro:", "Causa:", "lblCausa") + rotulo("", "Médico Legista:", "lblMedicoLegista") +
        rotulo("", "Data/Hora do Falecimento:", "LblDataHoraFalecimento") + rotulo("", "Local:", "LblLocal") +
        rotulo("", "Religião:", "LblReligiao") + rotulo("", "Peso:", "lblPeso") + rotulo("", "Altura:", "lblAltura") +
        QStringLiteral(", PF.nmPessoa as LblNmFalecido,"
                       " case when O.flOSDeMembro then O.nmMembroCorpo else CM.dsCausaMorte end as LblDsCausaMorte"
                       " from funOS O"
                       " left join tbgFilial F on F.idFilial = O.idFilialDestino"
                       " left join tbgEmpresa E on E.idEmpresa = F.idEmpresa"
                       " left join tbgImagem IMG on IMG.idImagem = E.idImagemLogomarca"
                       " left join vwEndereco EF on EF.idLogradouro = F.idLogradouro"
                       " left join funTipoOS T on T.idTipoOS = O.idTipoOS"
                       " left join cntContrato CT on CT.idContrato = O.idContrato"
                       " left join tbgPessoa PS on PS.idPessoa = O.idSolicitante"
                       " left join tbgPessoaFisica PFS on PFS.idPessoa = O.idSolicitante"
                       " left join tbgPessoa PM on PM.idPessoa = O.idMaeSolicitante"
                       " left join tbgPessoaFisica PFM on PFM.idPessoa = O.idMaeSolicitante"
                       " left join tbgPessoa PA on PA.idPessoa = O.idPessoaAvalista"
                       " left join tbgPessoaFisica PFA on PFA.idPessoa = O.idPessoaAvalista"
                       " left join vwEndereco ES on ES.idLogradouro = O.idLogradouroSolicitante"
                       " left join TbgParentesco PAR on PAR.idParentesco = O.idParentescoSolicitante"
                       " left join tbgPessoa PF on PF.idPessoa = O.idFalecido"
                       " left join tbgPessoaFisica PFF on PFF.idPessoa = O.idFalecido"
                       " left join TbgReligiao R on R.idReligiao = PFF.idReligiao"
                       " left join funCausaMorte CM on CM.idCausaMorte = O.idCausaMorte"
                       " left join tbgPessoa MED on MED.idPessoa = O.idMedico"
                       " left join funCemiterio CE on CE.idCemiterio = O.idCemiterio"
                       " left join vwEndereco EV on EV.idLogradouro = O.idLogradouroVelorio"
                       " left join TbgParentesco PA1 on PA1.idParentesco = O.idParentescoAcompanhante1"
                       " left join TbgParentesco PA2 on PA2.idParentesco = O.idParentescoAcompanhante2"
                       " left join funIntermediador I on I.idIntermediador = O.idIntermediador"
                       " where O.idOS = :os");
    abre(q, sql, idOS);
}

// A component with sub-components returns one row for each of them, repeating its own values; one
// without any returns a single row. The discount applies to the line, not the unit: 2 at 150 less
// 30 gives a Multi of 270. With three sub-components that 270 appears three times, so totals must
// be taken per idComponenteOS. Ordering by that id keeps the rows together.
void MontaQryComponentes(db::Query &q, int idOS)
{
    abre(q,
         QStringLiteral("select C.nmComponente, S.nmSubComponente, S.qtSubComponenteOs, CO.idComponenteOS, CO.qtComponente,"
                        " coalesce(CO.vlDesconto, 0) as vlDesconto, CO.vlComponente,"
                        " CO.qtComponente * CO.vlComponente - coalesce(CO.vlDesconto, 0) as Multi"
                        " from funComponenteOS CO join vwComponente C on C.idComponente = CO.idComponente"
                        " left join funSubComponenteOs S on S.idComponenteOS = CO.idComponenteOS"
                        " where CO.idOS = :os order by CO.idComponenteOS, S.idSubComponenteOs"),
         idOS);
}

// Feeds the same dataset as the catalogue version, so the shared columns keep their names and
// vlDesconto is a constant 0. Here 2 at 150 gives a Multi of 300. There are no sub-component
// columns; the invoice number and partner name come instead.
void MontaQryComponentesForaAtuacao(db::Query &q, int idOS)
{
    abre(q,
         QStringLiteral("select CF.nmComponente, CF.qtComponente, 0 as vlDesconto, CF.vlComponente, CF.nnNotaFiscal,"
                        " EP.nmEmpresaParceira, CF.qtComponente * CF.vlComponente as Multi"
                        " from funComponenteOSForaAtuacao CF left join funEmpresaParceira EP on EP.idEmpresa = CF.idParceira"
                        " where CF.idOS = :os"),
         idOS);
}

// A null flEstetico prints as "Não". Procedures with the same dtBaixa are ordered by id, which
// keeps the sequence stable between prints.
void MontaQryProcedimento(db::Query &q, int idOS)
{
    abre(q,
         QStringLiteral("select P.nmProcedimento, PO.dsObservacoes, PO.dtBaixa,"
                        " case when PO.flEstetico then 'Sim' else 'Não' end as flEstetico"
                        " from funProcedimentoOS PO join funProcedimento P on P.idProcedimento = PO.idProcedimento"
                        " where PO.idOS = :os order by PO.dtBaixa, PO.idProcedimentoOS"),
         idOS);
}

// The date is returned as text, but the sort uses the stored dtRegistro; sorting the text would
// put 02/01/2024 before 15/12/2023. The left join keeps notes whose user is not found.
void MontaQryObsDetalhamento(db::Query &q, int idOS)
{
    abre(q,
         QStringLiteral("select to_char(D.dtRegistro, 'DD/MM/YYYY') as data, D.dsObsDetalhamento, U.nmLogin"
                        " from funObsDetalhamentoOS D left join segUsuario U on U.idPessoa = D.idUsuario"
                        " where D.idOS = :os order by D.dtRegistro, D.idObsDetalhamento"),
         idOS);
}

// The patterns are case-blind as the catalogue's descriptions are typed.
bool VerificaServicoSalaVelorio(int idOS) { return temComponente(idOS, "sala de vel[óo]rio%"); }
// The general pattern also matches these descriptions, so an order with the Amberlo chapel answers
// true to both checks, while "Sala de Velorio 1" answers true to the first alone.
bool VerificaServicoSalaVelorioAmberlo(int idOS) { return temComponente(idOS, "sala de vel[óo]rio amberlo%"); }

} // namespace os
