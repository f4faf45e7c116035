/*
 * Prepares the printout of one referral guide and exports it as a PDF. MontaImpressaoGuia only
 * sets the SQL and the key, so the caller decides when to open the query. ExportaGuiaPdf uses it
 * for the whole run: open the data, load the template, attach the dataset, prepare the pages and
 * export them.
 */
#include "partners/convenios/ImpressaoGuia.h"

#include "core/db/Query.h"
#include "core/report/Report.h"

namespace convenios {

// The header data repeats on each service row, and vlTotal belongs to that row alone: 3 services
// at 40.00 give 120.00. A guide without services leaves the service columns and vlTotal null.
// conConveniado is joined twice, as CO for the agreement's partner and as PR for the guide's
// professional, who may be absent.
void MontaImpressaoGuia(db::Query &q, int idGuia)
{
    q.setSQL(QStringLiteral(
        "select trim(EM.nmRazaoSocial) as nmRazaoSocial, trim(F.nnEndereco) as nnEnderecoFilial,"
        "       trim(F.cdTelefones) as dsTelefoneFilial, trim(VF.nmLogradouro) as nmLogradouroFilial,"
        "       trim(VF.nmBairro) as nmBairroFilial, trim(VF.nmCidade) as nmCidadeFilial, VF.sgEstado as sgEstadoFilial,"
        "       G.nnGuia, G.dtEmissao, G.dtAtendimento, G.dsMensagemImprime, C.cdContrato, trim(P.nmPessoa) as nmPaciente,"
        "       trim(CO.nmConveniado) as nmConveniado, trim(PR.nmConveniado) as nmProfissional,"
        "       trim(E.nmEspecialidade) as nmEspecialidade, trim(VN.nmLogradouro) as nmLogradouroConveniado,"
        "       trim(N.nnEndereco) as nnEnderecoConveniado, trim(VN.nmBairro) as nmBairroConveniado,"
        "       trim(N.dsTelefone1) as dsTelefoneConveniado1, trim(N.dsTelefone2) as dsTelefoneConveniado2,"
        "       trim(VN.nmCidade) as nmCidadeConveniado, VN.sgEstado as sgEstadoConveniado, trim(S.nmServico) as nmServico,"
        "       SG.qtServico, SG.vlServico, SG.qtServico * SG.vlServico as vlTotal, trim(U.nmUsuario) as nmUsuario"
        "  from conGuia G"
        "  join cntContrato C on C.idContrato = G.idContrato"
        "  left join tbgFilial F on F.idFilial = C.idFilial"
        "  left join tbgEmpresa EM on EM.idEmpresa = F.idEmpresa"
        "  left join vwEndereco VF on VF.idLogradouro = F.idLogradouro"
        "  join tbgPessoa P on P.idPessoa = G.idPessoaPaciente"
        "  join conConvenio CV on CV.idConvenio = G.idConvenio"
        "  join conConveniado CO on CO.idConveniado = CV.idConveniado"
        "  left join conConveniado PR on PR.idConveniado = G.idProfissional"
        "  join conEspecialidade E on E.idEspecialidade = G.idEspecialidade"
        "  join conEnderecoConveniado N on N.idEnderecoConveniado = G.idEnderecoConveniado"
        "  left join vwEndereco VN on VN.idLogradouro = N.idLogradouro"
        "  left join conServicoGuia SG on SG.idGuia = G.idGuia"
        "  left join conServico S on S.idServico = SG.idServico"
        "  left join vwUsuario U on U.idUsuario = G.idUsuario"
        " where G.idGuia = :guia"
        " order by S.nmServico, SG.idServicoGuia"));
    q.bind(QStringLiteral("guia"), idGuia);
}

int ExportaGuiaPdf(int idGuia, const QString &pdf)
{
    // Declared before the report, which receives its address: locals are destroyed in reverse
    // order, so the query outlives the report.
    db::Query q;
    MontaImpressaoGuia(q, idGuia);
    q.open();
    report::Report r;
    // A return of 0 covers the template that could not be loaded; nothing is written in that case.
    if (!r.load(QStringLiteral("Guia")))
        return 0;
    r.setDataset(QStringLiteral("Guia"), &q);
    r.prepare();
    return r.exportPdf(pdf);
}

} // namespace convenios
